#include "SearchTestData.h"

#include "search/TreeSearch.h"

#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

using searchtest::node;

namespace {

const char* const kFlagTables[] = {"treedb",    "treepeople",    "treeurls",   "treetexts", "treebooks",
                                   "treenotes", "treepasswords", "treemovies", "treefiles"};

class TreeSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        EXPECT_EQ(ids(data.dm->ftbSearchResultsTree), c.tree) << c.text;
    }
}

TEST_F(TreeSearchTest, ResultPagesShowTheRecordsOfTheSelectedNode)
{
    search::RunTreeSearch(QStringLiteral("Dune"));
    EXPECT_EQ(marked("treemovies"), QStringList{QStringLiteral("2003")});
    EXPECT_EQ(marked("treepeople"), QStringList{QStringLiteral("2005")});
    struct Case
    {
        const char* node;
        db::Table* dataset;
        QStringList ids;
    };
    const Case cases[] = {
        {"1003", data.dm->ftbb, {"2001"}},
        {"1004", data.dm->ftbb, {}},               // matched by name, holding no hit
        {"1002", data.dm->ftbb, {}},               // an ancestor without hits of its own
        {"1005", data.dm->ftbm, {"2003", "2004"}}, // every movie of a marked folder
        {"1", data.dm->ftbc, {"2005"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data.dm->ftbSearchResultsTree->locate(QStringLiteral("TREEID"), QLatin1String(c.node))) << c.node;
        EXPECT_EQ(ids(c.dataset), c.ids) << c.node;
    }
}

TEST_F(TreeSearchTest, ClearingEmptiesTheResultTree)
{
    search::RunTreeSearch(QStringLiteral("dune"));
    ASSERT_FALSE(data.dm->ftbSearchResultsTree->isEmpty());
    search::ClearTreeSearch();
    for (const char* t : kFlagTables) {
        EXPECT_EQ(marked(t), QStringList()) << t;
        EXPECT_EQ(data.reader().value(QStringLiteral("select count(*) from %1 where search_result is distinct from '0'")
                                          .arg(QLatin1String(t))),
                  QStringLiteral("0"))
            << t;
    }
    EXPECT_TRUE(data.dm->ftbSearchResultsTree->active());
    EXPECT_TRUE(data.dm->ftbSearchResultsTree->isEmpty());
}

} // namespace
