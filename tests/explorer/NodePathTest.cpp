/*
 * Checks the explorer's tree-navigation helpers against a small folder tree. NodePathTest starts a
 * data module and writes folders into treedb through dmMain's query. It then checks that
 * FormNodeTreePathByTreeIDs climbs parents into a root-first path of TREEIDs, and that
 * FormNodeTreePathByCountClicks turns such a path into sibling positions. Standalone tests check
 * that walkKeys turns positions into key presses, that rootNodeNumber maps the eight category
 * roots to 0 to 7, and that both category lookups agree on each category's pages and banner.
 */
#include "catalogue/StartedDataModule.h"

#include "datastore/TdmMain.h"
#include "explorer/CategoryPages.h"
#include "explorer/NodePaths.h"
#include "explorer/TreeWalk.h"

#include <gtest/gtest.h>

#include <memory>

using explorer::FormNodeTreePathByCountClicks;
using explorer::FormNodeTreePathByTreeIDs;

namespace {

/// Folders written into the open transaction, as the folder commands and the scan write them:
///   210: 4000 (a volume, written after 5000), 5000
///   5000: 5008, 5003 (written in this order)     5008: 5011     5011: 5012
class NodePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        started = std::make_unique<StartedDataModule>();
        // Each row holds the first five columns; the format string appends the last three, which
        // are the same for every folder here.
        for (const char* row : {"5000, 210, 'Photos', 211, 0", "4000, 210, 'Disk', 212, 1", "5008, 5000, 'B', 211, 0",
                                "5003, 5000, 'A', 211, 0", "5011, 5008, 'C', 211, 0", "5012, 5011, 'D', 211, 0"})
            exec(QStringLiteral("insert into treedb values (%1, 2, '1', '0')").arg(QLatin1String(row)));
    }
    void TearDown() override { started.reset(); }

    // Runs a statement that returns no rows through dmMain's IBQuery1, which every insert in this
    // suite shares.
    void exec(const QString& sql)
    {
        dmMain->IBQuery1->setSql(sql);
        dmMain->IBQuery1->execSql();
    }

    std::unique_ptr<StartedDataModule> started;
};

TEST_F(NodePathTest, NodePathsRunFromTheCategoryRootDown)
{
    EXPECT_EQ(FormNodeTreePathByTreeIDs(QStringLiteral("30")), QStringLiteral("30"));
    // 5003's parent is 5000, and 5000 hangs under root 210, so the chain read upward comes out
    // root first; a root such as 30 is its own path.
    EXPECT_EQ(FormNodeTreePathByTreeIDs(QStringLiteral("5003")), QStringLiteral("210 5000 5003"));
    EXPECT_EQ(FormNodeTreePathByTreeIDs(QStringLiteral("5012")), QStringLiteral("210 5000 5008 5011 5012"));
}

TEST_F(NodePathTest, ABrokenChainOfParentsGivesTheEmptyPath)
{
    // 6000's parent does not exist, 6001 and 6002 are each other's parent, 6003 hangs below that
    // ring, and 6004 has no parent, so none of them reaches a root.
    exec(QStringLiteral("insert into treedb values (6000, 7777, 'orphan', 211, 0, 2, '1', '0')"));
    exec(QStringLiteral("insert into treedb values (6001, 6002, 'ring a', 211, 0, 2, '1', '0')"));
    exec(QStringLiteral("insert into treedb values (6002, 6001, 'ring b', 211, 0, 2, '1', '0')"));
    exec(QStringLiteral("insert into treedb values (6003, 6001, 'below the ring', 211, 0, 2, '1', '0')"));
    exec(QStringLiteral("insert into treedb values (6004, null, 'no parent', 211, 0, 2, '1', '0')"));
    for (const char* id : {"9999", "6000", "6001", "6003", "6004"})
        EXPECT_EQ(FormNodeTreePathByTreeIDs(QLatin1String(id)), QString()) << id;
}

TEST_F(NodePathTest, PositionsCountSiblingsInTreeIdOrderEachFollowedByABlank)
{
    struct Case
    {
        const char* path;
        const char* positions;
    };
    // The root of a longer path is not counted. For "210 5000 5003", 5000 is second among 4000 and
    // 5000, and 5003 is first among 5003 and 5008, giving "2 1 ". A lone TREEID is counted among
    // its own siblings instead.
    const Case cases[] = {
        {"210 5000 5003", "2 1 "},
        {"210 5000 5008 5011 5012", "2 2 1 1 "},
        {"210 4000", "1 "},
        {"30", "2 "},   // a root among the roots
        {"5003", "1 "}, // a single TREEID among its own siblings
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormNodeTreePathByCountClicks(QLatin1String(c.path)), QLatin1String(c.positions)) << c.path;
}

TEST_F(NodePathTest, APositionOfARowThatIsMissingGivesTheEmptyText)
{
    // One unknown TREEID anywhere in the path empties the whole text rather than shortening it.
    EXPECT_EQ(FormNodeTreePathByCountClicks(QStringLiteral("210 5000 9999")), QString());
    EXPECT_EQ(FormNodeTreePathByCountClicks(QStringLiteral("9999")), QString());
}

TEST(TreeWalk, KeysOpenEachNodeOnTheWayAndStepDownToTheNext)
{
    using K = std::vector<Qt::Key>;
    const Qt::Key R = Qt::Key_Right, D = Qt::Key_Down, E = Qt::Key_Return;
    // Each position n gives Right and Return, then n pairs of Down and Return, so "2 1 " gives two
    // pairs and then one.
    EXPECT_EQ(explorer::walkKeys(QStringLiteral("2 1 ")), (K{R, E, D, E, D, E, R, E, D, E}));
    EXPECT_EQ(explorer::walkKeys(QStringLiteral("3 ")), (K{R, E, D, E, D, E, D, E}));
    EXPECT_EQ(explorer::walkKeys(QString()), K{});
    EXPECT_EQ(explorer::walkKeys(QStringLiteral(" ")), K{});
}

TEST(TreeWalk, RootNumbersFollowTheCategoryOrder)
{
    const char* const roots[] = {"1", "30", "60", "90", "120", "150", "180", "210"};
    // The index follows the order of the roots in this list; paths, blanks and other numbers give
    // -1.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(explorer::rootNodeNumber(QLatin1String(roots[k])), k);
    for (const char* other : {"", "0", "2", "5000", "210 5000", " 30"})
        EXPECT_EQ(explorer::rootNodeNumber(QLatin1String(other)), -1) << other;
}

TEST(CategoryPages, NodeTypesOfEachCategoryAndNoOthers)
{
    struct Case
    {
        const char* nodeType;
        const char* page;
        const char* searchPage;
        const char* banner;
    };
    const Case cases[] = {
        {"1", "tsContacts", "pcc", "Contacts:"},
        {"2", "tsContacts", "pcc", "Contacts:"},
        {"30", "tsUrls", "pcu", "URLs:"},
        {"31", "tsUrls", "pcu", "URLs:"},
        {"60", "tsTexts", "pct", "Texts:"},
        {"61", "tsTexts", "pct", "Texts:"},
        {"90", "tsBooks", "pcb", "Books:"},
        {"91", "tsBooks", "pcb", "Books:"},
        {"120", "tsNotes", "pcn", "Notes:"},
        {"121", "tsNotes", "pcn", "Notes:"},
        {"150", "tsPasswords", "pcp", "Passwords:"},
        {"151", "tsPasswords", "pcp", "Passwords:"},
        {"180", "tsMovies", "pcm", "Movies:"},
        {"181", "tsMovies", "pcm", "Movies:"},
        {"210", "tsFiles", "pcf", "Files:"},
        {"211", "tsFiles", "pcf", "Files:"},
        {"212", "tsFiles", "pcf", "Files:"},
        {"213", "tsFiles", "pcf", "Files:"},
    };
    for (const Case& c : cases) {
        // Every node type of a category, the root's and its folders', must lead to that category's
        // page, search result page and banner.
        const explorer::CategoryPage* page = explorer::categoryPageOfNodeType(QLatin1String(c.nodeType));
        ASSERT_NE(page, nullptr) << c.nodeType;
        EXPECT_STREQ(page->page, c.page);
        EXPECT_STREQ(page->searchResultPage, c.searchPage);
        EXPECT_STREQ(page->banner, c.banner);
        // Looking up the entry's own index must return the same object that the node type
        // returned.
        EXPECT_EQ(explorer::categoryPageOfIndex(page->index), page);
    }
    // Matching is on the exact text, so a leading zero or blank, or an unlisted number, finds
    // nothing.
    for (const char* other : {"", "0", "3", "214", "500", "021", " 1"})
        EXPECT_EQ(explorer::categoryPageOfNodeType(QLatin1String(other)), nullptr) << other;
}

} // namespace
