/*
 * Tests `search::RunTreeSearch` and `search::ClearTreeSearch` directly against a prepared
 * database, without the window. The fixture's rows cover nested folders, a folder matched by name,
 * two folders that hold each other, a folder left marked, a null flag and a quote in an author.
 * Tests check the flagged rows in every table, the two counts, that no flag other than "0" or "1"
 * remains, and what the result tree and result page datasets show. The last test runs
 * `searchAsWritten`, the search's statements one by one, on a twin database. It compares flags and
 * counts after each of a run of searches, where every search starts from the marks the one before
 * left.
 */
#include "SearchTestData.h"

#include "search/TreeSearch.h"

#include "datastore/SqlQuoting.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

using searchtest::node;

namespace {

// These are the nine tables that carry a `search_result` flag, read by the helpers and reset by
// `searchAsWritten` and the clear check.
const char* const kFlagTables[] = {"treedb",    "treepeople",    "treeurls",   "treetexts", "treebooks",
                                   "treenotes", "treepasswords", "treemovies", "treefiles"};

class TreeSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows are only collected here; `start` is what makes the database the program works on,
        // so it comes after every row is added.
        data.add({
            node(1001, 90, QStringLiteral("Shelf"), 91),
            node(1002, 1001, QStringLiteral("Row"), 91),
            node(1003, 1002, QStringLiteral("Box"), 91),
            node(1004, 90, QStringLiteral("Dune folder"), 91),
            node(1005, 180, QStringLiteral("Films"), 181),
            node(1006, 90, QStringLiteral("Other"), 91),
            node(1008, 90, QStringLiteral("Bär"), 91),
            // two folders that hold each other
            node(1010, 1011, QStringLiteral("LoopA"), 91),
            node(1011, 1010, QStringLiteral("LoopB"), 91),
            // a folder still marked by a scan
            QStringLiteral("update treedb set search_result = '1' where treeid = 1006"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2001, 1003, 'Dune')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2002, 1004, 'Atlas')"),
            QStringLiteral("insert into treemovies (treeid, treepid, title) values (2003, 1005, 'Dune')"),
            QStringLiteral("insert into treemovies (treeid, treepid, title) values (2004, 1005, 'Heat')"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, town) values (2005, 1, 'Ann', 'Dunedin')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2010, 1010, 'Cyclone')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname, autor, search_result) "
                           "values (2011, 1006, 'Poems', 'O''Brien', null)"),
        });
        data.start();
    }

    // Ids come back in numeric treeid order, which is the order the expected lists are written in.
    QStringList marked(const char* table)
    {
        QStringList ids;
        for (const auto& r : data.reader().rows(QStringLiteral("select treeid from %1 where search_result = '1' "
                                                               "order by treeid")
                                                    .arg(QLatin1String(table))))
            ids << r[0].toString();
        return ids;
    }

    /// Rows of all nine tables whose flag is neither "0" nor "1".
    int unclearedRows()
    {
        // `is distinct from` treats null as a value of its own, so rows left with a null flag are
        // counted too.
        int n = 0;
        for (const char* t : kFlagTables)
            n += data.reader()
                     .value(QStringLiteral("select count(*) from %1 where search_result is distinct from '0' "
                                           "and search_result is distinct from '1'")
                                .arg(QLatin1String(t)))
                     .toInt();
        return n;
    }

    /// TREEIDs of a table dataset's rows, as the program's dataset shows them.
    static QStringList ids(db::Table* t)
    {
        QStringList list;
        for (t->first(); !t->eof(); t->next())
            list << t->fieldByName(QStringLiteral("TREEID"))->asString();
        return list;
    }

    searchtest::SearchData data;
};

// Each case searches again over the marks of the case before, so every search must reset every
// flag first.
TEST_F(TreeSearchTest, MarksHitsTheirFoldersAndEveryAncestor)
{
    struct Case
    {
        const char* text;
        QStringList tree;  // marked TREEDB rows
        QStringList books; // marked books
        const char* nodeNames;
        const char* items;
    };
    const Case cases[] = {
        // a deep hit with its whole chain; a folder matched by name; records held by roots and folders
        {"dune", {"1", "90", "180", "1001", "1002", "1003", "1004", "1005"}, {"2001"}, "1", "3"},
        {"cyclone", {"1010", "1011"}, {"2010"}, "0", "1"},
        {"o'brien", {"90", "1006"}, {"2011"}, "0", "1"},
        // only a to z are made capitals before the database compares
        {"bär", {}, {}, "0", "0"},
        {"BÄR", {"90", "1008"}, {}, "1", "0"},
        {"",
         {"1", "30", "60", "90", "120", "150", "180", "210", "1001", "1002", "1003", "1004", "1005", "1006", "1008",
          "1010", "1011"},
         {"2001", "2002", "2010", "2011"},
         "17",
         "7"},
    };
    for (const Case& c : cases) {
        const search::TreeSearchCounts counts = search::RunTreeSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(marked("treedb"), c.tree) << c.text;
        EXPECT_EQ(marked("treebooks"), c.books) << c.text;
        EXPECT_EQ(counts.nodeNames, QLatin1String(c.nodeNames)) << c.text;
        EXPECT_EQ(counts.items, QLatin1String(c.items)) << c.text;
        EXPECT_EQ(unclearedRows(), 0) << c.text;
        // The program's result tree dataset lists exactly the marked treedb rows.
        EXPECT_EQ(ids(data.dm->ftbSearchResultsTree), c.tree) << c.text;
    }
}

TEST_F(TreeSearchTest, ResultPagesShowTheRecordsOfTheSelectedNode)
{
    // The text's case differs from "dune", but the marks are the same.
    search::RunTreeSearch(QStringLiteral("Dune"));
    EXPECT_EQ(marked("treemovies"), QStringList{QStringLiteral("2003")});
    EXPECT_EQ(marked("treepeople"), QStringList{QStringLiteral("2005")});
    struct Case
    {
        const char* node;
        db::Table* dataset;
        QStringList ids;
    };
    // The books page lists only marked books, so Atlas in 1004 is absent. The movies page lists
    // every movie of the located folder, Heat included.
    const Case cases[] = {
        {"1003", data.dm->ftbb, {"2001"}},
        {"1004", data.dm->ftbb, {}},               // matched by name, holding no hit
        {"1002", data.dm->ftbb, {}},               // an ancestor without hits of its own
        {"1005", data.dm->ftbm, {"2003", "2004"}}, // every movie of a marked folder
        {"1", data.dm->ftbc, {"2005"}},
    };
    for (const Case& c : cases) {
        // Locating moves the result tree's current record, which the page datasets follow. If the
        // node is missing, the test stops.
        ASSERT_TRUE(data.dm->ftbSearchResultsTree->locate(QStringLiteral("TREEID"), QLatin1String(c.node))) << c.node;
        EXPECT_EQ(ids(c.dataset), c.ids) << c.node;
    }
}

TEST_F(TreeSearchTest, TextsHoldingStoredDocumentsAreMarkedAndListed)
{
    // The text record sits under root 60, and its title is what the search matches; the stored
    // document holds non-ASCII content.
    searchtest::addText(*data.dm, 2400, 60, QStringLiteral("Letter"),
                        searchtest::storedDocument({QStringLiteral("Grüße ✓")}));
    const search::TreeSearchCounts counts = search::RunTreeSearch(QStringLiteral("letter"));
    EXPECT_EQ(counts.items, QStringLiteral("1"));
    EXPECT_EQ(marked("treetexts"), QStringList{QStringLiteral("2400")});
    ASSERT_TRUE(data.dm->ftbSearchResultsTree->locate(QStringLiteral("TREEID"), QStringLiteral("60")));
    EXPECT_EQ(ids(data.dm->ftbt), QStringList{QStringLiteral("2400")});
    EXPECT_EQ(data.dm->ftbt->fieldByName(QStringLiteral("TITLE"))->asString(), QStringLiteral("Letter"));
    // An empty text must mark the text record as well.
    search::RunTreeSearch(QString()); // every record, the document among them
    EXPECT_TRUE(marked("treetexts").contains(QStringLiteral("2400")));
}

TEST_F(TreeSearchTest, ClearingEmptiesTheResultTree)
{
    search::RunTreeSearch(QStringLiteral("dune"));
    ASSERT_FALSE(data.dm->ftbSearchResultsTree->isEmpty());
    search::ClearTreeSearch();
    for (const char* t : kFlagTables) {
        EXPECT_EQ(marked(t), QStringList()) << t;
        // A count of rows distinct from "0" also catches nulls, so every flag must be exactly "0"
        // after clearing.
        EXPECT_EQ(data.reader().value(QStringLiteral("select count(*) from %1 where search_result is distinct from '0'")
                                          .arg(QLatin1String(t))),
                  QStringLiteral("0"))
            << t;
    }
    // The result tree dataset must stay open but empty, not be closed.
    EXPECT_TRUE(data.dm->ftbSearchResultsTree->active());
    EXPECT_TRUE(data.dm->ftbSearchResultsTree->isEmpty());
}

/// The tree search exactly as its statements are written, one after another, then commit-and-reopen.
search::TreeSearchCounts searchAsWritten(TdmMain& dm, const QString& text)
{
    // All statements run in the tree database's transaction and are committed together by
    // `SaveAndOpenTreeDatabase`.
    db::Query q;
    q.setTransaction(dm.trTreeDB);
    // The query object is reused, so each statement closes the previous one before setting its
    // text.
    auto run = [&q](const QString& sql) {
        q.close();
        q.setSql(sql);
        q.execSql();
    };
    // Reads the first column of the first row as an integer, then closes the query so the next
    // statement can reuse it.
    auto count = [&q](const QString& sql) {
        q.close();
        q.setSql(sql);
        q.open();
        const qint64 n = q.field(0)->asInteger();
        q.close();
        return n;
    };
    // This resets every flag, nulls and stale "1" marks included, so each search starts from "0"
    // everywhere.
    for (const char* t : kFlagTables)
        run(QStringLiteral("update %1 set search_result = 0").arg(QLatin1String(t)));
    // Only a to z are raised to capitals. For example, "bär's" becomes "BäR'S", with the ä left as
    // it is.
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    // The text is pasted into a quoted like pattern, so the "o'brien" and "bär's" searches go
    // through this step.
    const QString w = datastore::SearchAndReplace(upper);
    search::TreeSearchCounts counts;
    run(QStringLiteral("update treedb set search_result = 1 where \n upper ( nodename ) like '%") + w +
        QStringLiteral("%'"));
    // Right after the node-name update, the flagged treedb rows are exactly the name matches.
    counts.nodeNames =
        QString::number(count(QStringLiteral("select count ( * ) countinnodenames from  treedb where search_result = 1")));
    // Column names are used as they stand in the database, spelling included.
    const std::pair<const char*, QStringList> tables[] = {
        {"treepeople",
         {"fname", "sname", "famyly", "town", "street", "email1", "email2", "persurl", "icqnum", "homephone1",
          "homephone2", "workphone1", "workphone2", "gsm", "pager"}},
        {"treeurls", {"url", "description"}},
        {"treetexts", {"title", "description"}},
        {"treebooks", {"bname", "autor", "description"}},
        {"treenotes", {"notes", "description"}},
        {"treepasswords", {"urls", "usernames", "description"}},
        {"treemovies",
         {"title", "translatedtitle", "director", "producer", "years", "movieurl", "commnent", "description"}},
        {"treefiles", {"filename", "filedate", "description"}},
    };
    for (const auto& [table, columns] : tables) {
        // Each column becomes its own line, with `or` before every column but the first. Joined by
        // newlines, this yields one update per table.
        QStringList lines{QStringLiteral("update %1 set search_result = 1 where ").arg(QLatin1String(table))};
        for (const QString& column : columns)
            lines << (lines.size() == 1 ? QStringLiteral(" upper ( ") : QStringLiteral(" or upper ( ")) + column +
                         (column == QLatin1String("autor") ? QStringLiteral(" ) like  '%") : QStringLiteral(" ) like '%")) +
                         w + QStringLiteral("%'");
        run(lines.join(QLatin1Char('\n')));
    }
    qint64 items = 0;
    // Items are summed over the eight record tables only, before any folder is marked for holding
    // a hit.
    for (const auto& [table, columns] : tables)
        items += count(QStringLiteral("select count ( * ) countinnodenames from  %1 where search_result = 1")
                           .arg(QLatin1String(table)));
    counts.items = QString::number(items);
    // Marks each folder that directly holds a marked record of the table.
    for (const auto& [table, columns] : tables)
        run(QStringLiteral("update treedb set search_result = 1 where treeid in ( select treepid from %1 where "
                           "search_result = 1 )")
                .arg(QLatin1String(table)));
    // Each pass marks the unmarked parents of marked nodes, climbing one level; the loop stops
    // when none is left. For a hit in 1003, the passes mark 1002, then 1001, then 90, and then the
    // count is 0. Requiring `search_result = 0` ends loops such as LoopA and LoopB. A parent id
    // with no row, such as 5000, matches nothing.
    while (count(QStringLiteral("select count (*) reccount  from treedb  where treeid in ( select treepid  from "
                                "treedb  where search_result = 1 )  and search_result = 0")) != 0)
        run(QStringLiteral("update treedb  set search_result = 1  where search_result = 0  and treeid in ( select "
                           "treepid  from treedb  where search_result = 1 ) "));
    // Commits and reopens, so the datasets compared afterwards see the new flags.
    dm.SaveAndOpenTreeDatabase();
    return counts;
}

TEST(TreeSearchAsWritten, MarksAndCountsAreThoseOfTheWrittenStatements)
{
    // Two databases with the same rows: one searched by the program, one by the statements as written.
    const QStringList rows = {
        node(1001, 90, QStringLiteral("Shelf"), 91),
        node(1002, 1001, QStringLiteral("Row dune"), 91),
        node(1003, 1002, QStringLiteral("Box"), 91),
        node(1004, 180, QStringLiteral("Films"), 181),
        node(1005, 1006, QStringLiteral("LoopA"), 91),
        node(1006, 1005, QStringLiteral("LoopB"), 91),
        node(1007, 5000, QStringLiteral("Orphan"), 91),
        node(1008, 90, QStringLiteral("Bär's"), 91),
        node(1009, 1003, QStringLiteral("Twin"), 91),
        node(1009, 1004, QStringLiteral("Twin"), 91), // one TREEID twice
        QStringLiteral("update treedb set search_result = null where treeid = 1003"),
        QStringLiteral("update treedb set search_result = '1' where treeid = 1007"),
        QStringLiteral("insert into treebooks (treeid, treepid, bname, autor) values (2001, 1003, 'Dune', 'Herbert')"),
        QStringLiteral("insert into treebooks (treeid, treepid, bname, search_result) values (2002, 1007, 'Atlas', null)"),
        QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2003, 1005, 'Cyclone')"),
        QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2004, 1009, 'Dune twin')"),
        QStringLiteral("insert into treemovies (treeid, treepid, title, years) values (2005, 1004, 'Heat', '1995')"),
        QStringLiteral("insert into treepeople (treeid, treepid, fname, town) values (2006, 1, 'Ann', 'Dunedin')"),
        QStringLiteral("insert into treefiles (treeid, treepid, filename, filedate, search_result) "
                       "values (2007, 210, 'dune.mp3', '01.02.1995', '1')"),
        QStringLiteral("insert into treefiles (treeid, treepid, filename, search_result) values (2008, 5001, 'x_y', null)"),
        QStringLiteral("insert into treenotes (treeid, treepid, notes) values (2009, null, 'dune without a folder')"),
    };
    // Both databases get identical rows, including a TREEID used twice, a null flag, a stale mark,
    // parents with no row and a record without a folder.
    searchtest::SearchData program, written;
    program.add(rows);
    written.add(rows);
    program.start();
    written.start();
    // Renders every row of all nine tables as table, id, parent and flag, with null spelled out.
    // Ordering by id and parent keeps duplicated ids comparable.
    auto flags = [](const searchtest::SearchData& data) {
        QStringList all;
        for (const char* t : kFlagTables)
            for (const auto& r : data.reader().rows(
                     QStringLiteral("select treeid, treepid, search_result from %1 order by 1, 2").arg(QLatin1String(t))))
                all << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(t), r[0].toString(), r[1].toString(),
                                                           r[2].isValid() ? r[2].toString() : QStringLiteral("NULL"));
        return all;
    };
    // Each search follows the marks of the one before.
    for (const char* text : {"dune", "", "cyclone", "dune", "bär's", "BÄR'S", "1995", "%", "x_y", "no such text", "o"}) {
        // `dmMain` is pointed at the database each side works on before that side runs.
        dmMain = written.dm.get();
        const search::TreeSearchCounts expected = searchAsWritten(*written.dm, QString::fromUtf8(text));
        dmMain = program.dm.get();
        const search::TreeSearchCounts counts = search::RunTreeSearch(QString::fromUtf8(text));
        EXPECT_EQ(counts.nodeNames, expected.nodeNames) << text;
        EXPECT_EQ(counts.items, expected.items) << text;
        EXPECT_EQ(flags(program), flags(written)) << text;
    }
    dmMain = program.dm.get();
}

} // namespace
