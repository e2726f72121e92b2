/*
 * Tests drive the main window's setup page with simulated clicks and keys, then check the page
 * shown, the heading, the grids, the dataset states and what the tree database file holds. Each
 * test starts from SetUp, which adds a setup entry whose TAB_INDEX names no page, saves and
 * reopens the tree database, and switches to the setup page. The navigation and edit buttons act
 * on the list of the entry selected in the setup tree. Edits reach the file only after
 * SaveAndOpenTreeDatabase or when the window closes, which the tests confirm by reading the file
 * directly. Errors are checked through program.dialogs or, in the last test, through real error
 * boxes.
 */
#include "RecordPagesFixture.h"

#include "TreeClicks.h"
#include "support/RealErrorBoxes.h"

#include "explorer/window/SetupPage.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/ImageList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using testsupport::Reader;

namespace {

/// The records fixture (its contact 2101 lives in country 901) and one more setup entry, 20 "Odd", whose
/// TAB_INDEX 12 names no page. The shipped entries: 1 "Movie Lists" (TAB_INDEX 0) with 2 "Media Types" (1)
/// to 9 "Video Resolutions" (8); 10 "Contact Lists" (0) with 11 "Countries" (9).
class SetupPageTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that data, Form1 and the database exist before the extra
        // row is written.
        RecordPagesFixture::SetUp();
        // The row is written straight into the file, so only the save-and-reopen below makes the
        // setup tree show entry 20.
        Reader(data.treePath())
            .exec(QStringLiteral("insert into PROGRAM_PARAMS values (20, -1, 'Odd', 'no list', 0, 'ODD LABEL', 12)"));
        Form1->SaveAndOpenTreeDatabase();
        setup = Form1->setupPage;
        // The setup page sits on DCPage3 of the outer page control; if the click does not reach
        // it, the ASSERT stops the test before anything uses that page.
        QTest::mouseClick(Form1->aLbButton30, Qt::LeftButton);
        ASSERT_EQ(Form1->PageControl1->activePage(), Form1->DCPage3);
    }

    /// A click on a setup entry, as on a node of the category tree.
    void clickEntry(const QString& path)
    {
        // clickNode acts on the fixture's tree member, so the member is pointed at the setup tree
        // for one click and then restored. This keeps later clickNode calls aimed at the category
        // tree.
        widgets::DBTreeView* categories = tree;
        tree = setup->JvDBTreeView3;
        clickNode(path);
        tree = categories;
    }
    static void press(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets queued reactions to the click run before the caller checks any state.
        QCoreApplication::processEvents();
    }
    /// Types into a cell of the grid's current row and leaves the cell, as a user would.
    static void typeIntoCell(widgets::DBGrid* grid, int column, const QString& text)
    {
        grid->setFocus();
        // Keeps the current row and moves only to the requested column.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        // The first key goes to the grid itself and opens the cell's editor. The remaining keys
        // and Return go to whichever widget then has focus, which is that editor.
        QTest::keyClick(grid, text.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Object name of the pcParams page shown. An entry with TAB_INDEX n shows "ts" followed by n,
    // so Media Types (1) gives "ts1" and Countries (9) gives "ts9".
    QString pageShown() const { return Form1->pcParams->activePage()->objectName(); }
    QString heading() const { return Form1->lParamName->text(); }
    QList<QPushButton*> buttons() const
    {
        // The order matches the captions checked in the first test: 16 First, 17 Prior, 18 Next,
        // 19 Last, 20 Ins, 21 Edit, 22 Save, 23 Cancel, 24 Refr.
        return {setup->aLbButton16, setup->aLbButton17, setup->aLbButton18, setup->aLbButton19, setup->aLbButton20,
                setup->aLbButton21, setup->aLbButton22, setup->aLbButton23, setup->aLbButton24};
    }
    // Reads the file directly rather than through the datasets, so it sees only what has been
    // committed. It joins the first column of each row with commas and returns an empty string
    // when there are no rows; two rows, Atlantis and Lemuria, give "Atlantis,Lemuria".
    static QString stored(const testsupport::TempData& data, const QString& sql)
    {
        QStringList values;
        for (const auto& row : Reader(data.treePath()).rows(sql))
            values << row.at(0).toString();
        return values.join(QLatin1Char(','));
    }

    SetupPage* setup = nullptr;
};

// Each column becomes its title, a space and its width, for example "Media 44".
QStringList headers(widgets::DBGrid* grid)
{
    QStringList titles;
    for (const widgets::DBGrid::Column& c : grid->columns())
        titles << c.title + QLatin1Char(' ') + QString::number(c.width);
    return titles;
}

} // namespace

TEST_F(SetupPageTest, TheTreeTheListsAndTheButtonsAsTheWindowStarts)
{
    EXPECT_EQ(pageShown(), QStringLiteral("ts0"));
    EXPECT_EQ(heading(), QStringLiteral("SETUP PROGRAM PARAMS"));
    widgets::DBTreeView* entries = setup->JvDBTreeView3;
    // The three top-level entries are 1, 10 and 20; the other entries sit under 1 or 10.
    ASSERT_EQ(entries->topLevelItemCount(), 3);
    EXPECT_EQ(entries->topLevelItem(0)->text(0), QStringLiteral("Movie Lists"));
    EXPECT_EQ(setup->ilParamTree->count(), 4);
    EXPECT_EQ(entries->size(), QSize(224, 441));

    struct Case
    {
        widgets::DBGrid* grid;
        const char* page;
        db::DataSource* source;
        QStringList columns;
    };
    // Each grid must sit on the page named by its entry's TAB_INDEX, be bound to its list's data
    // source, show the given column titles and widths, and have at least one row.
    const Case cases[] = {
        {setup->DBGrid3, "ts1", dmMain->dsMediaTypes, {"Media 44", "Description 263"}},
        {setup->DBGrid4, "ts2", dmMain->dsMovieCategories, {"ID 45", "Description 264"}},
        {setup->DBGrid8, "ts3", dmMain->dsVideoFormat, {"ID 45", "Description 263"}},
        {setup->DBGrid9, "ts4", dmMain->dsCodecs, {"ID 47", "Description 263"}},
        {setup->DBGrid10, "ts5", dmMain->dsFrameRates, {"ID 50", "Frame rate 257"}},
        {setup->DBGrid7, "ts6", dmMain->dsMovieRating, {"ID 56", "Description 252"}},
        {setup->DBGrid6, "ts7", dmMain->dsAudioFormat, {"ID 51", "Description 257"}},
        {setup->DBGrid5, "ts8", dmMain->dsVideoResolution, {"ID 53", "Description 256"}},
        {setup->DBGrid11, "ts9", dmMain->dsCountriesParam, {"ID 36", "Name 256"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.grid->parentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(c.grid->dataSource(), c.source);
        EXPECT_EQ(headers(c.grid), c.columns);
        EXPECT_GT(c.grid->rowCount(), 0);
    }

    QStringList captions;
    for (QPushButton* button : buttons())
        captions << button->text();
    EXPECT_EQ(captions, QStringList({"First", "Prior", "Next", "Last", "Ins", "Edit", "Save", "Cancel", "Refr"}));
}

TEST_F(SetupPageTest, AClickShowsTheEntrysPageAndHeadingAndTheButtonsFollowTheEntry)
{
    clickEntry(QStringLiteral("1 2"));
    EXPECT_EQ(pageShown(), QStringLiteral("ts1"));
    EXPECT_EQ(heading(), QStringLiteral("MEDIA TYPES"));

    // TAB_INDEX 12: the page stays, the heading changes, the buttons do nothing.
    clickEntry(QStringLiteral("20"));
    EXPECT_EQ(pageShown(), QStringLiteral("ts1"));
    EXPECT_EQ(heading(), QStringLiteral("ODD LABEL"));
    // Ins, Save and Last are pressed while the entry with no page is selected. The media types
    // dataset staying in Browse on its first row, ID 1, shows the buttons did not act on the list
    // shown just before.
    for (QPushButton* button : {setup->aLbButton20, setup->aLbButton22, setup->aLbButton19})
        press(button);
    EXPECT_EQ(dmMain->ftbMediaTypes->state(), db::DataSetState::Browse);
    EXPECT_EQ(field(dmMain->ftbMediaTypes, "ID_MEDIA"), QStringLiteral("1"));

    // TAB_INDEX 0: the empty page and its heading; the buttons do nothing either.
    clickEntry(QStringLiteral("1"));
    EXPECT_EQ(pageShown(), QStringLiteral("ts0"));
    EXPECT_EQ(heading(), QStringLiteral("MOVIE PARAMS"));
    // All nine buttons, Save included, are pressed here, yet no dialog appears, unlike a Save on a
    // real list in the test below.
    for (QPushButton* button : buttons())
        press(button);
    EXPECT_EQ(dmMain->ftbMediaTypes->state(), db::DataSetState::Browse);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(SetupPageTest, TheMovesActOnTheListOfTheEntryAndTheGridFollows)
{
    clickEntry(QStringLiteral("1 2"));
    struct Step
    {
        QPushButton* button;
        const char* id;
    };
    // The shipped types 1 to 9, then the fixture's 903.
    const Step steps[] = {
        {setup->aLbButton19, "903"}, {setup->aLbButton17, "9"}, {setup->aLbButton16, "1"}, {setup->aLbButton18, "2"}};
    for (const Step& s : steps) {
        press(s.button);
        EXPECT_EQ(field(dmMain->ftbMediaTypes, "ID_MEDIA"), QLatin1String(s.id)) << s.button->text().toStdString();
        EXPECT_EQ(setup->DBGrid3->cellText(setup->DBGrid3->currentIndex().row(), 0), QLatin1String(s.id));
    }
}

TEST_F(SetupPageTest, InsThenCancelLeavesTheList)
{
    clickEntry(QStringLiteral("1 3"));
    // Ins appends a row, so with N rows the count becomes N+1 and the current row index becomes N
    // (zero-based). Cancel must remove that row again.
    const int rows = setup->DBGrid4->rowCount();
    const QString before = stored(data, QStringLiteral("select ID_CATEGORY from MOVIE_CATEGORIES order by 1"));
    press(setup->aLbButton20);
    EXPECT_EQ(dmMain->ftbMovieCategories->state(), db::DataSetState::Insert);
    EXPECT_EQ(setup->DBGrid4->rowCount(), rows + 1);
    EXPECT_EQ(setup->DBGrid4->currentIndex().row(), rows);
    press(setup->aLbButton23);
    EXPECT_EQ(dmMain->ftbMovieCategories->state(), db::DataSetState::Browse);
    EXPECT_EQ(setup->DBGrid4->rowCount(), rows);

    // The reopen commits, so an unchanged ID list shows the cancelled row never reached the file.
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(stored(data, QStringLiteral("select ID_CATEGORY from MOVIE_CATEGORIES order by 1")), before);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(SetupPageTest, SaveWithNothingEditedShowsTheDataLayersRefusal)
{
    clickEntry(QStringLiteral("1 4"));
    // Save is pressed with no Edit or Ins first, so the dataset is in Browse. Exactly one error
    // dialog is expected, and only the ending of its text is checked.
    press(setup->aLbButton22);
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors().at(0).endsWith(QStringLiteral("Dataset not in edit or insert mode")))
        << program.dialogs.errors().at(0).toStdString();
}

TEST_F(SetupPageTest, EditSaveAndRefreshKeepTheChangeUntilTheCommitStoresIt)
{
    clickEntry(QStringLiteral("1 7"));
    // Edit puts the rating list into Edit, the typed description is saved with Save, and Refr
    // re-reads the list. The grid keeps "Renamed" while the file still holds the old text until
    // the reopen commits it.
    press(setup->aLbButton21);
    EXPECT_EQ(dmMain->ftbMovieRating->state(), db::DataSetState::Edit);
    typeIntoCell(setup->DBGrid7, 1, QStringLiteral("Renamed"));
    press(setup->aLbButton22);
    press(setup->aLbButton24);
    EXPECT_EQ(dmMain->ftbMovieRating->state(), db::DataSetState::Browse);
    EXPECT_EQ(setup->DBGrid7->cellText(0, 1), QStringLiteral("Renamed"));
    const QString id = setup->DBGrid7->cellText(0, 0);
    const QString sql = QStringLiteral("select DESCRIPTION from MOVIE_RATING where ID_MOVIE_RATING = ") + id;
    EXPECT_NE(stored(data, sql), QStringLiteral("Renamed"));

    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(stored(data, sql), QStringLiteral("Renamed"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(SetupPageTest, CountriesWithOneIdentifierAreBothSavedAndOfferedAfterTheNextCommit)
{
    // Both inserts use ID 990. Neither Save raises a dialog, and the file holds neither row until
    // the next commit.
    clickEntry(QStringLiteral("10 11"));
    EXPECT_EQ(pageShown(), QStringLiteral("ts9"));
    for (const char* name : {"Atlantis", "Lemuria"}) {
        press(setup->aLbButton20);
        typeIntoCell(setup->DBGrid11, 0, QStringLiteral("990"));
        typeIntoCell(setup->DBGrid11, 1, QLatin1String(name));
        press(setup->aLbButton22);
    }
    EXPECT_TRUE(program.dialogs.shown().empty());
    EXPECT_EQ(dmMain->ftbCountriesParam->state(), db::DataSetState::Browse);
    const QString sql = QStringLiteral("select CNAME from COUNTRYES where COUNTRYID = 990 order by CNAME");
    EXPECT_EQ(stored(data, sql), QString());

    // The contact page's country box reads the other dataset on the table: not yet.
    widgets::DBLookupComboBox* box = pages->lcContactCOUNTRYID;
    // The contact page's country lookup does not list the new name before the commit; after the
    // reopen it lists both.
    EXPECT_EQ(box->findText(QStringLiteral("Atlantis")), -1);

    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(stored(data, sql), QStringLiteral("Atlantis,Lemuria"));
    EXPECT_GE(box->findText(QStringLiteral("Atlantis")), 0);
    EXPECT_GE(box->findText(QStringLiteral("Lemuria")), 0);

    // The reopened entries stand on their first row, TAB_INDEX 0: its empty page shows, and the buttons act on no
    // list.
    QCoreApplication::processEvents();
    EXPECT_EQ(pageShown(), QStringLiteral("ts0"));
    // After the reopen the setup tree stands on its first entry (TAB_INDEX 0), so Ins leaves the
    // countries dataset in Browse.
    press(setup->aLbButton20);
    EXPECT_EQ(dmMain->ftbCountriesParam->state(), db::DataSetState::Browse);
}

TEST_F(SetupPageTest, AListRowTypedWithoutEnterIsStoredWhenTheWindowCloses)
{
    clickEntry(QStringLiteral("1 3"));
    press(setup->aLbButton20); // "Ins"
    typeIntoCell(setup->DBGrid4, 0, QStringLiteral("991"));
    // The description is left in its open cell.
    setup->DBGrid4->setCurrentIndex(setup->DBGrid4->model()->index(setup->DBGrid4->currentIndex().row(), 1));
    QTest::keyClick(setup->DBGrid4, 'T');
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yped"));
    ASSERT_TRUE(setup->DBGrid4->isAncestorOf(QApplication::focusWidget()));

    // The description was never confirmed with Return, yet closing the window stores it without
    // any dialog.
    Form1->close();
    EXPECT_TRUE(program.dialogs.shown().empty());
    EXPECT_EQ(stored(data, QStringLiteral("select DESCRIPTION from MOVIE_CATEGORIES where ID_CATEGORY = 991")),
              QStringLiteral("Typed"));
}

// The keyboard moves the entry as a click would: the page and heading follow, and the row the buttons insert is
// typed into the list shown. The tree rebuilt by commit-and-reopen stands on its first entry, and so does the page.
TEST_F(SetupPageTest, ThePageAndHeadingFollowTheEntryTheKeyboardOrTheRebuiltTreeSelects)
{
    clickEntry(QStringLiteral("1 2"));
    ASSERT_EQ(heading(), QStringLiteral("MEDIA TYPES"));
    const QString mediaTypes = stored(data, QStringLiteral("select count(*) from MEDIA_TYPE"));
    // The Down key sent to the window moves the selection from entry 2 to entry 3, Movie
    // Categories, as a click would.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageShown(), QStringLiteral("ts2"));
    EXPECT_EQ(heading(), QStringLiteral("MOVIE CATEGORIES"));

    press(setup->aLbButton20); // "Ins", then the new row typed into the grid shown
    // The grid is taken from whatever page is now active, so the typing goes into the list the key
    // selected.
    auto* shown = Form1->pcParams->activePage()->findChild<widgets::DBGrid*>();
    ASSERT_NE(shown, nullptr);
    typeIntoCell(shown, 0, QStringLiteral("992"));
    typeIntoCell(shown, 1, QStringLiteral("Keyed"));
    press(setup->aLbButton22); // "Save"
    Form1->SaveAndOpenTreeDatabase();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(data, QStringLiteral("select DESCRIPTION from MOVIE_CATEGORIES where ID_CATEGORY = 992")),
              QStringLiteral("Keyed"));
    // An unchanged media type count shows the insert went to categories. No null descriptions
    // shows the second cell was stored.
    EXPECT_EQ(stored(data, QStringLiteral("select count(*) from MEDIA_TYPE")), mediaTypes);
    EXPECT_EQ(stored(data, QStringLiteral("select count(*) from MOVIE_CATEGORIES where DESCRIPTION is null")),
              QStringLiteral("0"));

    EXPECT_EQ(treeclicks::selectedId(setup->JvDBTreeView3), QStringLiteral("1"));
    EXPECT_EQ(pageShown(), QStringLiteral("ts0"));
    EXPECT_EQ(heading(), QStringLiteral("MOVIE PARAMS"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

// An identifier that a list refuses, met by each way of leaving its cell: one real error box, which a click on its
// OK button closes, and the entry, the page, the row, the text and the focus stay.
TEST_F(SetupPageTest, ARefusedIdentifierShowsOneErrorBoxWhichTheMouseClosesAndTheListStays)
{
    testsupport::RealErrorBoxes boxes;
    widgets::DBGrid* grid = setup->DBGrid4;
    // The click is aimed at the cell's centre, mapped from viewport to window coordinates and sent
    // to the window, so it passes through the window's own hit testing rather than calling
    // setCurrentIndex.
    const auto clickCell = [grid](int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(Form1, cell.center()));
        QCoreApplication::processEvents();
    };
    const std::function<void()> entry = [this] { clickEntry(QStringLiteral("1 2")); };
    const std::function<void()> save = [this] { press(setup->aLbButton22); };
    const std::function<void()> ins = [this] { press(setup->aLbButton20); };
    const std::function<void()> enter = [] {
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // Row 0 is never the appended row, because the first test requires every list to have at least
    // one row.
    const std::function<void()> anotherRow = [&clickCell] { clickCell(0, 1); };
    // Clicks the outer button aLbButton28 through the window, which tries to leave the setup page.
    const std::function<void()> databasePage = [] {
        QPushButton* button = Form1->aLbButton28;
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, button->mapTo(Form1, button->rect().center()));
        QCoreApplication::processEvents();
    };
    // Each pair holds a reference to one of the functions above, which outlive the loop.
    const std::pair<const char*, const std::function<void()>&> ways[] = {
        {"entry", entry}, {"Save", save}, {"Ins", ins}, {"Enter", enter}, {"row", anotherRow}, {"page", databasePage},
    };
    // Each pass reselects categories, appends a row and types "xyz" into its integer ID cell, then
    // leaves that cell in a different way.
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        clickEntry(QStringLiteral("1 3"));
        press(setup->aLbButton20); // "Ins": a row appended
        clickCell(grid->currentIndex().row(), 0);
        typeKeys(QStringLiteral("xyz"));
        // QPointer becomes null if the editor is destroyed, so the checks below fail rather than
        // touch a deleted widget.
        QPointer<QWidget> typedInto = QApplication::focusWidget();
        ASSERT_TRUE(typedInto && grid->isAncestorOf(typedInto));
        const QString page = pageShown();
        // Clears the list so that only boxes raised by this pass's way of leaving are counted.
        boxes.shown.clear();

        leave();
        // Joining with " | " makes a second box show up in the compared text, so the check
        // requires exactly one box with this message.
        EXPECT_EQ(boxes.shown.join(QLatin1String(" | ")).toStdString(), "'xyz' is not a valid integer value");
        // Anything left in boxes.unanswered fails this check and is printed joined with '|'.
        EXPECT_TRUE(boxes.unanswered.isEmpty()) << boxes.unanswered.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Form1->PageControl1->activePage(), Form1->DCPage3);
        EXPECT_EQ(pageShown(), page);
        EXPECT_EQ(heading(), QStringLiteral("MOVIE CATEGORIES"));
        EXPECT_EQ(grid->dataSet()->state(), db::DataSetState::Insert);
        ASSERT_TRUE(typedInto);
        EXPECT_EQ(QApplication::focusWidget(), typedInto.data());
        EXPECT_EQ(qobject_cast<QLineEdit*>(typedInto.data())->text(), QStringLiteral("xyz"));

        // Cancelling the rejected insert and clearing unanswered lets the next pass start from the
        // same state.
        grid->dataSet()->cancel();
        boxes.unanswered.clear();
    }
}
