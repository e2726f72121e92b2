/*
 * Tests the record pages of each category through the started program: the records shown in grids
 * and controls, lookups, values that are refused when a record is posted, length limits that count
 * characters as the database does, pictures, and how a grid's open cell is posted. Each test
 * starts from the fixture's rows. It acts through clicks and keys, then checks the program's
 * state, its dialogs and, through a separate Reader, what reached the database file. The local
 * helpers read a control's text, a grid's titles and a date's shown form, and send clicks through
 * the window. The two parametrised suites run one scenario over a table of posting paths and a
 * table of category grids.
 */
#include "RecordPagesFixture.h"
#include "support/RealErrorBoxes.h"
#include "support/TypedCharacters.h"

#include "platform/db/DateText.h"
#include "platform/db/TextLength.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBMemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

#include <functional>

#include <utility>
#include <vector>

using testsupport::Reader;
using testsupport::typeCharacters;

namespace {

using RecordPagesTest = RecordPagesFixture;

/// The text a data-aware control shows.
QString shownText(QWidget* control)
{
    // The control kinds are tried in turn. A DBDateEdit's text comes from its inner editor. Any
    // other kind records a non-fatal failure and returns an empty string, so the test goes on.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    if (auto* date = qobject_cast<widgets::DBDateEdit*>(control))
        return date->editor()->text();
    ADD_FAILURE() << "no text control: " << control->objectName().toStdString();
    return QString();
}

// Reads the horizontal header text of every model column, in column order.
QStringList headers(widgets::DBGrid* grid)
{
    QStringList titles;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        titles << grid->model()->headerData(i, Qt::Horizontal).toString();
    return titles;
}

QString dateOf(int y, int m, int d)
{
    // Goes through db::dateText, so the expected text has the same form as the program's own date
    // text.
    return db::dateText(QDate(y, m, d));
}

} // namespace

// For each folder: the outer page that opens, the grid's titles, one cell of the first row, and
// the controls showing the current record, which is the folder's first one.
TEST_F(RecordPagesTest, EachPageShowsTheFoldersRecordsInItsGridAndTheCurrentRecordInItsControls)
{
    struct Case
    {
        const char* folder;
        QWidget* page;
        widgets::DBGrid* grid;
        QStringList titles;
        int column; // a cell of the first row, and its text
        QString cell;
        std::vector<std::pair<QWidget*, QString>> shown;
    };
    RecordPages* p = pages;
    // URL 3101 has a null URL, so DBEdit19 shows "". The movie's category lookup shows "" because
    // the row gives it no category. The files folder shows 21101, its first record.
    const Case cases[] = {
        {"1 2001",
         Form1->tsContacts,
         p->DBGrid21,
         {"First Name", "S Name", "Family", "GSM", "Home Phone", "Work Phone 1"},
         3,
         "0700",
         {{p->edContactFNAME, "Ann"},
          {p->edContactSNAME, "B"},
          {p->edContactFAMYLY, "Carter"},
          {p->edContactEMAIL1, "ann@example.org"},
          {p->edContactEMAIL2, "a2@example.org"},
          {p->edContactPERSURL, "ann.example.org"},
          {p->edContactICQNUM, "555"},
          {p->edContactGSM, "0700"},
          {p->edContactHOMEPHONE1, "h1"},
          {p->edContactHOMEPHONE2, "h2"},
          {p->edContactWORKPHONE1, "w1"},
          {p->edContactWORKPHONE2, "w2"},
          {p->lcContactCOUNTRYID, "Ruritania"},
          {p->edContactTOWN, "Zenda"},
          {p->edContactPOSTCODE, "12345"},
          {p->meContactSTREET, "1 Castle Road"}}},
        {"30 3001",
         Form1->tsUrls,
         p->DBGrid1,
         {"URL", "DESCRIPTION"},
         1,
         "no address",
         {{p->DBEdit19, ""}, {p->meUrlDESCRIPTION, "no address"}}},
        {"60 6001", Form1->tsTexts, p->DBGrid2, {"Title:"}, 0, "Memo", {{p->DBMemo1, "about it"}}},
        {"90 9001",
         Form1->tsBooks,
         p->RxDBGrid5,
         {"Book name:", "Author:"},
         1,
         "A1",
         {{p->edBookBNAME, "First"}, {p->edBookAUTOR, "A1"}, {p->meBookDESCRIPTION, "d1"}}},
        {"120 12001", Form1->tsNotes, p->RxDBGrid7, {"Description:"}, 0, "shopping", {{p->reNoteNOTES, "milk"}}},
        {"150 15001",
         Form1->tsPasswords,
         p->RxDBGrid3,
         {"URLS", "USERNAMES", "PASSWORDS"},
         2,
         "aoagolofccgg",
         {{p->DBEdit21, "mail.example.org"}, {p->DBEdit22, "ann"}, {p->DBMemo4, "mail"}}},
        {"180 18001",
         Form1->tsMovies,
         p->RxDBGrid6,
         {"TITLE", "DESCRIPTION", "RATING"},
         2,
         "902",
         {{p->edMovieTITLE, "Heat"},
          {p->edMovieTRANSLATEDTITLE, "Hitze"},
          {p->lcMovieMEDIA, "Wax cylinder"},
          {p->deMovieDATE_SAVED, dateOf(1996, 2, 3)},
          {p->edMovieDIRECTOR, "Mann"},
          {p->edMoviePRODUCER, "Art"},
          {p->lcMovieCATEGORY, ""},
          {p->edMovieYEARS, "1995"},
          {p->edMovieLENGTHMIN, "170"},
          {p->edMovieMOVIEURL, "heat.example.org"},
          {p->reMovieDESCRIPTION, "crime"},
          {p->reMovieCOMMNENT, "long"},
          {p->edMovieFILESIZE, "4096"},
          {p->edMovieSUBTITLES, "en"},
          {p->edMovieMEDIASCOUNT, "2"},
          {p->lcMovieRATING, "Nine-o-two"}}},
        {"210 21001",
         Form1->tsFiles,
         p->RxDBGrid1,
         {"FILENAME", "FILESIZE", "FILEDATE"},
         1,
         "100",
         {{p->edFileDESCRIPTION, "first"},
          {p->edFileFILENAME, "a.jpg"},
          {p->edFileFILESIZE, "100"},
          {p->edFileFILEDATE, "01.02.2003"}}},
    };
    for (const Case& c : cases) {
        // Labels every failure inside this iteration with the folder's node path.
        SCOPED_TRACE(c.folder);
        clickNode(QLatin1String(c.folder));
        EXPECT_EQ(Form1->pcCategories->activePage(), c.page);
        EXPECT_EQ(headers(c.grid), c.titles);
        EXPECT_EQ(c.grid->cellText(0, c.column), c.cell);
        for (const auto& [control, text] : c.shown)
            EXPECT_EQ(shownText(control), text) << control->objectName().toStdString();
    }
    // The files folder is the last case, so its grid is still shown and holds 21101, 21102 and
    // 21103.
    EXPECT_EQ(pages->RxDBGrid1->rowCount(), 3);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(RecordPagesTest, AFolderWithoutRecordsShowsNothingAndTypingStartsARecordThere)
{
    // Folder 3002 has no URL rows, so the grid is empty and both controls are blank.
    clickNode(QStringLiteral("30 3002"));
    EXPECT_EQ(pages->DBGrid1->rowCount(), 0);
    EXPECT_EQ(pages->DBEdit19->text(), QString());
    EXPECT_EQ(pages->meUrlDESCRIPTION->toPlainText(), QString());

    // Typing into the empty page starts a record. Its TREEPID is taken from the current folder,
    // 3002, and the grid shows it as its one row.
    typeInto(pages->DBEdit19, QStringLiteral("www.example.org"));
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(dmMain->ftbUrls, "TREEPID"), QStringLiteral("3002"));
    EXPECT_EQ(pages->DBGrid1->rowCount(), 1);
    EXPECT_EQ(pages->DBEdit19->text(), QStringLiteral("www.example.org"));
}

TEST_F(RecordPagesTest, ACountryPickedInTheLookupBoxIsStoredAsItsIdentifier)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    // Typed without replace into the lookup box, the text picks the list entry Freedonia, and the
    // contact goes into Edit.
    typeInto(pages->lcContactCOUNTRYID, QStringLiteral("Freedonia"), false);
    EXPECT_EQ(pages->lcContactCOUNTRYID->currentText(), QStringLiteral("Freedonia"));
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Edit);

    click(Form1->aRxSpeedButton22);
    // Saving stores the entry's identifier, 902 from COUNTRYES, and not its text. The box still
    // shows the name afterwards.
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select COUNTRYID from TREEPEOPLE where FNAME = 'Ann'")),
              QStringLiteral("902"));
    EXPECT_EQ(pages->lcContactCOUNTRYID->currentText(), QStringLiteral("Freedonia"));
}

TEST_F(RecordPagesTest, TheMovieListShowsTheRatingsNumberAndTheDetailsItsTextOrNothingForAnUnknownOne)
{
    // Both checks need the Details page, because the lookup box is shown only there.
    clickNode(QStringLiteral("180 18001"));
    showInnerPage(Form1->pcMovies, Form1->tsMovieDetails);
    EXPECT_EQ(pages->lcMovieRATING->currentText(), QStringLiteral("Nine-o-two"));
    click(Form1->aRxSpeedButton10); // "Next"
    EXPECT_EQ(pages->edMovieTITLE->text(), QStringLiteral("Odd"));
    // Movie 18102's rating 99 has no MOVIE_RATING row, so the box shows no text and has no
    // selected item.
    EXPECT_EQ(pages->lcMovieRATING->currentText(), QString());
    EXPECT_EQ(pages->lcMovieRATING->currentIndex(), -1);
    // The grid's RATING column, column 2, shows the stored numbers as they are, both for 902 and
    // for the unknown 99.
    EXPECT_EQ(pages->RxDBGrid6->cellText(0, 2), QStringLiteral("902"));
    EXPECT_EQ(pages->RxDBGrid6->cellText(1, 2), QStringLiteral("99"));
    // Only moving between records must not put the movie into Edit.
    EXPECT_EQ(dmMain->ftbMovies->state(), db::DataSetState::Browse);
}

TEST_F(RecordPagesTest, LettersTypedAsTheLengthAreRefusedAndTheRecordStaysInEditState)
{
    clickNode(QStringLiteral("180 18001"));
    showInnerPage(Form1->pcMovies, Form1->tsMovieDetails);
    // Typing "long" into the integer column LENGTHMIN puts the movie into Edit.
    typeInto(pages->edMovieLENGTHMIN, QStringLiteral("long"));
    ASSERT_EQ(dmMain->ftbMovies->state(), db::DataSetState::Edit);

    click(Form1->aRxSpeedButton22); // "Save"
    // Saving shows the conversion error. The record stays in Edit with the letters shown, and the
    // file still holds 170.
    EXPECT_EQ(program.dialogs.errors(), QStringList({QStringLiteral("'long' is not a valid integer value")}));
    EXPECT_EQ(dmMain->ftbMovies->state(), db::DataSetState::Edit);
    EXPECT_EQ(pages->edMovieLENGTHMIN->text(), QStringLiteral("long"));
    Reader reader(data.treePath());
    EXPECT_EQ(reader.value(QStringLiteral("select LENGTHMIN from TREEMOVIES where TITLE = 'Heat'")),
              QStringLiteral("170"));

    typeInto(pages->edMovieLENGTHMIN, QStringLiteral("171"));
    click(Form1->aRxSpeedButton22);
    // The dialogs are not cleared in between, so a count that is still 1 means the valid 171 was
    // saved without a second error.
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(reader.value(QStringLiteral("select LENGTHMIN from TREEMOVIES where TITLE = 'Heat'")),
              QStringLiteral("171"));
}

// A new movie's length typed as letters, in the Details edit or in the list's cell, then a click elsewhere (another
// node, another row of the list) or Enter: the error shows once, the tree, the record and the row stay, and so do
// the letters with the focus, to be put right; what is typed then is stored.
TEST_F(RecordPagesTest, AClickThatTheTypedValueRefusesShowsTheErrorOnceAndEverythingStays)
{
    // Clicks the Length edit through the window at its centre, mapped into Form1's coordinates.
    const std::function<void()> enterEdit = [this] {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                          pages->edMovieLENGTHMIN->mapTo(Form1, pages->edMovieLENGTHMIN->rect().center()));
    };
    const std::function<void()> enterCell = [this] { clickCell(pages->RxDBGrid6, 0, 2); };
    // "180" is the node the folder 18001 sits under, so this click tries to leave the folder.
    const std::function<void()> anotherNode = [this] { clickNode(QStringLiteral("180")); };
    const std::function<void()> anotherRow = [this] { clickCell(pages->RxDBGrid6, 1, 0); };
    const std::function<void()> enter = [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_Return); };
    struct Case
    {
        const char* name;
        QWidget* page;
        const std::function<void()>& enter; // clicks into the control, which takes the keys
        const char* column;
        const std::function<void()>& leave;
    };
    // The list's column 2 is RATING, so the cell cases type into RATING, while the Details case
    // types into LENGTHMIN.
    const Case cases[] = {
        {"the Details edit, another node", Form1->tsMovieDetails, enterEdit, "LENGTHMIN", anotherNode},
        {"the list's cell, another node", Form1->tsMovieList, enterCell, "RATING", anotherNode},
        {"the list's cell, another row", Form1->tsMovieList, enterCell, "RATING", anotherRow},
        {"the list's cell, Enter", Form1->tsMovieList, enterCell, "RATING", enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the folder and a fresh inserted movie. The previous case's record
        // was posted and then deleted.
        clickNode(QStringLiteral("180 18001"));
        click(Form1->aRxSpeedButton6); // "Ins": the new movie is the first row
        showInnerPage(Form1->pcMovies, c.page);
        c.enter();
        typeKeys(QStringLiteral("abc"));
        // Taken after typing, so in the cell cases this is the cell's editor and not the grid.
        QWidget* typedInto = QApplication::focusWidget();
        // Cleared so that only errors raised by leaving are counted.
        program.dialogs.clear();

        c.leave();
        EXPECT_EQ(program.dialogs.errors(), QStringList({QStringLiteral("'abc' is not a valid integer value")}));
        // The click on "180" must not move the tree: its current node and TREEID both stay 18001.
        EXPECT_EQ(widgets::DBTreeView::nodeKey(tree->currentItem()).toString(), QStringLiteral("18001"));
        EXPECT_EQ(treeId(), QStringLiteral("18001"));
        EXPECT_EQ(dmMain->ftbMovies->state(), db::DataSetState::Insert);
        EXPECT_EQ(pages->RxDBGrid6->currentIndex().row(), 0);
        EXPECT_EQ(QApplication::focusWidget(), typedInto);
        EXPECT_EQ(shownText(typedInto), QStringLiteral("abc"));

        // Put right, the record goes with the next click, into its folder.
        QTest::keyClick(Form1->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("120"));
        // With a valid value, leaving for "180" now posts the movie into 18001, and the tree
        // moves, as treeId shows.
        clickNode(QStringLiteral("180"));
        EXPECT_EQ(treeId(), QStringLiteral("180"));
        click(Form1->aRxSpeedButton22); // "Save"
        EXPECT_EQ(Reader(data.treePath())
                      .value(QStringLiteral("select count(*) from TREEMOVIES where TREEPID = 18001 and %1 = 120")
                                 .arg(QLatin1String(c.column))),
                  QStringLiteral("1"));
        // Deletes this case's movie in either column, so the next case's count of 1 finds only its
        // own row.
        Reader(data.treePath()).exec(QStringLiteral("delete from TREEMOVIES where LENGTHMIN = 120 or RATING = 120"));
    }
}

/// A left click through the main window at a point of one of its controls, as the platform delivers it.
void clickThroughWindow(QWidget* control, const QPoint& at)
{
    // `at` is in the control's coordinates and is mapped to Form1's, because the click goes to the
    // window handle.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, control->mapTo(Form1, at));
    QCoreApplication::processEvents();
}

void clickCellThroughWindow(QAbstractItemView* grid, int row, int column)
{
    // The cell's centre is taken in viewport coordinates, so it is mapped from the viewport.
    clickThroughWindow(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
}

void clickTabThroughWindow(widgets::PageControl* pager, QWidget* page)
{
    // Clicks the page's tab by its rectangle on the pager's tab bar.
    clickThroughWindow(pager->tabBar(), pager->tabBar()->tabRect(pager->indexOf(page)).center());
}

// A value that a grid's cell or an edit refuses, met by each way of leaving it (a node clicked, Save, a tab, another
// row, Enter or Tab, Ins): one real error box, which a click on its OK button closes, and the record, the page, the
// text and the focus stay with the refused value.
TEST_F(RecordPagesTest, ARefusedValueShowsOneErrorBoxWhichTheMouseClosesAndThePageStays)
{
    // Error boxes really appear during this test. The checks read the texts in `shown`, and expect
    // `unanswered` to stay empty, meaning every box was closed.
    testsupport::RealErrorBoxes boxes;
    RecordPages* p = pages;
    // Each entry lambda makes a fresh new record with Ins and then clicks into the control that
    // will take the typed keys.
    const std::function<void()> movieList = [this, p] {
        clickNode(QStringLiteral("180 18001"));
        click(Form1->aRxSpeedButton6); // "Ins": the new movie is the first row
        clickTabThroughWindow(Form1->pcMovies, Form1->tsMovieList);
        clickCellThroughWindow(p->RxDBGrid6, 0, 2);
    };
    const std::function<void()> movieDetails = [this, p] {
        clickNode(QStringLiteral("180 18001"));
        click(Form1->aRxSpeedButton6);
        clickTabThroughWindow(Form1->pcMovies, Form1->tsMovieDetails);
        clickThroughWindow(p->edMovieLENGTHMIN, p->edMovieLENGTHMIN->rect().center());
    };
    const std::function<void()> movieDate = [this, p] {
        clickNode(QStringLiteral("180 18001"));
        click(Form1->aRxSpeedButton6);
        clickTabThroughWindow(Form1->pcMovies, Form1->tsMovieDetails);
        QWidget* date = p->deMovieDATE_SAVED->editor();
        clickThroughWindow(date, date->rect().center());
    };
    // Ins on the contact's pictures page starts a new picture of Ann's. Cell (0, 0) of dbgPictures
    // is the date the case types into.
    const std::function<void()> album = [this, p] {
        clickNode(QStringLiteral("1 2001"));
        clickTabThroughWindow(Form1->pcContacts, Form1->pcContactPictures);
        click(Form1->aRxSpeedButton6); // "Ins": a new picture of Ann's
        clickCellThroughWindow(p->dbgPictures, 0, 0);
    };
    // "90" is the books node, a node outside the current folder.
    const std::function<void()> node = [this] { clickNode(QStringLiteral("90")); };
    const std::function<void()> save = [] { click(Form1->aRxSpeedButton22); };
    const std::function<void()> ins = [] { click(Form1->aRxSpeedButton6); };
    const std::function<void()> enter = [] {
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const std::function<void()> tabKey = [] {
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    const std::function<void()> pageKey = [] {
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    const std::function<void()> anotherRow = [p] { clickCellThroughWindow(p->RxDBGrid6, 1, 0); };
    const std::function<void()> listTab = [] { clickTabThroughWindow(Form1->pcMovies, Form1->tsMovieList); };
    const std::function<void()> detailsTab = [] { clickTabThroughWindow(Form1->pcMovies, Form1->tsMovieDetails); };
    const std::function<void()> contactsTab = [] { clickTabThroughWindow(Form1->pcContacts, Form1->tsContactList); };
    struct Way
    {
        const char* name;
        const std::function<void()>& leave;
    };
    struct Case
    {
        const char* name;
        const std::function<void()>& enter; // into the control, which takes the keys
        db::DataSet* records;
        widgets::PageControl* pager;
        const char* typed;
        const char* error;
        std::vector<Way> ways;
    };
    // The two date cases list only some of the ways of leaving. The movie date case has no Save or
    // Enter.
    const Case cases[] = {
        {"movie list, RATING",
         movieList,
         dmMain->ftbMovies,
         Form1->pcMovies,
         "xyz",
         "'xyz' is not a valid integer value",
         {{"node", node}, {"Save", save}, {"tab", detailsTab}, {"row", anotherRow}, {"Enter", enter}, {"Ins", ins}}},
        {"movie details, Length min.",
         movieDetails,
         dmMain->ftbMovies,
         Form1->pcMovies,
         "abc",
         "'abc' is not a valid integer value",
         {{"node", node}, {"Save", save}, {"tab", listTab}, {"Ctrl+Tab", pageKey}, {"Tab key", tabKey}, {"Ins", ins}}},
        {"movie details, Date",
         movieDate,
         dmMain->ftbMovies,
         Form1->pcMovies,
         "xyz",
         "'xyz' is not a valid date value",
         {{"node", node}, {"tab", listTab}, {"Ins", ins}}},
        {"album, Date",
         album,
         dmMain->ftbContactPics,
         Form1->pcContacts,
         "xyz",
         "'xyz' is not a valid date value",
         {{"node", node}, {"Save", save}, {"tab", contactsTab}, {"Enter", enter}, {"Ins", ins}}},
    };
    for (const Case& c : cases) {
        // Each way starts again through c.enter(), because the record left by the previous way has
        // been cancelled.
        for (const Way& way : c.ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            c.enter();
            typeKeys(QLatin1String(c.typed));
            // QPointer becomes null if the focused widget is destroyed, as a closed cell editor
            // would be. ASSERT_TRUE then stops before the pointer is used.
            QPointer<QWidget> typedInto = QApplication::focusWidget();
            // The page and the node are recorded before leaving, so the checks below can compare
            // against them.
            QWidget* page = c.pager->activePage();
            const QString node = treeId();
            ASSERT_EQ(shownText(typedInto), QLatin1String(c.typed));
            boxes.shown.clear();

            way.leave();
            // All shown texts are joined with " | ", so a second box fails the match against the
            // single expected error.
            EXPECT_EQ(boxes.shown.join(QLatin1String(" | ")).toStdString(), c.error);
            EXPECT_TRUE(boxes.unanswered.isEmpty()) << boxes.unanswered.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(treeId(), node);
            EXPECT_EQ(c.pager->activePage(), page);
            EXPECT_EQ(c.records->state(), db::DataSetState::Insert);
            ASSERT_TRUE(typedInto);
            EXPECT_EQ(QApplication::focusWidget(), typedInto.data())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            EXPECT_EQ(shownText(typedInto), QLatin1String(c.typed));

            // Cancel drops the inserted record. Clearing unanswered keeps one way's boxes from
            // failing the next way.
            c.records->cancel();
            boxes.unanswered.clear();
        }
    }
}

/// A text of `characters` characters as the database counts them, starting with '@' so that a select finds it,
/// of letters of two UTF-8 bytes and characters of two UTF-16 units.
QString longText(int characters)
{
    // Odd i adds é and even i adds 😀. For example, longText(5) is "@é😀é😀": 5 characters, 13 UTF-8
    // bytes and 7 UTF-16 units. Any count up to 1 gives just "@".
    QString text = QStringLiteral("@");
    for (int i = 1; i < characters; ++i)
        text += i % 2 ? QString::fromUtf8("\xc3\xa9") : QString::fromUtf8("\xf0\x9f\x98\x80"); // é, 😀
    return text;
}

// For each memo: paste past its column's size, type one more letter, check the text is cut to the
// column's characters, save without errors, and check the stored value.
TEST_F(RecordPagesTest, EveryMemoTakesAtMostWhatItsColumnHoldsAndIsSavedWithoutError)
{
    struct Memo
    {
        const char* path;
        QWidget* page; // the inner page to show first, if any
        widgets::DBMemo* memo;
        const char* table;
        const char* column;
        int holds;
    };
    const Memo memos[] = {
        {"1 2001", Form1->tsContactFullData, pages->meContactSTREET, "TREEPEOPLE", "STREET", 100},
        {"1 2001", Form1->pcContactPictures, pages->DBMemo13, "TREEPEOPLE_PICS", "DESCRIPTION", 200},
        {"30 3001", nullptr, pages->meUrlDESCRIPTION, "TREEURLS", "DESCRIPTION", 300},
        {"60 6001", nullptr, pages->DBMemo1, "TREETEXTS", "DESCRIPTION", 150},
        {"90 9001", nullptr, pages->meBookDESCRIPTION, "TREEBOOKS", "DESCRIPTION", 300},
        {"120 12001", nullptr, pages->reNoteNOTES, "TREENOTES", "NOTES", 500},
        {"150 15001", nullptr, pages->DBMemo4, "TREEPASSWORDS", "DESCRIPTION", 150},
        {"180 18001", Form1->tsMovieDetails, pages->reMovieDESCRIPTION, "TREEMOVIES", "DESCRIPTION", 500},
        {"180 18001", Form1->tsMovieDetails, pages->reMovieCOMMNENT, "TREEMOVIES", "COMMNENT", 400},
    };
    // These are all the memos of the record pages.
    QSet<QObject*> listed;
    for (const Memo& m : memos)
        listed.insert(m.memo);
    // Fails for any DBMemo under DCPage1 that the table lacks, so a new memo cannot go untested.
    for (widgets::DBMemo* memo : Form1->DCPage1->findChildren<widgets::DBMemo*>())
        EXPECT_TRUE(listed.contains(memo)) << memo->objectName().toStdString();

    Reader reader(data.treePath());
    for (const Memo& m : memos) {
        widgets::DBMemo* memo = m.memo;
        SCOPED_TRACE(memo->objectName().toStdString());
        clickNode(QLatin1String(m.path));
        // The inner page's grandparent widget is taken as the PageControl that shows it.
        if (m.page)
            showInnerPage(qobject_cast<widgets::PageControl*>(m.page->parentWidget()->parentWidget()), m.page);
        // Pasted over what the memo held, then one more letter typed at its end: the column's characters stay.
        const QString pasted = longText(m.holds + 40);
        QGuiApplication::clipboard()->setText(pasted);
        // An empty text with replace only focuses the memo and selects everything, so the paste
        // replaces the old text.
        typeInto(memo, QString());
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+End moves the cursor to the end. The "x" typed there, at full length, must not get
        // in.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("x"));
        // The expected text is the first `holds` characters as the database counts them. For
        // example, holds 100 gives "@" and 99 alternating letters.
        const QString kept = db::leftCharacters(pasted, m.holds);
        EXPECT_EQ(db::characterCount(memo->toPlainText()), m.holds);
        EXPECT_TRUE(memo->toPlainText() == kept);

        click(Form1->aRxSpeedButton22); // "Save"
        EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
        program.dialogs.clear();
        // None of the fixture's values start with '@', so the select finds the pasted value.
        const QString stored = reader.value(QStringLiteral("select %1 from %2 where %1 starting with '@'")
                                                .arg(QLatin1String(m.column), QLatin1String(m.table)));
        EXPECT_EQ(db::characterCount(stored), m.holds);
        EXPECT_TRUE(stored == kept);
    }
}

TEST_F(RecordPagesTest, EditsAndGridCellsCountCharactersAsTheDatabaseDoes)
{
    // FNAME holds 20 characters: 20 emoji, although Qt holds each as two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    // An empty text with replace selects "Ann", so the first emoji typed replaces it.
    typeInto(pages->edContactFNAME, QString());
    typeCharacters(pages->edContactFNAME, emoji.repeated(25));
    EXPECT_EQ(db::characterCount(pages->edContactFNAME->text()), 20);
    // SNAME gets a leading "@" so the selects below find this contact. The expected "@" and 19
    // emoji are also 20 characters.
    typeInto(pages->edContactSNAME, QStringLiteral("@"));
    typeCharacters(pages->edContactSNAME, emoji.repeated(25));
    click(Form1->aRxSpeedButton22);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    Reader reader(data.treePath());
    EXPECT_EQ(reader.value(QStringLiteral("select FNAME from TREEPEOPLE where SNAME starting with '@'")).toStdString(),
              emoji.repeated(20).toStdString());
    EXPECT_EQ(reader.value(QStringLiteral("select SNAME from TREEPEOPLE where SNAME starting with '@'")).toStdString(),
              (QStringLiteral("@") + emoji.repeated(19)).toStdString());

    // A cell of the books grid (BNAME holds 100): typed into, its text is cut where the column ends.
    clickNode(QStringLiteral("90 9001"));
    widgets::DBGrid* grid = pages->RxDBGrid5;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    // The first key typed on the cell opens its editor holding "@". The 120 emoji after it are cut
    // to 100 characters: "@" and 99 emoji.
    QTest::keyClick(grid, '@'); // opens the cell's editor with what it typed
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Checks that the focus is a line edit inside the grid, that is, the cell's editor.
    ASSERT_TRUE(editor && grid->isAncestorOf(editor));
    typeCharacters(editor, emoji.repeated(120));
    EXPECT_EQ(db::characterCount(editor->text()), 100);
    click(Form1->aRxSpeedButton22);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(reader.value(QStringLiteral("select BNAME from TREEBOOKS where BNAME starting with '@'")).toStdString(),
              (QStringLiteral("@") + emoji.repeated(99)).toStdString());
}

TEST_F(RecordPagesTest, TheContactPictureAndTheFilesStoredThumbnailShowInTheirImages)
{
    pictures::Bitmap green(30, 20);
    green.fill(Qt::green);
    // Only the picture's size is compared, not its pixels, because JPEG encoding is lossy.
    const QByteArray jpeg = pictures::JpegCodec::encode(green, 90);

    clickNode(QStringLiteral("1 2001"));
    EXPECT_TRUE(pages->EDBImage1->picture().isNull());
    // The contact's PICTURE field is set directly on the data set. The image shows the bytes
    // before any post.
    dmMain->ftbContacts->edit();
    dmMain->ftbContacts->fieldByName(QStringLiteral("PICTURE"))->setAsBytes(jpeg);
    EXPECT_EQ(pages->EDBImage1->picture().size(), QSize(30, 20));

    clickNode(QStringLiteral("210 21001"));
    EXPECT_TRUE(pages->EDBImage4->picture().isNull());
    // The thumbnail row is inserted while file 21101 is current, so it belongs to that file.
    dmMain->ftbTreeImages->insert();
    dmMain->ftbTreeImages->fieldByName(QStringLiteral("IMAGEDATA"))->setAsBytes(jpeg);
    dmMain->ftbTreeImages->post();
    EXPECT_EQ(pages->EDBImage4->picture().size(), QSize(30, 20));
    // File 21102 has no thumbnail, and "First" returns to 21101, whose picture comes back.
    click(Form1->aRxSpeedButton10); // "Next": a file without a thumbnail
    EXPECT_TRUE(pages->EDBImage4->picture().isNull());
    click(Form1->aRxSpeedButton8); // "First"
    EXPECT_EQ(pages->EDBImage4->picture().size(), QSize(30, 20));
}

namespace {

/// Types into a cell of the grid's current row and stops there, without Enter: the first key opens the
/// cell's editor, the others go to it.
void typeIntoCell(widgets::DBGrid* grid, int column, const QString& text)
{
    // The grid gets the focus first so that the key goes to it. The current index moves to
    // `column` in the row that is already current.
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
    // Only this first character, converted to Latin-1, goes to the grid and opens the editor. The
    // rest go to whichever widget then has the focus.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget())); // the cell's editor, still open
}

// Declared ahead so that PostingPath's function pointer can name it.
class GridPostingPathTest;

/// One way a record typed into a grid gets posted; `committed` when that way commits as well.
struct PostingPath
{
    const char* name;
    void (*post)(GridPostingPathTest& test);
    bool committed;
};

// Lets gtest print a PostingPath by its name in failure messages.
void PrintTo(const PostingPath& path, std::ostream* out)
{
    *out << path.name;
}

class GridPostingPathTest : public RecordPagesFixture, public ::testing::WithParamInterface<PostingPath>
{
public:
    using RecordPagesFixture::clickNode;
    widgets::DBGrid* notesGrid() const { return pages->RxDBGrid7; }
};

void press(QToolButton* button)
{
    // Unlike click, this processes no events. The test body does that once after the posting path.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Save, aRxSpeedButton5 and closing the window commit on their own. The other paths only post, and
// the test saves after them.
const PostingPath kPostingPaths[] = {
    {"NavigatorSave", [](GridPostingPathTest&) { press(Form1->aRxSpeedButton22); }, true},
    {"CommitAndReopenOfAFolderCommand", [](GridPostingPathTest&) { press(Form1->aRxSpeedButton5); }, true},
    {"NavigatorNext", [](GridPostingPathTest&) { press(Form1->aRxSpeedButton10); }, false},
    {"AnotherRowOfTheGrid",
     [](GridPostingPathTest& test) {
         widgets::DBGrid* grid = test.notesGrid();
         // Row 1 is note 12101, because the new note is row 0.
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
     },
     false},
    {"AnotherNode", [](GridPostingPathTest& test) { test.clickNode(QStringLiteral("120")); }, false},
    {"ClosingTheWindow", [](GridPostingPathTest&) { Form1->close(); }, true},
};

} // namespace

// A new note typed into the Notes grid, the cell left open, then posted by each path: the note keeps its text.
TEST_P(GridPostingPathTest, TheTextOfTheOpenCellIsTakenBeforeThePost)
{
    // The new note becomes row 0 and is typed into with its cell left open.
    clickNode(QStringLiteral("120 12001"));
    click(Form1->aRxSpeedButton6); // "Ins": the new note is the grid's first row, the note 12101 its second
    typeIntoCell(pages->RxDBGrid7, 0, QStringLiteral("typed without Enter"));

    GetParam().post(*this);
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.dialogs.shown().empty());
    // For paths that only post, Save commits, so every path is judged by what reached the file.
    if (!GetParam().committed)
        click(Form1->aRxSpeedButton22); // "Save" commits what the path posted

    const auto stored = Reader(data.treePath())
                            .rows(QStringLiteral("select DESCRIPTION from TREENOTES where TREEPID = 12001 "
                                                 "order by DESCRIPTION"));
    // Exactly two notes: the old "shopping" and the new text. Ordered by DESCRIPTION, "shopping"
    // comes before "typed…".
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("shopping"));
    EXPECT_EQ(stored[1][0].toString(), QStringLiteral("typed without Enter"));
}

// Each test instance is named after its path, which must therefore be a valid and unique gtest
// name.
INSTANTIATE_TEST_SUITE_P(EveryPath, GridPostingPathTest, ::testing::ValuesIn(kPostingPaths),
                         [](const ::testing::TestParamInfo<PostingPath>& info) {
                             return std::string(info.param.name);
                         });

namespace {

/// A grid that edits, the folder it lists and the column typed into, and where the value is stored.
struct EditingGrid
{
    const char* folder;
    // A pointer to member, so the parameter table can be built before any fixture exists. Each
    // test resolves it with pages->*grid.
    widgets::DBGrid* RecordPages::*grid;
    const char* table;
    const char* column;
};

// Lets gtest print an EditingGrid by its table name.
void PrintTo(const EditingGrid& grid, std::ostream* out)
{
    *out << grid.table;
}

class EditingGridTest : public RecordPagesFixture, public ::testing::WithParamInterface<EditingGrid>
{
};

} // namespace

// Every grid of the category pages: a new record typed into its first column, then "Save".
TEST_P(EditingGridTest, ANewRecordTypedIntoTheGridIsSavedWithItsText)
{
    const EditingGrid& g = GetParam();
    clickNode(QLatin1String(g.folder));
    click(Form1->aRxSpeedButton6); // "Ins"
    typeIntoCell(pages->*g.grid, 0, QStringLiteral("typed"));
    click(Form1->aRxSpeedButton22); // "Save"
    EXPECT_TRUE(program.dialogs.shown().empty());
    // The last id of the node path is the folder, for example "180 18001" gives "18001", which is
    // checked as TREEPID.
    const QString folder = QString::fromLatin1(g.folder).section(QLatin1Char(' '), -1);
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select count(*) from %1 where TREEPID = %2 and %3 = 'typed'")
                             .arg(QLatin1String(g.table), folder, QLatin1String(g.column))),
              QStringLiteral("1"));
}

// The instances are named by table, and every table in the list differs.
INSTANTIATE_TEST_SUITE_P(
    EveryCategoryGrid, EditingGridTest,
    ::testing::Values(EditingGrid{"1 2001", &RecordPages::DBGrid21, "TREEPEOPLE", "FNAME"},
                      EditingGrid{"30 3001", &RecordPages::DBGrid1, "TREEURLS", "URL"},
                      EditingGrid{"60 6001", &RecordPages::DBGrid2, "TREETEXTS", "TITLE"},
                      EditingGrid{"90 9001", &RecordPages::RxDBGrid5, "TREEBOOKS", "BNAME"},
                      EditingGrid{"120 12001", &RecordPages::RxDBGrid7, "TREENOTES", "DESCRIPTION"},
                      EditingGrid{"150 15001", &RecordPages::RxDBGrid3, "TREEPASSWORDS", "URLS"},
                      EditingGrid{"180 18001", &RecordPages::RxDBGrid6, "TREEMOVIES", "TITLE"},
                      EditingGrid{"210 21001", &RecordPages::RxDBGrid1, "TREEFILES", "FILENAME"}),
    [](const ::testing::TestParamInfo<EditingGrid>& info) { return std::string(info.param.table); });

// Save leaves the focus in the tree. Ins then puts it into the new record, so that what is typed next is the record's
// first field, not a search of the tree's that would move to another node and drop the record.
TEST_F(RecordPagesTest, InsAfterSaveTakesTheTypingIntoTheNewRecordsFirstFieldOrCell)
{
    struct Case
    {
        const char* folder;
        widgets::PageControl* pager; // with the page shown, or none
        QWidget* page;
        const char* stored; // where the typed text lands
    };
    const Case cases[] = {
        {"90 9001", nullptr, nullptr, "select count(*) from TREEBOOKS where TREEPID = 9001 and BNAME = 'mno'"},
        {"120 12001", nullptr, nullptr, "select count(*) from TREENOTES where TREEPID = 12001 and DESCRIPTION = 'mno'"},
        {"180 18001", Form1->pcMovies, Form1->tsMovieDetails,
         "select count(*) from TREEMOVIES where TREEPID = 18001 and TITLE = 'mno'"},
        {"1 2001", Form1->pcContacts, Form1->tsContactFullData,
         "select count(*) from TREEPEOPLE where TREEPID = 2001 and FNAME = 'mno'"},
    };
    // Each case first saves, which must leave the focus in the tree, and records the folder's
    // TREEID.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        clickNode(QLatin1String(c.folder));
        if (c.pager)
            showInnerPage(c.pager, c.page);
        click(Form1->aRxSpeedButton22); // "Save"
        ASSERT_TRUE(tree->hasFocus());
        const QString folder = treeId();

        click(Form1->aRxSpeedButton6); // "Ins"
        // Typed through the window, so the keys go to whatever has the focus after Ins.
        typeKeys(QStringLiteral("mno"));
        // An unchanged TREEID shows that the keys did not search the tree and move to another
        // node.
        EXPECT_EQ(treeId(), folder);
        click(Form1->aRxSpeedButton22);
        // The typed text must land in the record's first field: BNAME, DESCRIPTION, TITLE or
        // FNAME, depending on the case.
        EXPECT_EQ(Reader(data.treePath()).value(QLatin1String(c.stored)), QStringLiteral("1"));
    }
    EXPECT_TRUE(program.dialogs.shown().empty());
}
