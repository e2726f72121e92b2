/*
 * UI tests of the tree search page inside the started program. A fixture writes folders and
 * records into the temporary tree database before the program starts. Each test types a text,
 * clicks the page's buttons or keys, and checks the resulting labels, result tree, result pages
 * and category tree. The helpers switch to the search page, run a search, open a path of the
 * result tree and click its last node, and read the tree selection and grid cells. Every test ends
 * by checking that no dialog message was raised.
 */
#include "app/StartedProgram.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"
#include "search/window/TreeSearchPage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>


using testsupport::Reader;
using testsupport::TempData;

namespace {

/// Books (90): 1000 Aaa, 1001 Shelf > 1002 Row > 1003 Box holding the book Dune; 1004 Dune folder.
/// Movies (180): 1005 Films holding the movies Dune and Heat. Contacts (1): a contact in Dunedin.
struct FixtureRows
{
    // Rows are written straight into the tree database file through a Reader. Because the member
    // is declared before `program`, they are in place before the program opens that file.
    explicit FixtureRows(const TempData& data)
    {
        Reader tree(data.treePath());
        // Each string supplies the leading values of a treedb row: its id, its parent, its name
        // and one more value. The same fixed tail is added for every node.
        const char* const nodes[] = {"1000, 90, 'Aaa', 91",   "1001, 90, 'Shelf', 91",       "1002, 1001, 'Row', 91",
                                     "1003, 1002, 'Box', 91", "1004, 90, 'Dune folder', 91", "1005, 180, 'Films', 181"};
        for (const char* row : nodes)
            tree.exec(QStringLiteral("insert into treedb values (%1, 0, 2, '0', '0')").arg(QLatin1String(row)));
        // Records hang under folders by treepid. The book under 1003 makes Box the deepest hit,
        // with 1002, 1001 and 90 above it.
        tree.exec(QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2001, 1003, 'Dune')"));
        tree.exec(QStringLiteral("insert into treemovies (treeid, treepid, title) values (2003, 1005, 'Dune')"));
        tree.exec(QStringLiteral("insert into treemovies (treeid, treepid, title) values (2004, 1005, 'Heat')"));
        // The contact matches only through its town, and it sits directly under root 1 rather than
        // in a folder.
        tree.exec(QStringLiteral("insert into treepeople (treeid, treepid, fname, town) values (2005, 1, 'Ann', "
                                 "'Dunedin')"));
    }
};

class TreeSearchPageTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before any widget pointer is read from a program that did
    // not start.
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        page = Form1->treeSearchPage;
        showSearchPage();
        results = page->JvDBTreeView4;
        categories = Form1->categoryTree->JvDBTreeView1;
    }

    // The outer page control is set before the inner one. Tests call this again after going to a
    // node, because that moves PageControl1 to DCPage1.
    void showSearchPage()
    {
        Form1->PageControl1->setActivePage(Form1->DCPage2);
        Form1->DCPageControl5->setActivePage(Form1->DCPage12);
    }

    // The text is set before the click, so the search reads the new text.
    void searchFor(const QString& text)
    {
        page->eSearchText->setText(text);
        QTest::mouseClick(page->aLbButton25, Qt::LeftButton);
    }

    /// Opens the result tree down to a node of a node path and clicks it.
    void clickResult(const QString& path)
    {
        // Each parent is expanded before its child is looked up, so the child's row can be shown
        // and clicked. A failed ASSERT here only leaves this helper, so the calling test goes on;
        // the id is streamed so the failure names the missing node.
        QTreeWidgetItem* node = nullptr;
        for (const QString& id : path.split(QLatin1Char(' '))) {
            if (node)
                results->expandItem(node);
            node = results->findNode(id);
            ASSERT_NE(node, nullptr) << id.toStdString();
        }
        // Scrolling first keeps the node on screen, so the rectangle's centre lands on the node
        // rather than outside the viewport.
        results->scrollToItem(node);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(node).center());
    }

    static QStringList topLevelIds(const widgets::DBTreeView* tree)
    {
        QStringList ids;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            ids << widgets::DBTreeView::nodeKey(tree->topLevelItem(i)).toString();
        return ids;
    }

    static QString selectedId(const widgets::DBTreeView* tree)
    {
        return widgets::DBTreeView::nodeKey(tree->currentItem()).toString();
    }

    // The parameter `page` hides the member of the same name. That is why the grid is fetched
    // through `this->page`, with the index choosing one of `resultGrids`.
    QStringList gridColumn(int page, int column) const
    {
        QStringList cells;
        widgets::DBGrid* grid = this->page->resultGrids.at(page);
        for (int row = 0; row < grid->rowCount(); ++row)
            cells << grid->cellText(row, column);
        return cells;
    }

    // Declaration order is construction order: temporary data, then its rows, then the program
    // that reads them.
    TempData data;
    FixtureRows rows{data};
    StartedProgram program;
    TreeSearchPage* page = nullptr;
    widgets::DBTreeView* results = nullptr;
    widgets::DBTreeView* categories = nullptr;
};

TEST_F(TreeSearchPageTest, ResultTreeCountsAndResultPages)
{
    // With the fixture, "dune" matches one node name (Dune folder) and three records: the book,
    // the movie Dune and the contact in Dunedin.
    searchFor(QStringLiteral("dune"));
    EXPECT_TRUE(program.dialogs.messages().empty());
    EXPECT_EQ(page->lmdeCountNodeNames->text(), QStringLiteral("1"));
    EXPECT_EQ(page->lmdeCountItems->text(), QStringLiteral("3"));
    EXPECT_EQ(topLevelIds(results), (QStringList{QStringLiteral("1"), QStringLiteral("90"), QStringLiteral("180")}));

    struct Case
    {
        const char* path;
        // This is a pointer to a TForm1 member, so each case names a page and the loop reads it
        // from the live Form1 with `->*`.
        QWidget* TForm1::*page;
        const char* banner;
        // This is an index into the page's `resultGrids`: 3 for books, 6 for movies, 0 for
        // contacts.
        int grid;
        QStringList cells; // first column of the page's grid
    };
    const Case cases[] = {
        // a deep hit under its whole chain of folders
        {"90 1001 1002 1003", &TForm1::pcb, "Books:", 3, {"Dune"}},
        // a folder found by its name holds no hit
        {"90 1004", &TForm1::pcb, "Books:", 3, {}},
        // the movie page lists every movie of the folder
        {"180 1005", &TForm1::pcm, "Movies:", 6, {"Dune", "Heat"}},
        {"1", &TForm1::pcc, "Contacts:", 0, {"Ann"}},
    };
    // Cases run in order on the same result tree, so nodes opened by one case stay open for the
    // next.
    for (const Case& c : cases) {
        clickResult(QLatin1String(c.path));
        EXPECT_EQ(Form1->pcSearchResult->activePage(), Form1->*c.page) << c.path;
        EXPECT_EQ(Form1->lmdlSearchResult->text(), QLatin1String(c.banner)) << c.path;
        EXPECT_EQ(gridColumn(c.grid, 0), c.cells) << c.path;
    }
    EXPECT_TRUE(program.dialogs.messages().empty());
}

// The keyboard in the result tree moves the node whose records the result pages list: the page and the banner
// follow it as a click would.
TEST_F(TreeSearchPageTest, TheResultPageAndBannerFollowTheNodeTheKeyboardSelects)
{
    searchFor(QStringLiteral("dune"));
    // Clicking "1" selects it without expanding it, so Down moves to the next top-level node, 90.
    clickResult(QStringLiteral("1"));
    ASSERT_EQ(Form1->lmdlSearchResult->text(), QStringLiteral("Contacts:"));
    // The key goes to the window and reaches the result tree because the click before gave it
    // focus. processEvents lets the page and banner react before the checks.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedId(results), QStringLiteral("90"));
    EXPECT_EQ(Form1->pcSearchResult->activePage(), Form1->pcb);
    EXPECT_EQ(Form1->lmdlSearchResult->text(), QStringLiteral("Books:"));
    EXPECT_TRUE(program.dialogs.messages().empty());
}

TEST_F(TreeSearchPageTest, ClearingEmptiesTheTreeAndKeepsTheCounts)
{
    searchFor(QStringLiteral("dune"));
    ASSERT_GT(results->topLevelItemCount(), 0);
    // Clearing must empty the tree but leave both count labels at the last search's values.
    QTest::mouseClick(page->aLbButton27, Qt::LeftButton);
    EXPECT_TRUE(program.dialogs.messages().empty());
    EXPECT_EQ(results->topLevelItemCount(), 0);
    EXPECT_EQ(page->lmdeCountNodeNames->text(), QStringLiteral("1"));
    EXPECT_EQ(page->lmdeCountItems->text(), QStringLiteral("3"));
    // A separate Reader checks the stored flags, showing the clear reached the database file and
    // not just the widget.
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from treedb where search_result = '1'")),
              QStringLiteral("0"));
}

TEST_F(TreeSearchPageTest, GoToCurrentNodeWalksTheCategoryTreeToIt)
{
    searchFor(QStringLiteral("dune"));
    struct Case
    {
        const char* resultPath;
        const char* expected; // the node selected in the category tree
        bool expanded;        // the selected node is opened (a root)
    };
    // Only the root 90 is expected opened. Deeper targets are selected with their ancestors opened
    // but themselves closed.
    const Case cases[] = {
        {"90", "90", true},
        {"90 1001 1002 1003", "1003", false},
        {"180 1005", "1005", false},
        // again after the category tree was left opened by the walks before
        {"90 1004", "1004", false},
    };
    for (const Case& c : cases) {
        // Going to a node leaves the search page, so each case returns to it before clicking a
        // result.
        showSearchPage();
        clickResult(QLatin1String(c.resultPath));
        QTest::mouseClick(page->aLbButton26, Qt::LeftButton);
        EXPECT_EQ(Form1->PageControl1->activePage(), Form1->DCPage1) << c.resultPath;
        QCoreApplication::processEvents();
        EXPECT_EQ(selectedId(categories), QLatin1String(c.expected)) << c.resultPath;
        // The category tree's dataset must follow the selection too: its current TREEID is the
        // target's id.
        EXPECT_EQ(dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(), QLatin1String(c.expected))
            << c.resultPath;
        // This stops the test before the expanded check can dereference a null current item.
        ASSERT_NE(categories->currentItem(), nullptr);
        EXPECT_EQ(categories->currentItem()->isExpanded(), c.expanded) << c.resultPath;
    }
    EXPECT_TRUE(program.dialogs.messages().empty());
}

TEST_F(TreeSearchPageTest, GoToCurrentNodeWithoutResultsOnlyShowsTheDatabasePage)
{
    // Clearing first leaves no result node, so going to the current node can only switch the page;
    // the category selection taken here must stay.
    QTest::mouseClick(page->aLbButton27, Qt::LeftButton);
    const QString before = selectedId(categories);
    QTest::mouseClick(page->aLbButton26, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->PageControl1->activePage(), Form1->DCPage1);
    EXPECT_EQ(selectedId(categories), before);
    EXPECT_TRUE(program.dialogs.messages().empty());
}

} // namespace
