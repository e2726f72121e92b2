/*
 * Tests a data-bound grid: rows and the data set's current record follow each other, in-place
 * edits are posted or refused with a dialog, rows are read in as the grid scrolls, and dates and
 * older byte-counted text show in cells. BoundGrid fills TREEFILES with numbered files through a
 * separate reader. It then builds a two-column grid on the fixture window and drives it with
 * simulated clicks and keys. Many checks call processEvents first, because a cell commits only
 * after its key has been handled. Refusals are read from the fixture's dialog recorder, not caught
 * as exceptions.
 */
#include "TreeTables.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/DBGrid.h"
#include "support/LocaleDates.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// Helpers shared by the grid tests. Each test builds its own grid as a child of the fixture
// window, which owns it through the Qt parent.
class BoundGrid : public TreeTables
{
protected:
    /// Files 1..count named f0001, f0002, ... with sizes 10 times their number, in one folder.
    void addFiles(int count)
    {
        // Ten selects, one per digit 0 to 9, joined with union all into the CTE d, so a cross join
        // of four copies of d spells every four-digit number.
        QStringList digits;
        for (int d = 0; d <= 9; ++d)
            digits << QStringLiteral("select %1 x from rdb$database").arg(d);
        // i = a*1000 + b*100 + c*10 + e + 1 runs from 1 to 10000 and is cut to count. Row i gets
        // TREEID 1000 + i, parent 213, name f plus i padded to four digits, and size 10 * i; for
        // example i = 12 gives TREEID 1012, f0012, size 120.
        testsupport::Reader(data.treePath())
            .exec(QStringLiteral("insert into TREEFILES (TREEID, TREEPID, FILENAME, FILESIZE) "
                                 "with d as (%1) select 1000 + i, 213, 'f' || lpad(i, 4, '0'), 10 * i from "
                                 "(select a.x * 1000 + b.x * 100 + c.x * 10 + e.x + 1 i from d a, d b, d c, d e) "
                                 "where i <= %2")
                      .arg(digits.join(QStringLiteral(" union all ")))
                      .arg(count));
    }

    db::Table& files() { return table(QStringLiteral("TREEFILES")); }

    // The grid is 500 x 300. FILENAME is titled by its field name, and FILESIZE is titled Size and
    // made 80 pixels wide. The window is shown and the grid focused so that later key clicks reach
    // the grid.
    widgets::DBGrid* makeGrid(db::Table& t)
    {
        auto* g = new widgets::DBGrid(&window);
        g->setGeometry(0, 0, 500, 300);
        g->addColumn(QStringLiteral("FILENAME"));
        g->addColumn(QStringLiteral("FILESIZE"), QStringLiteral("Size"), 80);
        g->setDataSource(source(t));
        showWindow();
        g->setFocus();
        return g;
    }

    // Reads where the data set stands, separately from the grid's own current index, so each test
    // can check that the two agree.
    QString currentName(db::Table& t) { return t.fieldByName(QStringLiteral("FILENAME"))->asString(); }

    void clickRow(widgets::DBGrid* g, int row, int column = 0)
    {
        // The click goes to the viewport at the cell's centre, because visualRect gives viewport
        // coordinates.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
    }

    /// A grid over two files with "big", which the size field refuses, typed into the first row's size cell.
    struct RefusedCell
    {
        db::Table& table;
        widgets::DBGrid* grid;
        // The focus widget after typing, cast to QLineEdit. It is null if the focused widget is
        // not a line edit.
        QLineEdit* editor;
    };
    // Two files give row 0 a row below it. Column 1 is FILESIZE, whose stored value of 10 on row 0
    // the refusal tests expect to survive.
    RefusedCell refusedSizeTyped()
    {
        addFiles(2);
        db::Table& t = files();
        widgets::DBGrid* g = makeGrid(t);
        clickRow(g, 0, 1);
        typeIntoCell(g, QStringLiteral("big"));
        return {t, g, qobject_cast<QLineEdit*>(QApplication::focusWidget())};
    }

    /// Types into the current cell: the first key opens the cell's editor, the others go to it.
    void typeIntoCell(widgets::DBGrid* g, const QString& text)
    {
        // The first key goes to the grid, which opens the editor with it; toLatin1 limits that
        // first character to Latin-1. The remaining keys go to whatever has focus afterwards, the
        // editor.
        QTest::keyClick(g, text.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
};

} // namespace

TEST_F(BoundGrid, ShowsTheListedColumnsWithTheirTitlesAndTheRowsValues)
{
    addFiles(3);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    // Column 0 was added without a title, so its header shows the field name.
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("FILENAME"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(g->columnWidth(1), 80);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cellText(1, 0), QStringLiteral("f0002"));
    // Row 2 is file 3, whose size is 10 x 3 = 30.
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("30"));
    EXPECT_EQ(g->currentIndex().row(), 0);
    // Showing and reading the rows leaves the data set in Browse.
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
}

TEST_F(BoundGrid, MovingTheRowMovesTheDataSetAndMovingTheDataSetMovesTheRow)
{
    addFiles(5);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    // Row 3 is the fourth file, f0004. The Up key then moves both the grid and the record to
    // f0003.
    clickRow(g, 3);
    EXPECT_EQ(currentName(t), QStringLiteral("f0004"));
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(currentName(t), QStringLiteral("f0003"));

    // Moves made on the data set itself are followed by the grid's current row.
    t.last();
    EXPECT_EQ(g->currentIndex().row(), 4);
    t.first();
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
}

TEST_F(BoundGrid, ACellEditedInPlaceIsPostedWhenTheRowIsLeft)
{
    addFiles(3);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    clickRow(g, 1, 0);
    // Typing alone puts the record in Edit, before anything is committed.
    typeIntoCell(g, QStringLiteral("renamed"));
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell commits after its key has been handled
    // After Return the field holds the new text, but nothing has been stored yet.
    EXPECT_EQ(currentName(t), QStringLiteral("renamed"));
    EXPECT_EQ(g->cellText(1, 0), QStringLiteral("renamed"));

    // Leaving the row posts the edit. The table returns to Browse, and TREEID 1002 (row 1, f0002)
    // holds the new name without any dialog.
    clickRow(g, 2);
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    EXPECT_EQ(currentName(t), QStringLiteral("f0003"));
    EXPECT_EQ(stored(QStringLiteral("select FILENAME from TREEFILES where TREEID = 1002")), QStringLiteral("renamed"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BoundGrid, ACellValueTheFieldRefusesKeepsTheCellOpenAndTheRowInEditState)
{
    const RefusedCell cell = refusedSizeTyped();
    db::Table& t = cell.table;
    QLineEdit* editor = cell.editor;
    ASSERT_NE(editor, nullptr);
    // Return tries to commit "big" to the integer field.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("'big' is not a valid integer value")}));
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("big"));
    // The field keeps its stored 10, and the editor stays open with the typed text.
    EXPECT_EQ(t.fieldByName(QStringLiteral("FILESIZE"))->asString(), QStringLiteral("10"));
}

TEST_F(BoundGrid, ALargeDataSetIsReadAsTheGridScrolls)
{
    addFiles(3000);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    // With 3000 rows, fewer than 1000 are buffered when the table opens, and the grid has exactly
    // the buffered rows.
    EXPECT_LT(t.bufferedCount(), 1000);
    EXPECT_EQ(g->rowCount(), t.bufferedCount());

    // Each jump to the bottom lets the grid fetch more rows during processEvents. The cap of 100
    // steps makes a grid that never fetches fail the assert instead of looping forever.
    for (int step = 0; step < 100 && g->rowCount() < 3000; ++step) {
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(g->rowCount(), 3000);
    EXPECT_EQ(g->cellText(2999, 0), QStringLiteral("f3000"));
    // Scrolling leaves the current record on the first file.
    EXPECT_EQ(currentName(t), QStringLiteral("f0001"));
}

TEST_F(BoundGrid, LeavingANewRowThatHoldsNothingLandsOnTheRowClicked)
{
    addFiles(4);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    clickRow(g, 1);
    // Inserting while on row 1 adds an empty row there, which pushes f0002 to f0004 down to rows 2
    // to 4.
    t.insert();
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->currentIndex().row(), 1);

    clickRow(g, 3); // f0003, below the new row
    // Leaving the new row while it is still empty drops it instead of posting, and the record
    // lands on f0003.
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    EXPECT_EQ(currentName(t), QStringLiteral("f0003"));
    QCoreApplication::processEvents();
    // Once events have run the empty row is gone, so f0003 moves from row 3 back to row 2, where
    // the grid now stands.
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(g->cellText(2, 0), QStringLiteral("f0003"));
}

TEST_F(BoundGrid, DateCellsShowAndReadTheWholeYearInEveryLocale)
{
    // One movie a year, dated 5 March of that year.
    const auto& years = testsupport::kDateYears;
    // One movie per entry in kDateYears, TREEID 900 + row, under parent 181.
    testsupport::Reader writer(data.treePath());
    for (int row = 0; row < int(std::size(years)); ++row)
        writer.exec(
            QStringLiteral("insert into TREEMOVIES (TREEID, TREEPID, TITLE, DATE_SAVED) values (%1, 181, 'm%1', "
                           "'%2-03-05')")
                .arg(900 + row)
                .arg(years[row]));
    db::Table& movies = table(QStringLiteral("TREEMOVIES"), QStringLiteral("TREEID"));
    auto* g = new widgets::DBGrid(&window);
    g->setGeometry(0, 0, 500, 300);
    g->addColumn(QStringLiteral("TITLE"));
    g->addColumn(QStringLiteral("DATE_SAVED"));
    g->setDataSource(source(movies));
    showWindow();
    g->setFocus();
    // commitRetaining makes the posted values visible to the separate reader. The date is read
    // back as text and compared with year-03-05.
    const auto storedDate = [&](int treeId) {
        transaction.commitRetaining();
        return testsupport::Reader(data.treePath())
            .value(
                QStringLiteral("select cast(DATE_SAVED as varchar(10)) from TREEMOVIES where TREEID = %1").arg(treeId));
    };

    for (const auto& l : testsupport::kLocaleDates) {
        // The locale changes for this pass only. Cells are read again under it without rebinding
        // the grid.
        testsupport::LocaleScope scope(l.locale);
        for (int row = 0; row < int(std::size(years)); ++row) {
            SCOPED_TRACE(std::string(l.locale) + " " + std::to_string(years[row]));
            EXPECT_EQ(g->cellText(row, 1), testsupport::withYear(l.form, years[row]));
        }
        // A date typed into a cell in the locale's short form, with the whole year, is stored with it.
        for (int row = 0; row < int(std::size(years)); ++row) {
            const QString typed = testsupport::withYear(l.typedShort, years[row]);
            SCOPED_TRACE(std::string(l.locale) + " " + typed.toStdString());
            clickRow(g, row, 1);
            // F2 opens the editor on the displayed text; selectAll makes the typed date replace
            // that text.
            QTest::keyClick(g, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), testsupport::withYear(l.form, years[row]));
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Posting writes the edit, so storedDate checks that the short form typed in the cell
            // round-trips to the same date.
            movies.post();
            EXPECT_EQ(storedDate(900 + row), QStringLiteral("%1-03-05").arg(years[row]));
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BoundGrid, AnOlderTextLongerInUtf8ThanItsColumnIsShownWholeInItsCellAndKeptUnlessChanged)
{
    // "Crème brûl" in code page 1252 fills a column of 10 bytes; written as UTF-8 it would take 12.
    {
        testsupport::Reader writer(data.treePath());
        // A column without a character set holds raw bytes; the ten-byte literal below fills it
        // exactly.
        writer.exec(QStringLiteral("create table OLDNAMES (ID integer, NAME varchar(10) character set none)"));
        writer.exec(QStringLiteral("insert into OLDNAMES values (1, x'4372E86D65206272FB6C')"));
    }
    const QString whole = QString::fromUtf8("Cr\xc3\xa8me br\xc3\xbbl");
    db::Table& names = table(QStringLiteral("OLDNAMES"));
    auto* g = new widgets::DBGrid(&window);
    g->setGeometry(0, 0, 500, 300);
    g->addColumn(QStringLiteral("NAME"));
    g->setDataSource(source(names));
    showWindow();
    g->setFocus();

    // The cell opened: the whole text, to which nothing is added; left as it is, its bytes stay.
    clickRow(g, 0);
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor shows the whole text, although its UTF-8 form is longer than the column.
    EXPECT_EQ(editor->text(), whole);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, 'x');
    // The typed x is refused because the text already uses up the column.
    EXPECT_EQ(editor->text(), whole);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Posts only if the grid left the record in Edit. Either way the column must keep its original
    // ten bytes.
    if (names.state() != db::DataSetState::Browse)
        names.post();
    EXPECT_EQ(stored(QStringLiteral("select octet_length(NAME) from OLDNAMES")), QStringLiteral("10"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BoundGrid, ACellValueTheFieldRefusesWhenQtCommitsTheCellIsShownAndRaisesNothingIntoQt)
{
    const RefusedCell cell = refusedSizeTyped();
    ASSERT_NE(cell.editor, nullptr);

    // As Qt's commitData() does when the view moves on.
    widgets::DBGrid* g = cell.grid;
    // Calls the delegate directly, as Qt does when it commits. The refusal must appear as a dialog
    // and must not throw, because an exception would pass through Qt's own code.
    EXPECT_NO_THROW(g->itemDelegate()->setModelData(cell.editor, g->model(), g->currentIndex()));
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("'big' is not a valid integer value")}));
    EXPECT_EQ(cell.table.fieldByName(QStringLiteral("FILESIZE"))->asString(), QStringLiteral("10"));
}

TEST_F(BoundGrid, AMoveTheDataSetRefusesIsShownAndTheGridStaysOnTheDataSetsRow)
{
    addFiles(3);
    db::Table& t = files();
    widgets::DBGrid* g = makeGrid(t);
    // Every post throws, so the edited row can never be left.
    t.beforePost = [](db::DataSet&) { throw std::runtime_error("The record cannot be posted."); };
    clickRow(g, 0, 0);
    t.edit();
    t.fieldByName(QStringLiteral("FILENAME"))->setAsString(QStringLiteral("changed"));
    auto selectedRows = [g] {
        QList<int> rows;
        for (const QModelIndex& index : g->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };

    // A click on another row, and a move as Qt's own key handling makes it.
    clickRow(g, 2, 0);
    QCoreApplication::processEvents();
    // The click's move is refused: the data set, the grid and the selection all stay on row 0.
    EXPECT_EQ(t.currentIndex(), 0);
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(selectedRows(), QList<int>({0}));
    // A current-index change made through the selection model, as key handling does, must not
    // throw and must be undone as well.
    EXPECT_NO_THROW(g->selectionModel()->setCurrentIndex(g->model()->index(1, 0), QItemSelectionModel::NoUpdate));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(selectedRows(), QList<int>({0}));
    // Each of the two refused moves shows the error once.
    EXPECT_EQ(dialogs.errors(), QStringList(2, QStringLiteral("The record cannot be posted.")));
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
}

TEST_F(BoundGrid, ACellValueTheFieldRefusesKeepsTheCellOpenWhenAKeyMovesToAnotherRow)
{
    const RefusedCell cell = refusedSizeTyped();
    // Down would move to row 1. Committing "big" is refused first, so no move follows.
    QTest::keyClick(cell.editor, Qt::Key_Down);
    QCoreApplication::processEvents();

    // One box: the refusal is not met again by the move the key would have made.
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("'big' is not a valid integer value")}));
    EXPECT_EQ(cell.table.state(), db::DataSetState::Edit);
    EXPECT_EQ(cell.table.currentIndex(), 0);
    EXPECT_EQ(cell.grid->currentIndex().row(), 0);
    EXPECT_TRUE(cell.editor->isVisible());
    EXPECT_EQ(cell.editor->text(), QStringLiteral("big"));
}

TEST_F(BoundGrid, TypingIntoACellOfRowsThatCannotBeChangedIsRefusedOnceAndTheCellGoesOn)
{
    addFiles(2);
    // A read-only query over the two added files, ordered by TREEID.
    db::Query& rows =
        readOnlyRows(QStringLiteral("select FILENAME, FILESIZE from TREEFILES where TREEID > 1000 order by TREEID"));
    auto* g = new widgets::DBGrid(&window);
    g->setGeometry(0, 0, 500, 300);
    g->addColumn(QStringLiteral("FILENAME"));
    g->setDataSource(source(rows));
    showWindow();
    g->setFocus();
    clickRow(g, 0);

    QTest::keyClick(g, Qt::Key_X); // opens the cell's editor, which takes the key
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    // The spies count what the second key, Y, does to the editor.
    QSignalSpy changed(cell, &QLineEdit::textChanged);
    QSignalSpy moved(cell, &QLineEdit::cursorPositionChanged);
    QTest::keyClick(cell, Qt::Key_Y);

    // Each key is refused by the rows, once; the cell's editor goes on as after any key.
    EXPECT_EQ(dialogs.errors(), QStringList(2, QStringLiteral("Cannot modify a read-only dataset")));
    EXPECT_EQ(rows.state(), db::DataSetState::Browse);
    // Both keys reach the editor's text even though the rows refuse them. Y changes the text once
    // and moves the cursor once, as any key would.
    EXPECT_EQ(cell->text(), QStringLiteral("xy"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(moved.count(), 1);
}
