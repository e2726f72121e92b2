/*
 * Tests of the explorer's category tree in a started program, covering clicks, right clicks, a
 * keyboard page change, walks by GoToNode, collapses, and moves that a pending record refuses.
 * Each fixture test gets a fresh temporary database, filled by FixtureRows before StartedProgram
 * starts. The treeclicks helpers reveal and click nodes named by space-separated id paths. Each
 * test then checks that these agree: the tree's selected item, the tree dataset's current TREEID
 * row, Form1's five selection fields, the active category page and its banner. A separate test
 * builds a sixty-level chain of folders and checks that the walk reaches its end and scrolls it
 * into view.
 */
#include "app/StartedProgram.h"
#include "explorer/TreeClicks.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/RecordCutPaste.h"
#include "explorer/window/RecordNavigator.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"
#include "search/window/TreeSearchPage.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using testsupport::Reader;
using testsupport::TempData;

namespace {

/// Rows of the fixture, committed before the program starts:
///   30: 3100 (the URL record 3150)   60: 6100 (type 61, MOVING empty)       90: 9100 (type 91), 9500 (type 500)
///   210: 5000, 4000 (a volume, written after 5000)
///   5000: 5008, 5003 (written in this order)       5008: 5020, 5011 (written in this order)
struct FixtureRows
{
    // Each row string supplies id, parent, name, node type and volume flag. The statement appends
    // the remaining columns as constants.
    explicit FixtureRows(const TempData& data)
    {
        // Rows are written through a connection of their own, which lives only for this
        // constructor.
        Reader tree(data.treePath());
        const char* const rows[] = {
            "3100, 30, 'Links', 31, 0",     "6100, 60, 'Drafts', 61, 0",   "9100, 90, 'Novels', 91, 0",
            "9500, 90, 'Odd type', 500, 0", "5000, 210, 'Photos', 211, 0", "4000, 210, 'Disk', 212, 1",
            "5008, 5000, 'B', 211, 0",      "5003, 5000, 'A', 211, 0",     "5020, 5008, 'B2', 211, 0",
            "5011, 5008, 'B1', 211, 0",
        };
        // Rows go in in array order. The "written in this order" notes above, which the walks by
        // sibling position depend on, rely on this order.
        for (const char* row : rows)
            tree.exec(QStringLiteral("insert into treedb values (%1, 2, '1', '0')").arg(QLatin1String(row)));
        // Gives the URLs page one record under 3100.
        tree.exec(QStringLiteral("insert into treeurls (treeid, treepid, url) values (3150, 3100, 'a.example')"));
        // Makes type 61's MOVING value empty, the "MOVING empty" case of the cut test.
        tree.exec(QStringLiteral("update nodetypes set moving = null where nodetypeid = 61"));
    }
};

using treeclicks::KeySpy;

// SetUp stops the test at once if the program did not start. It then takes the main category tree
// view that every helper acts on.
class CategoryTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        tree = Form1->categoryTree->JvDBTreeView1;
    }

    // The tree dataset's current row, checked beside the selected item because the two can differ.
    QString rowId() const { return dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(); }
    QString selectedId() const { return treeclicks::selectedId(tree); }
    // Holds node id, parent id, node type, node path and parent path, in that order. A click on
    // "210 5000 5003" gives 5003, 5000, 211, "210 5000 5003", "210 5000". For root 30 it gives 30,
    // -1, 30, 30, -1.
    QStringList selectionState() const
    {
        return {Form1->CurrentTreeID, Form1->CurrentTreePID, Form1->CurrentNodeTypeID, Form1->CurrentNodePath,
                Form1->ParentNodePath};
    }

    // Opens every ancestor on the path so the node is in view, and returns its item.
    QTreeWidgetItem* reveal(const QString& path) { return treeclicks::reveal(tree, path); }
    void click(const QString& path, Qt::MouseButton button = Qt::LeftButton) { treeclicks::click(tree, path, button); }
    bool onlyCollapsedRoots() const { return treeclicks::onlyCollapsedRoots(tree); }

    // Members are built in declaration order, so the database and its rows exist before the
    // program starts and reads them.
    TempData data;
    FixtureRows rows{data};
    StartedProgram program;
    widgets::DBTreeView* tree = nullptr;
};

// At start root 1 is selected and the dataset stands on it, yet the selection state stays empty
// until the selection first moves.
TEST_F(CategoryTreeTest, TheTreeAndItsMenuAsTheWindowStarts)
{
    EXPECT_TRUE(onlyCollapsedRoots());
    EXPECT_EQ(selectedId(), QStringLiteral("1"));
    EXPECT_EQ(rowId(), QStringLiteral("1"));
    EXPECT_EQ(selectionState(), QStringList(5, QString()));
    EXPECT_EQ(tree->parentWidget(), Form1->TreeFrame);
    EXPECT_EQ(tree->indentation(), 19);
    EXPECT_EQ(tree->toolTip(), QStringLiteral("Use Right Mouse Button For More Functions"));

    QStringList items;
    // Builds "objectName=text" entries, marking hidden items, so both the order and the visibility
    // of the menu's items are checked.
    for (QAction* a : Form1->categoryTree->menDBTreeOnClick->actions())
        items << a->objectName() + QLatin1Char('=') + a->text() + (a->isVisible() ? "" : " (hidden)");
    // Paste stays hidden until a node is cut. MoveUpOneLevel1 is labelled "Rename Node".
    EXPECT_EQ(items, (QStringList{"Insert1=Insert Subcategory", "Delete1=Delete Subcategory", "Cut1=Cut Node",
                                  "Paste1=Paste Node (hidden)", "ScanLocation1=Scan Location",
                                  "MoveUpOneLevel1=Rename Node"}));
    EXPECT_FALSE(Form1->categoryTree->gbChangeNodeName->isVisible());
}

TEST_F(CategoryTreeTest, AClickRecordsTheNodeAndShowsItsCategoryPage)
{
    click(QStringLiteral("30"));
    // For a root, the parent and parent path are -1 and the node type equals the node's own id.
    EXPECT_EQ(selectionState(), (QStringList{"30", "-1", "30", "30", "-1"}));
    EXPECT_EQ(rowId(), QStringLiteral("30"));
    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsUrls);
    EXPECT_EQ(Form1->lCurrentCat->text(), QStringLiteral("URLs:"));

    // Shown beforehand so the next click can be seen to hide it.
    Form1->categoryTree->gbChangeNodeName->show();
    click(QStringLiteral("210 5000 5003"));
    EXPECT_EQ(selectionState(), (QStringList{"5003", "5000", "211", "210 5000 5003", "210 5000"}));
    EXPECT_EQ(selectedId(), QStringLiteral("5003")); // choosing the page raised no page change
    EXPECT_EQ(rowId(), QStringLiteral("5003"));
    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsFiles);
    EXPECT_EQ(Form1->lCurrentCat->text(), QStringLiteral("Files:"));
    EXPECT_FALSE(Form1->categoryTree->gbChangeNodeName->isVisible());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(CategoryTreeTest, CutNodeFollowsTheMovingFlagOfTheClickedType)
{
    struct Case
    {
        const char* path;
        bool cutShown;
        QWidget* page;
        const char* banner;
    };
    // Type 500 has no NODETYPES row and no category: the page and banner of the click before stay.
    const Case cases[] = {
        {"90", false, Form1->tsBooks, "Books:"},      // root types: MOVING "0"
        {"90 9100", true, Form1->tsBooks, "Books:"},  // MOVING "1"
        {"60", false, Form1->tsTexts, "Texts:"},      //
        {"60 6100", true, Form1->tsTexts, "Texts:"},  // MOVING empty
        {"90 9500", true, Form1->tsTexts, "Texts:"},  // no type row, outside the page table
        {"210 4000", true, Form1->tsFiles, "Files:"}, // a volume: its disk path is formed as well
    };
    // The cases run in order in one program, so a case that changes no page inherits the page of
    // the case before it.
    for (const Case& c : cases) {
        click(QLatin1String(c.path));
        // The last element of the path is the node's id, e.g. "210 4000" gives 4000.
        const QString id = QString::fromLatin1(c.path).section(QLatin1Char(' '), -1);
        EXPECT_EQ(Form1->CurrentTreeID, id);
        EXPECT_EQ(Form1->categoryTree->Cut1->isVisible(), c.cutShown) << c.path;
        EXPECT_EQ(Form1->pcCategories->activePage(), c.page) << c.path;
        EXPECT_EQ(Form1->lCurrentCat->text(), QLatin1String(c.banner)) << c.path;
    }
    // The last case clicked the volume 4000, whose type is 212.
    EXPECT_EQ(Form1->CurrentNodeTypeID, QStringLiteral("212"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(CategoryTreeTest, ARightClickOnAnotherNodeOpensTheMenuAndChangesNothing)
{
    click(QStringLiteral("30 3100"));
    const QStringList before = selectionState();
    QMenu* menu = Form1->categoryTree->menDBTreeOnClick;

    // A right click on a node other than the selected one opens the menu but moves neither the
    // selection nor the row.
    click(QStringLiteral("60"), Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    // The menu is closed before the checks so it holds no input while they run.
    menu->close();
    EXPECT_EQ(selectedId(), QStringLiteral("3100"));
    EXPECT_EQ(rowId(), QStringLiteral("3100"));
    EXPECT_EQ(selectionState(), before);
    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsUrls);
}

TEST_F(CategoryTreeTest, AKeyboardPageChangeCollapsesTheTreeAndSelectsThatCategorysRoot)
{
    click(QStringLiteral("90 9100"));
    click(QStringLiteral("210 5000 5008"), Qt::RightButton); // opens more of the tree
    Form1->categoryTree->menDBTreeOnClick->close();

    Form1->pcCategories->setFocus();
    // Ctrl+PageDown moves from the Books page to the next one, Notes.
    QTest::keyClick(Form1->pcCategories, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsNotes);
    EXPECT_TRUE(onlyCollapsedRoots());
    EXPECT_EQ(selectedId(), QStringLiteral("120"));
    EXPECT_EQ(rowId(), QStringLiteral("120"));
    EXPECT_EQ(Form1->focusWidget(), tree);
    // The banner and the selection state follow the root, as a click on it would make them.
    QCoreApplication::processEvents();
    // The banner and the selection state are checked only after queued events have run.
    EXPECT_EQ(Form1->lCurrentCat->text(), QStringLiteral("Notes:"));
    EXPECT_EQ(selectionState(), (QStringList{"120", "-1", "120", "120", "-1"}));
}

TEST_F(CategoryTreeTest, TheWalkAfterCommitAndReopenSelectsTheNodeByItsSiblingPositions)
{
    click(QStringLiteral("30 3100"));
    click(QStringLiteral("210 4000"), Qt::RightButton);
    Form1->categoryTree->menDBTreeOnClick->close();
    // Commits and reopens the tree, which leaves only collapsed roots even though nodes were
    // opened before.
    Form1->SaveAndOpenTreeDatabase();
    ASSERT_TRUE(onlyCollapsedRoots());

    // Records the keys delivered to the tree, to count the walk's steps.
    KeySpy spy(tree);
    Form1->GoToNode(QStringLiteral("210 5000 5008 5020"), QStringLiteral("210 5000 5008"));
    EXPECT_EQ(selectedId(), QStringLiteral("210")); // the root at once, the keys once the handler returned
    EXPECT_EQ(rowId(), QStringLiteral("210"));
    // The walk's keys are queued, so none has arrived while GoToNode runs.
    EXPECT_TRUE(spy.keys.empty());
    QCoreApplication::processEvents();

    EXPECT_EQ(spy.keys.size(), 3u * 6); // per level: Right, Enter, then Down, Enter twice
    EXPECT_EQ(selectedId(), QStringLiteral("5020"));
    EXPECT_EQ(rowId(), QStringLiteral("5020"));
    // The walk opens only the nodes on its path; 4000, opened before the reopen, stays closed.
    EXPECT_FALSE(tree->findNode(4000)->isExpanded());
    // Where the walk ends, the page, the banner and the selection state follow the node reached.
    EXPECT_EQ(selectionState(),
              (QStringList{"5020", "5008", "211", "210 5000 5008 5020", "210 5000 5008"}));
    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsFiles);
    EXPECT_EQ(Form1->lCurrentCat->text(), QStringLiteral("Files:"));
}

// The program moves the selection: the page, its banner and the selection state follow the node reached, so
// that a record inserted on the page goes into that node, in its own category.
TEST_F(CategoryTreeTest, ThePageAndTheSelectionStateFollowEveryMoveOfTheSelectionByTheProgram)
{
    // The search page has its own tree, used by the first case.
    TreeSearchPage* search = Form1->treeSearchPage;
    struct Case
    {
        const char* how;
        const char* from; // the node clicked first
        std::function<void()> move;
        QStringList state;
        QWidget* page;
        const char* banner;
        const char* table; // where a record of the page goes, and a text column of it
        const char* field;
    };
    const Case cases[] = {
        {"going to a search hit", "210 5000",
         [&] {
             // After the search text is set and the first button fills the search tree, the hit
             // 3100 is selected there. The second button then takes the main tree to it.
             search->eSearchText->setText(QStringLiteral("Links"));
             QTest::mouseClick(search->aLbButton25, Qt::LeftButton);
             QTreeWidgetItem* root = search->JvDBTreeView4->findNode(30);
             search->JvDBTreeView4->expandItem(root);
             search->JvDBTreeView4->selectNode(search->JvDBTreeView4->findNode(3100));
             QTest::mouseClick(search->aLbButton26, Qt::LeftButton);
         },
         {"3100", "30", "31", "30 3100", "30"}, Form1->tsUrls, "URLs:", "TREEURLS", "URL"},
        {"a cancelled scan", "90 9100", [&] { QTest::mouseClick(Form1->aRxSpeedButton3, Qt::LeftButton); },
         {"210", "-1", "210", "210", "-1"}, Form1->tsFiles, "Files:", "TREEFILES", "FILENAME"},
        {"a refused paste", "30 3100",
         [&] {
             // A URL record is cut and pasted into a books folder. The refusal brings the
             // selection back to root 30, as the expected state shows.
             Form1->recordCutPaste->Cut2->trigger();
             click(QStringLiteral("90 9100"));
             Form1->recordCutPaste->Paste2->trigger();
         },
         {"30", "-1", "30", "30", "-1"}, Form1->tsUrls, "URLs:", "TREEURLS", "URL"},
        {"the keyboard", "1",
         [&] {
             tree->setFocus();
             QTest::keyClick(tree, Qt::Key_Down);
         },
         {"30", "-1", "30", "30", "-1"}, Form1->tsUrls, "URLs:", "TREEURLS", "DESCRIPTION"},
    };
    // The cases run one after another in one program, each starting with a click on its own node.
    for (const Case& c : cases) {
        click(QLatin1String(c.from));
        c.move();
        // Lets any walk queued by the move finish before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(selectionState(), c.state) << c.how;
        EXPECT_EQ(rowId(), c.state.at(0)) << c.how;
        EXPECT_EQ(Form1->pcCategories->activePage(), c.page) << c.how;
        EXPECT_EQ(Form1->lCurrentCat->text(), QLatin1String(c.banner)) << c.how;
        // A record inserted on the page shown and saved is stored in the node reached, in its category.
        QTest::mouseClick(Form1->aRxSpeedButton6, Qt::LeftButton); // "Ins"
        // The dataset of the page now shown, which the Ins button put into Insert.
        db::Table* records = Form1->recordNavigator->RecordDataSet();
        // Stops here if Ins did not start an insert, since the steps below need one.
        ASSERT_EQ(records->state(), db::DataSetState::Insert) << c.how;
        // The case's description marks the row so it can be found after Save. It is spliced into
        // SQL below, so it must hold no single quote.
        records->fieldByName(QLatin1String(c.field))->setAsString(QLatin1String(c.how));
        QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton); // "Save"
        // Read through a second connection: the saved row's parent must be the node reached, the
        // first element of the expected state.
        EXPECT_EQ(Reader(data.treePath())
                      .value(QStringLiteral("select TREEPID from %1 where %2 = '%3'")
                                 .arg(QLatin1String(c.table), QLatin1String(c.field), QLatin1String(c.how))),
                  c.state.at(0))
            << c.how;
    }
    // Only the refused paste shows a message, and only once.
    EXPECT_EQ(program.dialogs.messages(), QStringList{"You CUT url - PASTE into URL folders"});
}

TEST_F(CategoryTreeTest, TheWalkToACategoryRootSelectsAndOpensIt)
{
    Form1->SaveAndOpenTreeDatabase();
    KeySpy spy(tree);
    // A root's parent path is -1.
    Form1->GoToNode(QStringLiteral("60"), QStringLiteral("-1"));
    QCoreApplication::processEvents();
    // Reaching a root takes one Right key, which opens it.
    EXPECT_EQ(spy.keys, std::vector<int>{Qt::Key_Right});
    EXPECT_EQ(selectedId(), QStringLiteral("60"));
    EXPECT_EQ(rowId(), QStringLiteral("60"));
    EXPECT_TRUE(tree->findNode(60)->isExpanded());
    // Opening 60 loads its one folder, 6100.
    EXPECT_EQ(tree->findNode(60)->childCount(), 1);
    EXPECT_EQ(Form1->focusWidget(), tree);
}

TEST_F(CategoryTreeTest, AnEmptyPathWalksNowhereAndAnUnknownRootSelectsNothing)
{
    // Focus is put elsewhere first, to show that an empty walk leaves it there.
    Form1->aLbButton28->setFocus();
    KeySpy spy(tree);
    Form1->GoToNode(QString(), QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(spy.keys.empty());
    EXPECT_EQ(selectedId(), QStringLiteral("1"));
    EXPECT_EQ(Form1->focusWidget(), Form1->aLbButton28);

    // 5000 is not a root and the empty id names none. In both cases the selection stays on root 1,
    // yet focus still moves to the tree.
    for (const char* id : {"5000", ""}) {
        Form1->GoToRootNode(QLatin1String(id));
        EXPECT_EQ(selectedId(), QStringLiteral("1")) << id;
        EXPECT_EQ(Form1->focusWidget(), tree) << id;
    }
}

TEST_F(CategoryTreeTest, ClosingTheParentOfTheSelectedNodeSelectsTheParentAndMovesTheRowThere)
{
    click(QStringLiteral("210 5000 5008 5011"));
    // A click on the expander of 5000, two levels above the selected node.
    QTreeWidgetItem* parent = tree->findNode(5000);
    // The click lands half an indentation left of the row, on 5000's expander. With an indentation
    // of 19 that is 9 pixels left of the row's left edge.
    const QRect row = tree->visualItemRect(parent);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    ASSERT_FALSE(parent->isExpanded());
    EXPECT_EQ(selectedId(), QStringLiteral("5000"));
    EXPECT_EQ(rowId(), QStringLiteral("5000"));
    // Only the closed parent is selected; the hidden node 5011 is no longer selected.
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{parent});

    // Left on the root closes it over its selected child.
    tree->setFocus();
    // From 5000, Left moves to its parent, root 210. The next steps then close 210 by program
    // while its child 5000 is selected.
    QTest::keyClick(tree, Qt::Key_Left); // to the root 210
    tree->expandItem(tree->findNode(210));
    tree->selectNode(tree->findNode(5000));
    tree->collapseItem(tree->findNode(210));
    EXPECT_EQ(selectedId(), QStringLiteral("210"));
    EXPECT_EQ(rowId(), QStringLiteral("210"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(CategoryTreeTest, AMoveThatThePendingRecordRefusesKeepsTheSelectionAndShowsTheErrorOnce)
{
    click(QStringLiteral("90 9100"));
    // A book name longer than its column: the database refuses the post that moving the tree asks for.
    dmMain->ftbBooks->insert();
    dmMain->ftbBooks->fieldByName(QStringLiteral("BNAME"))->setAsString(QString(101, QLatin1Char('x')));
    QTreeWidgetItem* folder = tree->findNode(9100);

    // The user's moves show the error; the program's own moves raise it to their caller, whose handler shows it.
    struct Move
    {
        const char* how;
        std::function<void()> move;
        // Moves made by the program throw to their caller; moves made by the user show one error
        // dialog instead.
        bool byProgram;
    };
    const Move moves[] = {
        {"a click", [&] { click(QStringLiteral("30")); }, false},
        {"a key",
         [&] {
             tree->setFocus();
             QTest::keyClick(tree, Qt::Key_Up);
         },
         false},
        {"selecting", [&] { tree->selectNode(tree->findNode(90)); }, true},
        {"closing the parent", [&] { tree->collapseAllNodes(); }, true},
    };
    for (const Move& m : moves) {
        // Cleared so each move's error count stands alone.
        program.dialogs.clear();
        if (m.byProgram)
            EXPECT_THROW(m.move(), std::exception) << m.how;
        else
            m.move();
        EXPECT_EQ(program.dialogs.errors().size(), m.byProgram ? 0 : 1) << m.how;
        EXPECT_EQ(selectedId(), QStringLiteral("9100")) << m.how;
        EXPECT_EQ(rowId(), QStringLiteral("9100")) << m.how;
        EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{folder}) << m.how;
        // After every refused move the book record is still being inserted, ready to be put right.
        EXPECT_EQ(dmMain->ftbBooks->state(), db::DataSetState::Insert) << m.how;
        EXPECT_EQ(Form1->CurrentTreeID, QStringLiteral("9100")) << m.how;
    }

    // Put right, the record goes with the next move, into the folder it was typed in.
    dmMain->ftbBooks->fieldByName(QStringLiteral("BNAME"))->setAsString(QStringLiteral("Short"));
    // With a valid name the click posts the record, and the selection moves to 30.
    click(QStringLiteral("30"));
    EXPECT_EQ(rowId(), QStringLiteral("30"));
    Form1->SaveAndOpenTreeDatabase();
    // The record keeps the folder it was typed in, 9100, not the node moved to.
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select TREEPID from TREEBOOKS where BNAME = 'Short'")),
              QStringLiteral("9100"));
}

} // namespace

namespace {

// Sixty levels under the Notes root, two folders a level, the walk going through the second of each.
TEST(CategoryTreeDeepWalk, TheWalkReachesAFolderSixtyLevelsDownInTheNarrowTree)
{
    TempData data;
    QString path = QStringLiteral("120");
    {
        Reader tree(data.treePath());
        QString parent = QStringLiteral("120");
        // Level n adds folders 70000+2n and 70001+2n under the previous level's second folder.
        // Level 1 gives 70002 and 70003 under 120, and level 60 ends at 70121, so the path holds
        // 61 ids.
        for (int level = 1; level <= 60; ++level) {
            const QString first = QString::number(70000 + 2 * level), second = QString::number(70001 + 2 * level);
            for (const QString& id : {first, second})
                tree.exec(QStringLiteral("insert into treedb values (%1, %2, 'Level %3 folder %1', 121, 0, 2, '1', '0')")
                              .arg(id, parent, QString::number(level)));
            parent = second;
            path += QLatin1Char(' ') + second;
        }
    }
    // Started only after the block above has closed its connection, so the program reads all sixty
    // levels.
    StartedProgram program;
    ASSERT_TRUE(program.started());
    widgets::DBTreeView* tree = Form1->categoryTree->JvDBTreeView1;
    Form1->SaveAndOpenTreeDatabase();
    // The parent path is the full path without its last id.
    Form1->GoToNode(path, path.section(QLatin1Char(' '), 0, -2));
    QCoreApplication::processEvents();
    EXPECT_EQ(treeclicks::selectedId(tree), path.section(QLatin1Char(' '), -1));
    EXPECT_EQ(dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(), path.section(QLatin1Char(' '), -1));
    // The view scrolls sideways: the deep node's name starts inside it.
    EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
    const QRect node = tree->visualItemRect(tree->currentItem());
    // The deep node's top-left corner must lie within the viewport. The message prints its x and
    // the viewport's width.
    EXPECT_TRUE(tree->viewport()->rect().contains(node.topLeft())) << node.x() << " " << tree->viewport()->width();
}

} // namespace
