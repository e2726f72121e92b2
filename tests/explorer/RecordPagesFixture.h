/*
 * Builds the starting state for the record page tests and drives the started program the way a
 * user would. RecordRows writes folders, list entries and records into the tree database through a
 * Reader. RecordPagesFixture declares its data, rows and program in that order, so the rows are
 * already in the copy when StartedProgram starts on it. SetUp then caches the record pages and the
 * category tree. The helpers send clicks and keys either through the main window's handle, as the
 * platform delivers them, or straight to a widget. After clicks they process pending events, so
 * that later checks see the program's reaction.
 */
#pragma once

#include "app/StartedProgram.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/RecordNavigator.h"
#include "explorer/window/RecordPages.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

/// Folders and records committed before the program starts:
///   contacts 2001 (contact 2101 "Ann", country 901)      urls 3001 (3101 "" , 3102 "   "), 3002 empty
///   books 9001 (9101 "First", 9102 "Second", 9103 "Third") notes 12001 (12101)   passwords 15001 (15101)
///   movies 18001 (18101 "Heat": rating 902, length 170; 18102: rating 99, in no list)
///   files: folder 21001 under 210 (21101, 21102, 21103)   texts 6001 (6101)
/// Lists: country 901 "Ruritania", 902 "Freedonia"; rating 902 "Nine-o-two"; media type 903 "Wax cylinder".
struct RecordRows
{
    // Runs while the fixture is being constructed and before StartedProgram exists, so every row
    // here is in place when the program first opens the database.
    explicit RecordRows(const testsupport::TempData& data)
    {
        testsupport::Reader tree(data.treePath());
        // Each entry fills the first five columns of a treedb row and the loop appends the same
        // last three. The second number is the node the folder sits under, which is why node paths
        // such as "1 2001" open that node first.
        const char* const folders[] = {
            "2001, 1, 'Friends', 2, 0",     "3001, 30, 'Links', 31, 0",    "3002, 30, 'Empty', 31, 0",
            "6001, 60, 'Drafts', 61, 0",    "9001, 90, 'Novels', 91, 0",   "12001, 120, 'Jots', 121, 0",
            "15001, 150, 'Logins', 151, 0", "18001, 180, 'Films', 181, 0", "21001, 210, 'Disk', 211, 0",
        };
        for (const char* row : folders)
            tree.exec(QStringLiteral("insert into treedb values (%1, 2, '1', '0')").arg(QLatin1String(row)));
        // The record rows point at their folders through TREEPID. URL 3101 has a null URL and 3102
        // a blank one, so empty shown text is tested. Movie 18102's rating 99 has no MOVIE_RATING
        // row, so an unknown lookup is tested.
        const char* const statements[] = {
            "insert into COUNTRYES values (901, 'Ruritania')",
            "insert into COUNTRYES values (902, 'Freedonia')",
            "insert into MOVIE_RATING values (902, 'Nine-o-two')",
            "insert into MEDIA_TYPE values (903, 'Wax cylinder')",
            "insert into TREEPEOPLE (TREEID, TREEPID, FNAME, SNAME, FAMYLY, COUNTRYID, TOWN, POSTCODE, STREET, EMAIL1, "
            "EMAIL2, PERSURL, ICQNUM, HOMEPHONE1, HOMEPHONE2, WORKPHONE1, WORKPHONE2, GSM) values (2101, 2001, 'Ann', "
            "'B', 'Carter', 901, 'Zenda', '12345', '1 Castle Road', 'ann@example.org', 'a2@example.org', "
            "'ann.example.org', '555', 'h1', 'h2', 'w1', 'w2', '0700')",
            "insert into TREEURLS (TREEID, TREEPID, URL, DESCRIPTION) values (3101, 3001, null, 'no address')",
            "insert into TREEURLS (TREEID, TREEPID, URL, DESCRIPTION) values (3102, 3001, '   ', 'blanks')",
            "insert into TREETEXTS (TREEID, TREEPID, TITLE, DESCRIPTION) values (6101, 6001, 'Memo', 'about it')",
            "insert into TREEBOOKS (TREEID, TREEPID, BNAME, AUTOR, DESCRIPTION) values (9101, 9001, 'First', 'A1', "
            "'d1')",
            "insert into TREEBOOKS (TREEID, TREEPID, BNAME, AUTOR, DESCRIPTION) values (9102, 9001, 'Second', 'A2', "
            "'d2')",
            "insert into TREEBOOKS (TREEID, TREEPID, BNAME, AUTOR, DESCRIPTION) values (9103, 9001, 'Third', 'A3', "
            "'d3')",
            "insert into TREENOTES (TREEID, TREEPID, NOTES, DESCRIPTION) values (12101, 12001, 'milk', 'shopping')",
            "insert into TREEPASSWORDS (TREEID, TREEPID, URLS, USERNAMES, PASSWORDS, DESCRIPTION) values "
            "(15101, 15001, 'mail.example.org', 'ann', 'aoagolofccgg', 'mail')",
            "insert into TREEMOVIES (TREEID, TREEPID, TITLE, TRANSLATEDTITLE, MEDIA, DIRECTOR, PRODUCER, YEARS, "
            "LENGTHMIN, MOVIEURL, COMMNENT, FILESIZE, SUBTITLES, MEDIASCOUNT, DATE_SAVED, RATING, DESCRIPTION) values "
            "(18101, 18001, 'Heat', 'Hitze', 903, 'Mann', 'Art', '1995', 170, 'heat.example.org', 'long', 4096, "
            "'en', 2, '1996-02-03', 902, 'crime')",
            "insert into TREEMOVIES (TREEID, TREEPID, TITLE, RATING) values (18102, 18001, 'Odd', 99)",
            "insert into TREEFILES (TREEID, TREEPID, FILENAME, FILESIZE, FILEDATE, DESCRIPTION) values "
            "(21101, 21001, 'a.jpg', 100, '01.02.2003', 'first')",
            "insert into TREEFILES (TREEID, TREEPID, FILENAME, FILESIZE) values (21102, 21001, 'b.jpg', 200)",
            "insert into TREEFILES (TREEID, TREEPID, FILENAME, FILESIZE) values (21103, 21001, 'c.jpg', 300)",
        };
        for (const char* statement : statements)
            tree.exec(QLatin1String(statement));
    }
};

/// The program started on a copy of the shipped pair holding the rows above.
class RecordPagesFixture : public ::testing::Test
{
protected:
    // A fatal assertion in SetUp skips the test body, so the tests never run with pages and tree
    // still null.
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        pages = Form1->recordPages;
        tree = Form1->categoryTree->JvDBTreeView1;
    }

    /// A left click on the node of a node path, its ancestors opened first, as a user would.
    void clickNode(const QString& path)
    {
        // Splits the path on spaces and expands each node before looking up the next id, as a user
        // opens a branch. The fatal ASSERT_NE returns only from this helper, so the calling test
        // keeps running after a missing node.
        QTreeWidgetItem* node = nullptr;
        for (const QString& id : path.split(QLatin1Char(' '))) {
            if (node)
                tree->expandItem(node);
            node = tree->findNode(id);
            ASSERT_NE(node, nullptr) << id.toStdString();
        }
        // The node must be scrolled into view, otherwise its visual rectangle lies outside the
        // viewport and the click misses it.
        tree->scrollToItem(node);
        // The point is mapped from viewport to Form1 coordinates because the click goes to the
        // window handle and not to the tree widget.
        const QPoint at = tree->viewport()->mapTo(Form1, tree->visualItemRect(node).center());
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, at);
        // Lets the reactions queued by the click run before the caller checks anything.
        QCoreApplication::processEvents();
    }

    /// A click on the tab of an inner page, as a user would.
    static void showInnerPage(widgets::PageControl* pager, QWidget* page)
    {
        QTabBar* bar = pager->tabBar();
        // The tab's rectangle is found from the page's index. The assertion then confirms that the
        // click really switched the pager.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pager->indexOf(page)).center());
        ASSERT_EQ(pager->activePage(), page);
    }

    static void click(QToolButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Unlike the other helpers, this one processes events after the click, so actions started
        // by a navigator button have finished before any check runs.
        QCoreApplication::processEvents();
    }

    /// Types into a control after giving it the focus; `replace` selects what it holds first.
    static void typeInto(QWidget* control, const QString& text, bool replace = true)
    {
        control->setFocus(Qt::MouseFocusReason);
        // Ctrl+A selects what the control holds, so the typed text replaces it. With `replace`
        // false, the text goes in at the cursor. With an empty text, only the focus and the
        // selection are set.
        if (replace)
            QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }

    /// Keys typed through the window, as the platform delivers them to the control that has the focus.
    static void typeKeys(const QString& text)
    {
        // QChar::toLatin1 gives 0 for a character outside Latin-1, so only Latin-1 text can be
        // typed this way.
        for (QChar c : text)
            QTest::keyClick(Form1->windowHandle(), c.toLatin1());
    }

    /// A click on a cell of a grid.
    static void clickCell(QAbstractItemView* grid, int row, int column)
    {
        // Unlike clickNode, this click goes straight to the grid's viewport and not through the
        // window.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }

    static QString field(db::DataSet* dataSet, const char* name)
    {
        // The named field must exist in the data set, because its result is used without a check.
        return dataSet->fieldByName(QLatin1String(name))->asString();
    }

    // The TREEID of the current row of dmMain->ftbTree tells the tests which tree node the program
    // holds as current.
    QString treeId() const { return field(dmMain->ftbTree, "TREEID"); }

    // Members are initialised in declaration order, so data is created first, rows are then
    // written into it, and program starts last on the copy.
    testsupport::TempData data;
    RecordRows rows{data};
    StartedProgram program;
    RecordPages* pages = nullptr;
    widgets::DBTreeView* tree = nullptr;
};
