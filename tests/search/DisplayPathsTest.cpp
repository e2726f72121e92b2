#include "SearchTestData.h"

#include "search/DisplayPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using search::DisplayPaths;
using searchtest::node;

namespace {

struct Case
{
    const char* what;
    const char* treeId;
    QString expected;
};

class DisplayPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.add({
            QStringLiteral("update treedb set nodename = 'Books' where treeid = 90"),
            QStringLiteral("update treedb set nodename = 'Contacts' where treeid = 1"),
            QStringLiteral("update treedb set nodename = 'Texts' where treeid = 60"),
            node(1001, 90, QStringLiteral("SciFi"), 91),
            node(1002, 1001, QStringLiteral("Deep"), 91),
            node(1003, 1002, QStringLiteral("Deeper"), 91),
            node(1004, 90, QStringLiteral("Odd\\Name's"), 91),
            // a folder whose parent row was deleted, and two folders that hold each other
            node(1005, 5000, QStringLiteral("Orphan"), 91),
            node(1006, 1007, QStringLiteral("LoopA"), 91),
            node(1007, 1006, QStringLiteral("LoopB"), 91),
            node(1008, 1006, QStringLiteral("BelowLoop"), 91),
            // a tree row that shares its TREEID with a note
            node(3000, 90, QStringLiteral("SharedNode"), 91),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2001, 1001, 'Dune')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2002, 90, 'Atlas')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2003, 1003, 'Bottom')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2004, 1004, 'O''Brien\\x')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2005, 5001, 'Lost')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2006, 1005, 'Stray')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2007, 1008, 'Circled')"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, sname, famyly) "
                           "values (2101, 1, 'Ann', null, 'Lee')"),
            QStringLiteral("insert into treepeople (treeid, treepid) values (2102, 1)"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, sname, famyly) "
                           "values (2103, 1, 'Bo', 'K', 'Ng')"),
            QStringLiteral("insert into treetexts (treeid, treepid, texts, title) values (2201, 60, 'The body', 'T')"),
            QStringLiteral("insert into treenotes (treeid, treepid, notes) values (3000, 1001, 'a note')"),
            // the same TREEID in two category tables: the earlier table decides
            QStringLiteral("insert into treeurls (treeid, treepid, url) values (4000, 1001, 'www.example.org')"),
            QStringLiteral("insert into treefiles (treeid, treepid, filename) values (4000, 1001, 'f.txt')"),
            QStringLiteral("insert into treefiles (treeid, treepid, filename) values (4001, 1002, 'g.txt')"),
            QStringLiteral("insert into treepasswords (treeid, treepid, urls) values (4002, 1001, 'site')"),
            QStringLiteral("insert into treemovies (treeid, treepid, title) values (4003, 1001, 'Film')"),
        });
        data.start();
    }

    static std::vector<Case> cases()
    {
        return {
            {"book in a folder", "2001", QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Dune")},
            {"record held by a root", "2002", QStringLiteral("BOOK: DaVO\\Books\\Atlas")},
            {"record three folders down", "2003", QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Deep\\Deeper\\Bottom")},
            {"backslash and quote copied", "2004", QStringLiteral("BOOK: DaVO\\Books\\Odd\\Name's\\O'Brien\\x")},
            {"root as a tree-node hit", "90", QStringLiteral("TREENODE: DaVO\\Books\\")},
            {"deep tree-node hit", "1003", QStringLiteral("TREENODE: DaVO\\Books\\SciFi\\Deep\\Deeper\\")},
            {"contact with an empty surname", "2101", QStringLiteral("Contact: DaVO\\Contacts\\Ann  Lee")},
            {"contact with no names", "2102", QStringLiteral("Contact: DaVO\\Contacts\\  ")},
            {"contact with three names", "2103", QStringLiteral("Contact: DaVO\\Contacts\\Bo K Ng")},
            {"text shows its document", "2201", QStringLiteral("TEXT: DaVO\\Texts\\The body")},
            {"category row before tree row", "3000", QStringLiteral("NOTE: DaVO\\Books\\SciFi\\a note")},
            {"earlier category table decides", "4000", QStringLiteral("URL: DaVO\\Books\\SciFi\\www.example.org")},
            {"file", "4001", QStringLiteral("FILE: DaVO\\Books\\SciFi\\Deep\\g.txt")},
            {"password", "4002", QStringLiteral("PASSWORD: DaVO\\Books\\SciFi\\site")},
            {"movie", "4003", QStringLiteral("MOVIE: DaVO\\Books\\SciFi\\Film")},
            {"unknown id", "99999", QString()},
            {"empty id", "", QString()},
            // chains that reach no root end where they break
            {"folder row missing", "2005", QStringLiteral("BOOK: DaVO\\Lost")},
            {"parent of the folder missing", "2006", QStringLiteral("BOOK: DaVO\\Orphan\\Stray")},
            {"folder below a loop", "2007", QStringLiteral("BOOK: DaVO\\LoopB\\LoopA\\BelowLoop\\Circled")},
            {"node in a loop", "1006", QStringLiteral("TREENODE: DaVO\\LoopB\\LoopA\\")},
            {"other node of the loop", "1007", QStringLiteral("TREENODE: DaVO\\LoopA\\LoopB\\")},
        };
    }

    searchtest::SearchData data;
};

TEST_F(DisplayPathsTest, FullPathOfEachKindOfHit)
{
    for (const Case& c : cases())
        EXPECT_EQ(search::FormNodeFullDBPath(QLatin1String(c.treeId)), c.expected) << c.what;
}

TEST_F(DisplayPathsTest, RememberedPathsGiveTheSameResultsInAnyOrder)
{
    std::vector<Case> all = cases();
    for (int round = 0; round < 2; ++round) {
        DisplayPaths paths(DisplayPaths::Statements::PreparedAndRemembered);
        for (int pass = 0; pass < 2; ++pass)
            for (const Case& c : all)
                EXPECT_EQ(paths.fullPath(QLatin1String(c.treeId)), c.expected) << c.what << " round " << round;
        std::reverse(all.begin(), all.end());
    }
}

TEST_F(DisplayPathsTest, NamePathOfANode)
{
    const Case nodes[] = {
        {"root", "90", QStringLiteral("Books\\")},
        {"folder under a root", "1001", QStringLiteral("Books\\SciFi\\")},
        {"unknown", "5000", QString()},
        {"loop", "1008", QStringLiteral("LoopB\\LoopA\\BelowLoop\\")},
    };
    DisplayPaths remembered(DisplayPaths::Statements::PreparedAndRemembered);
    for (const Case& c : nodes) {
        EXPECT_EQ(search::FormNodeDatabasePath(QLatin1String(c.treeId)), c.expected) << c.what;
        EXPECT_EQ(remembered.nodePath(QLatin1String(c.treeId)), c.expected) << c.what;
    }
}

} // namespace
