/*
 * Tests search::RunSimpleSearch against a fresh database whose rows SetUp commits before the data
 * module starts. Each test runs a search that gathers the captions it reports, then reads the hits
 * two ways. gridRows reads them through the program's own query and transaction, so it sees
 * results the search has not committed. storedRows and storedIds read them over a second
 * connection, which sees them only after SaveAndOpenTreeDatabase commits and reopens.
 */
#include "SearchTestData.h"

#include "search/SimpleSearch.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using searchtest::node;

namespace {

// One result row; the defaulted operator== compares all three members, so tests compare whole
// vectors, order included.
struct Hit
{
    QString treeId;
    QVariant name; // invalid = NULL
    QString path;
    friend bool operator==(const Hit&, const Hit&) = default;
};

// Googletest finds this by argument-dependent lookup in the same namespace and uses it to print a
// failing Hit readably.
void PrintTo(const Hit& h, std::ostream* os)
{
    *os << qPrintable(h.treeId) << " | " << (h.name.isValid() ? qPrintable(h.name.toString()) : "NULL") << " | "
        << qPrintable(h.path);
}

class SimpleSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Doubled quotes store a single quote, as in O'Brien. Book 2001 matches "dune" in two
        // columns, and book 2003 has no searched text at all. The renamed roots make the expected
        // paths readable.
        data.add({
            QStringLiteral("update treedb set nodename = 'Contacts' where treeid = 1"),
            QStringLiteral("update treedb set nodename = 'Texts' where treeid = 60"),
            QStringLiteral("update treedb set nodename = 'Books' where treeid = 90"),
            QStringLiteral("update treedb set nodename = 'Notes' where treeid = 120"),
            QStringLiteral("update treedb set nodename = 'Files' where treeid = 210"),
            node(1001, 90, QStringLiteral("SciFi"), 91),
            node(1002, 90, QStringLiteral("Dune folder"), 91),
            QStringLiteral("insert into treebooks (treeid, treepid, bname, autor, description) "
                           "values (2001, 1001, 'Dune', 'Frank Herbert', 'Dune desert')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname, autor) values (2002, 90, 'Atlas of "
                           "O''Brien', 'O''Brien')"),
            QStringLiteral("insert into treebooks (treeid, treepid) values (2003, 90)"),
            QStringLiteral("insert into treenotes (treeid, treepid, notes) values (2004, 120, 'plus words here')"),
            QStringLiteral("insert into treetexts (treeid, treepid, texts, title) "
                           "values (2005, 60, 'Body of text', 'Holiday plan')"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, famyly, town) "
                           "values (2006, 1, 'Ann', 'Lee', 'Dunedin')"),
            QStringLiteral("insert into treefiles (treeid, treepid, filename) values (2007, 210, 'dune.mp3')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2008, 1002, 'Dune Messiah')"),
        });
        // Starts the module only after add() has committed, so its connection sees every seeded
        // row.
        data.start();
    }

    void search(const QString& text)
    {
        // Cleared here so each search's captions can be checked on their own.
        captions.clear();
        search::RunSimpleSearch(text, [this](const QString& c) { captions << c; });
    }

    /// What the grid shows: the rows of sqlSearchDatabase in its order, through the program's transaction.
    std::vector<Hit> gridRows()
    {
        std::vector<Hit> hits;
        // The grid's own query runs on the program's transaction, so it shows hits the search
        // wrote but did not commit.
        db::Query* q = data.dm->sqlSearchDatabase;
        for (q->first(); !q->eof(); q->next()) {
            // A NULL name becomes an invalid QVariant, keeping it apart from an empty string.
            db::Field* name = q->fieldByName(QStringLiteral("FOUNDEDNODENAME"));
            hits.push_back({q->fieldByName(QStringLiteral("TREEID"))->asString(),
                            name->isNull() ? QVariant() : QVariant(name->asString()),
                            q->fieldByName(QStringLiteral("FOUNDEDNODEPATH"))->asString()});
        }
        return hits;
    }

    /// What a second connection reads from the results table, in path order.
    std::vector<Hit> storedRows()
    {
        std::vector<Hit> hits;
        // A separate connection, so this sees only committed rows; path order matches the order
        // the grid shows.
        for (const auto& r : data.reader().rows(QStringLiteral(
                 "select treeid, foundednodename, foundednodepath from searchdatabaseresult order by foundednodepath")))
            hits.push_back({r[0].toString(), r[1], r[2].toString()});
        return hits;
    }

    QStringList storedIds()
    {
        QStringList ids;
        // Ordered by treeid so each list compares directly with the expected id lists.
        for (const auto& r : data.reader().rows(QStringLiteral("select treeid from searchdatabaseresult order by 1")))
            ids << r[0].toString();
        return ids;
    }

    searchtest::SearchData data;
    QStringList captions;
};

TEST_F(SimpleSearchTest, HitsListedByPathAndCommittedOnlyByCommitAndReopen)
{
    // In path order, which is how both the grid and storedRows list the hits.
    const std::vector<Hit> expected = {
        {QStringLiteral("2008"), QStringLiteral("Dune Messiah"),
         QStringLiteral("BOOK: DaVO\\Books\\Dune folder\\Dune Messiah")},
        // listed once although two of its columns match
        {QStringLiteral("2001"), QStringLiteral("Dune"), QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Dune")},
        // listed by the names it has, the NULL surname left out; the path keeps the other parts
        {QStringLiteral("2006"), QStringLiteral("Ann Lee"), QStringLiteral("Contact: DaVO\\Contacts\\Ann  Lee")},
        {QStringLiteral("2007"), QStringLiteral("dune.mp3"), QStringLiteral("FILE: DaVO\\Files\\dune.mp3")},
        {QStringLiteral("1002"), QStringLiteral("Dune folder"), QStringLiteral("TREENODE: DaVO\\Books\\Dune folder\\")},
    };
    search(QStringLiteral("dune"));
    EXPECT_EQ(gridRows(), expected);
    // Proves the hits exist only in the program's transaction until the commit below.
    EXPECT_TRUE(storedRows().empty()) << "nothing is committed by the search";

    data.dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(storedRows(), expected);
    EXPECT_EQ(gridRows(), expected) << "commit-and-reopen lists the results again";
}

TEST_F(SimpleSearchTest, WhichRowsEachTextFinds)
{
    struct Case
    {
        const char* text;
        QStringList ids;
    };
    // Casing matters for the phrase itself: "Plus Words" finds nothing, while "plus words" and
    // "PLUS WORDS" both find note 2004.
    const Case cases[] = {
        // every row with a non-NULL searched column; the book without any text is missing
        {"",
         {"1", "30", "60", "90", "120", "150", "180", "210", "1001", "1002", "2001", "2002", "2004", "2005", "2006",
          "2007", "2008"}},
        {"Plus Words", {}},
        {"plus words", {"2004"}},
        {"PLUS WORDS", {"2004"}},
        {"O'Brien", {"2002"}},
        {"holiday", {"2005"}},
        {"no such text", {}},
    };
    // One database for all: each search replaces the previous one's hits.
    for (const Case& c : cases) {
        search(QString::fromUtf8(c.text));
        // Commits after every search, so storedIds shows that search's hits alone, the previous
        // ones replaced rather than added to.
        data.dm->SaveAndOpenTreeDatabase();
        EXPECT_EQ(storedIds(), c.ids) << "search text \"" << c.text << '"';
    }
}

TEST_F(SimpleSearchTest, TextAndQuoteHitsShowTheirStoredValues)
{
    // The text is found by its title, yet the hit shows the body, both as name and as the path's
    // last part.
    search(QStringLiteral("holiday"));
    EXPECT_EQ(gridRows(), (std::vector<Hit>{{QStringLiteral("2005"), QStringLiteral("Body of text"),
                                             QStringLiteral("TEXT: DaVO\\Texts\\Body of text")}}));
    // Lower-case input still matches, and the stored name keeps its quote.
    search(QStringLiteral("o'brien"));
    EXPECT_EQ(gridRows(), (std::vector<Hit>{{QStringLiteral("2002"), QStringLiteral("Atlas of O'Brien"),
                                             QStringLiteral("BOOK: DaVO\\Books\\Atlas of O'Brien")}}));
}

TEST_F(SimpleSearchTest, CaptionNamesEachHitThenTheTitle)
{
    search(QStringLiteral("dune"));
    ASSERT_FALSE(captions.isEmpty());
    // The title comes last; the hit names before it come in no fixed order, so they are sorted.
    EXPECT_EQ(captions.takeLast(), QStringLiteral("TAMBRIX"));
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Dune"), QStringLiteral("Dune Messiah"),
                                     QStringLiteral("Dune folder"), QStringLiteral("dune.mp3")}));

    search(QStringLiteral("Plus Words"));
    // With no hits, only the title is reported.
    EXPECT_EQ(captions, QStringList{QStringLiteral("TAMBRIX")});
}

TEST_F(SimpleSearchTest, LongDocumentAndMissingIdentifierDoNotStopTheSearch)
{
    const QString document(3000, QLatin1Char('w'));
    // Written through IBQuery1 in the program's open transaction, uncommitted, yet the search sees
    // it.
    data.dm->IBQuery1->setSql(QStringLiteral("insert into treetexts (treeid, treepid, texts, title) values "
                                             "(2100, 60, '%1', 'zebra')")
                                  .arg(document));
    data.dm->IBQuery1->execSql();
    data.dm->IBQuery1->setSql(
        QStringLiteral("insert into treefiles (treeid, treepid, filename) values (null, 210, 'zebra.txt')"));
    data.dm->IBQuery1->execSql();

    search(QStringLiteral("zebra"));
    const std::vector<Hit> hits = gridRows();
    ASSERT_EQ(hits.size(), 2u);
    // A record without TREEID is held under no id: it is listed with an empty path, first.
    EXPECT_EQ(hits[0], (Hit{QString(), QStringLiteral("zebra.txt"), QString()}));
    EXPECT_EQ(hits[1].treeId, QStringLiteral("2100"));
    // The declared size of the path column, in characters.
    const int width = data.dm->sqlSearchDatabase->fieldByName(QStringLiteral("FOUNDEDNODEPATH"))->size();
    ASSERT_LT(width, 3000) << "the document no longer outgrows the path column; make it longer";
    // The document is too long for the path: it is cut at the end, after its beginning.
    EXPECT_EQ(hits[1].path, (QStringLiteral("TEXT: DaVO\\Texts\\") + document).left(width - 1) + QChar(0x2026));
}

TEST_F(SimpleSearchTest, StoredDocumentsAreListedByTheirPlainText)
{
    // The two paragraphs come out as plain text joined by a newline; the picture after the first
    // adds nothing to the text.
    const QString text = QStringLiteral("Grüße ✓\nsecond line");
    // Stored as a rich document, yet name and path both hold its plain text.
    searchtest::addText(*data.dm, 2300, 60, QStringLiteral("Letter"),
                        searchtest::storedDocument({QStringLiteral("Grüße ✓"), QStringLiteral("second line")}));
    const Hit expected{QStringLiteral("2300"), text, QStringLiteral("TEXT: DaVO\\Texts\\") + text};
    search(QStringLiteral("letter"));
    EXPECT_EQ(gridRows(), std::vector<Hit>{expected});
    data.dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(storedRows(), std::vector<Hit>{expected});

    // An empty search text matches every record with searched text, this document included.
    search(QString()); // every record, the document among them
    const std::vector<Hit> all = gridRows();
    EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end());
}

TEST_F(SimpleSearchTest, PathsLongerThanTheColumnKeepTheirStartAndTheHitsName)
{
    // Ten folders of 250 characters under Books; the last one and the book in it hold the search text.
    QStringList names;
    // Each name is 240 copies of one letter plus ten characters, 250 in all; only the last ends in
    // "needle-dir".
    for (int i = 0; i < 10; ++i)
        names << QString(240, QLatin1Char('a' + i)) + (i == 9 ? QStringLiteral("needle-dir") : QStringLiteral("0123456789"));
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows << node(3001 + i, i == 0 ? 90 : 3000 + i, names[i], 91);
    // The book sits under the deepest folder, so its path runs past 2500 characters and overflows
    // the column.
    rows << QStringLiteral("insert into treebooks (treeid, treepid, bname) values (3100, 3010, 'Needle')");
    for (const QString& sql : rows) {
        data.dm->IBQuery1->setSql(sql);
        data.dm->IBQuery1->execSql();
    }
    search(QStringLiteral("needle"));
    data.dm->SaveAndOpenTreeDatabase();
    const std::vector<Hit> hits = storedRows();
    ASSERT_EQ(hits.size(), 2u);
    const int width = data.dm->sqlSearchDatabase->fieldByName(QStringLiteral("FOUNDEDNODEPATH"))->size();
    // In path order, so the BOOK row comes before the TREENODE row.
    const struct
    {
        QString start;
        QString end;
    } expected[] = {
        {QStringLiteral("BOOK: DaVO\\Books\\") + names[0], QChar(0x2026) + QStringLiteral("\\Needle")},
        {QStringLiteral("TREENODE: DaVO\\Books\\") + names[0], QChar(0x2026) + QStringLiteral("\\") + names[9] + QStringLiteral("\\")},
    };
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // A cut path fills the column exactly: its start and the hit's own last part stay, and the
        // middle becomes U+2026.
        EXPECT_EQ(hits[i].path.size(), width) << i;
        EXPECT_TRUE(hits[i].path.startsWith(expected[i].start)) << qPrintable(hits[i].path);
        EXPECT_TRUE(hits[i].path.endsWith(expected[i].end)) << qPrintable(hits[i].path);
    }
}

} // namespace
