#include "RecordPagesFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/shell/AddressOpener.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"

using testsupport::Reader;

namespace {

class NavigatorTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        previousOpener = shell::installAddressOpener(&opener);
    }
    void TearDown() override { shell::installAddressOpener(previousOpener); }

    /// The largest TREEID of the tree and the eight category tables, as committed.
    int largestTreeId()
    {
        return Reader(data.treePath())
            .value(QStringLiteral(
                "select max(m) from (select max(TREEID) m from TREEDB union all select max(TREEID) from TREEPEOPLE "
                "union all select max(TREEID) from TREEURLS union all select max(TREEID) from TREETEXTS union all "
                "select max(TREEID) from TREEBOOKS union all select max(TREEID) from TREENOTES union all select "
                "max(TREEID) from TREEPASSWORDS union all select max(TREEID) from TREEMOVIES union all select "
                "max(TREEID) from TREEFILES)"))
            .toInt();
    }

    QString bookName() const { return field(dmMain->ftbBooks, "BNAME"); }

    /// Reads back that no contact of this first name is stored and that no album row is left.
    void expectGoneWithNoAlbumLeft(const QString& name)
    {
        Reader stored(data.treePath());
        EXPECT_EQ(stored.value(QStringLiteral("select count(*) from TREEPEOPLE where FNAME = '%1'").arg(name)),
                  QStringLiteral("0"));
        EXPECT_EQ(stored.value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")), QStringLiteral("0"));
    }

    /// Types an e-mail address into the current contact's edit, saves, and reads back that it is stored and that
    /// no album row is there.
    void saveAddressAndExpectNoAlbum(widgets::DBEdit* edit, const char* column, const QString& name,
                                     const QString& address)
    {
        typeInto(edit, address);
        click(Form1->aRxSpeedButton22); // "Save"
        Reader stored(data.treePath());
        EXPECT_EQ(stored.value(
                      QStringLiteral("select %1 from TREEPEOPLE where FNAME = '%2'").arg(QLatin1String(column), name)),
                  address);
        EXPECT_EQ(stored.value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")), QStringLiteral("0"));
    }

    shell::RecordingAddressOpener opener;
    shell::AddressOpener* previousOpener = nullptr;
};

} // namespace

TEST_F(NavigatorTest, ARecordTypedIntoAnEmptyFolderIsSavedWithItsStampAndTheTreeWalksBackToTheFolder)
{
    clickNode(QStringLiteral("30 3002"));
    typeInto(pages->DBEdit19, QStringLiteral("www.example.org"));
    typeInto(pages->meUrlDESCRIPTION, QStringLiteral("an example"));
    const int stamp = largestTreeId() + 2;

    click(Form1->aRxSpeedButton22); // "Save"

    const auto stored =
        Reader(data.treePath())
            .rows(QStringLiteral("select TREEID, TREEPID, URL, DESCRIPTION from TREEURLS where TREEPID = 3002"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0].toInt(), stamp);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("3002"));
    EXPECT_EQ(stored[0][2].toString(), QStringLiteral("www.example.org"));
    EXPECT_EQ(stored[0][3].toString(), QStringLiteral("an example"));
    // Back at the folder: the tree selects it and the page shows its record.
    EXPECT_EQ(widgets::DBTreeView::nodeKey(tree->currentItem()).toString(), QStringLiteral("3002"));
    EXPECT_EQ(treeId(), QStringLiteral("3002"));
    EXPECT_EQ(pages->DBEdit19->text(), QStringLiteral("www.example.org"));
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Browse);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(NavigatorTest, SaveBeforeAnyClickCommitsAndWalksNowhere)
{
    dmMain->ftbContacts->insert();
    dmMain->ftbContacts->fieldByName(QStringLiteral("FNAME"))->setAsString(QStringLiteral("Root contact"));
    click(Form1->aRxSpeedButton22);
    EXPECT_EQ(
        Reader(data.treePath()).value(QStringLiteral("select TREEPID from TREEPEOPLE where FNAME = 'Root contact'")),
        QStringLiteral("1"));
    EXPECT_EQ(treeId(), QStringLiteral("1"));
    EXPECT_FALSE(tree->currentItem() && tree->currentItem()->isExpanded());
}

TEST_F(NavigatorTest, InsDelAndTheMovesActOnTheRecordsOfThePageShown)
{
    clickNode(QStringLiteral("90 9001"));
    EXPECT_EQ(bookName(), QStringLiteral("First"));
    click(Form1->aRxSpeedButton8); // "First"
    click(Form1->aRxSpeedButton9); // "Prev" on the first record
    EXPECT_EQ(bookName(), QStringLiteral("First"));
    click(Form1->aRxSpeedButton10); // "Next"
    EXPECT_EQ(bookName(), QStringLiteral("Second"));
    EXPECT_EQ(pages->RxDBGrid5->currentIndex().row(), 1);
    click(Form1->aRxSpeedButton11); // "Last"
    click(Form1->aRxSpeedButton10); // "Next" on the last record
    EXPECT_EQ(bookName(), QStringLiteral("Third"));

    click(Form1->aRxSpeedButton7); // "Del", at once
    EXPECT_EQ(pages->RxDBGrid5->rowCount(), 2);
    click(Form1->aRxSpeedButton6); // "Ins"
    EXPECT_EQ(dmMain->ftbBooks->state(), db::DataSetState::Insert);
    typeInto(pages->edBookBNAME, QStringLiteral("Fourth"));
    click(Form1->aRxSpeedButton22);

    const auto books =
        Reader(data.treePath()).rows(QStringLiteral("select BNAME from TREEBOOKS where TREEPID = 9001 order by BNAME"));
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(books[0][0].toString(), QStringLiteral("First"));
    EXPECT_EQ(books[1][0].toString(), QStringLiteral("Fourth"));
    EXPECT_EQ(books[2][0].toString(), QStringLiteral("Second"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

// A click made while "Save" runs reaches the window ahead of the keys that walk the rebuilt tree back to the
// folder: it acts on the folder's record all the same, not on the category root's records.
TEST_F(NavigatorTest, DelClickedWhileSaveRunsDeletesTheRecordShown)
{
    clickNode(QStringLiteral("90 9001"));
    ASSERT_EQ(bookName(), QStringLiteral("First"));
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton); // "Save", its walk's keys still posted
    QTest::mouseClick(Form1->aRxSpeedButton7, Qt::LeftButton);  // "Del"
    QCoreApplication::processEvents();
    click(Form1->aRxSpeedButton22); // "Save"
    EXPECT_TRUE(program.dialogs.messages().isEmpty()) << program.dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select list(BNAME) from (select BNAME from TREEBOOKS "
                                        "order by TREEID)")),
              QStringLiteral("Second,Third"));
}

TEST_F(NavigatorTest, DelInAFolderWithoutRecordsShowsTheDataLayersRefusal)
{
    clickNode(QStringLiteral("30 3002"));
    click(Form1->aRxSpeedButton7);
    EXPECT_EQ(program.dialogs.errors(),
              QStringList({QStringLiteral("ftbUrls: Cannot perform this operation on an empty dataset")}));
}

TEST_F(NavigatorTest, OnTheContactsPageTheButtonsActOnTheAlbumOnlyWhilePicturesIsShown)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    click(Form1->aRxSpeedButton6); // "Ins"
    EXPECT_EQ(dmMain->ftbContactPics->state(), db::DataSetState::Insert);
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Browse);
    typeInto(pages->DBMemo13, QStringLiteral("at the lake"));
    click(Form1->aRxSpeedButton22);
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select TREEID || ' ' || TREEPID || ' ' || DESCRIPTION from TREEPEOPLE_PICS")),
              QStringLiteral("2101 2001 at the lake"));

    for (QWidget* page : {Form1->pDBBrowser, Form1->tsContactFullData, Form1->tsContactList}) {
        SCOPED_TRACE(page->objectName().toStdString());
        showInnerPage(Form1->pcContacts, page);
        click(Form1->aRxSpeedButton6);
        EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Insert);
        EXPECT_EQ(dmMain->ftbContactPics->state(), db::DataSetState::Browse);
        dmMain->ftbContacts->cancel();
    }
}

TEST_F(NavigatorTest, OnTheFilesPageTheMovesLeaveTheFilesAloneWhileTheDBBrowserIsShown)
{
    clickNode(QStringLiteral("210 21001"));
    const QString first = field(dmMain->ftbFiles, "FILENAME");
    showInnerPage(Form1->pcFiles, Form1->DBImages);
    for (QToolButton* move : {Form1->aRxSpeedButton10, Form1->aRxSpeedButton11, Form1->aRxSpeedButton9})
        click(move);
    EXPECT_EQ(field(dmMain->ftbFiles, "FILENAME"), first);

    for (QWidget* page : {Form1->OriginalImages, Form1->tsFileList}) {
        SCOPED_TRACE(page->objectName().toStdString());
        showInnerPage(Form1->pcFiles, page);
        click(Form1->aRxSpeedButton8);
        click(Form1->aRxSpeedButton10);
        EXPECT_EQ(field(dmMain->ftbFiles, "FILENAME"), QStringLiteral("b.jpg"));
    }
}

TEST_F(NavigatorTest, AWebAddressGoesToTheShellAsItIsUnlessItIsEmpty)
{
    clickNode(QStringLiteral("30 3001"));
    click(pages->aLbButton10); // no address
    EXPECT_TRUE(opener.opened.isEmpty());
    click(Form1->aRxSpeedButton10);
    click(pages->aLbButton10); // blanks only
    EXPECT_EQ(opener.opened, QStringList({QStringLiteral("   ")}));

    // What the user typed beside the button is what opens.
    typeInto(pages->DBEdit19, QStringLiteral("www.example.org"));
    click(pages->aLbButton10);
    EXPECT_EQ(opener.opened.last(), QStringLiteral("www.example.org"));

    struct Button
    {
        const char* folder;
        widgets::PageControl* pager; // with the inner page that holds the button, if any
        QWidget* page;
        QToolButton* button;
        const char* address;
    };
    const Button buttons[] = {
        {"1 2001", Form1->pcContacts, Form1->tsContactFullData, pages->aLbButton9, "ann.example.org"},
        {"180 18001", Form1->pcMovies, Form1->tsMovieDetails, pages->aLbButton11, "heat.example.org"},
        {"150 15001", nullptr, nullptr, pages->aLbButton32, "mail.example.org"},
    };
    for (const Button& b : buttons) {
        clickNode(QLatin1String(b.folder));
        if (b.pager)
            showInnerPage(b.pager, b.page);
        click(b.button);
        EXPECT_EQ(opener.opened.last(), QLatin1String(b.address));
    }
    EXPECT_EQ(opener.opened.size(), 5);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

namespace {

/// A record button pressed while a cell of the Books grid is open, and the book names stored after "Save".
struct ButtonOverOpenCell
{
    const char* name;
    QToolButton* TForm1::*button;
    QStringList stored;
    const char* current; // the book the page stands on after the button, if it stands on a stored one
};

void PrintTo(const ButtonOverOpenCell& c, std::ostream* out)
{
    *out << c.name;
}

class ButtonOverOpenCellTest : public NavigatorTest, public ::testing::WithParamInterface<ButtonOverOpenCell>
{
};

const ButtonOverOpenCell kButtonsOverOpenCell[] = {
    {"Ins", &TForm1::aRxSpeedButton6, {"Edited", "First", "Fourth", "Third"}, nullptr},
    {"Del", &TForm1::aRxSpeedButton7, {"First", "Third"}, "Third"},
    {"Save", &TForm1::aRxSpeedButton22, {"Edited", "First", "Third"}, nullptr},
    {"First", &TForm1::aRxSpeedButton8, {"Edited", "First", "Third"}, "First"},
    {"Prev", &TForm1::aRxSpeedButton9, {"Edited", "First", "Third"}, "First"},
    {"Next", &TForm1::aRxSpeedButton10, {"Edited", "First", "Third"}, "Third"},
    {"Last", &TForm1::aRxSpeedButton11, {"Edited", "First", "Third"}, "Third"},
};

} // namespace

// The second book's name typed into its open cell in the grid, then a record button: the button acts on the
// record as from an edit. After "Ins" the next name typed goes into the new record.
TEST_P(ButtonOverOpenCellTest, TheButtonActsAsFromAnEditAndTheNextTypingGoesWhereItShows)
{
    const ButtonOverOpenCell& c = GetParam();
    clickNode(QStringLiteral("90 9001"));
    widgets::DBGrid* grid = pages->RxDBGrid5;
    clickCell(grid, 1, 0);
    typeKeys(QStringLiteral("Edited"));
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget())); // the cell's editor, still open
    click(Form1->*c.button);

    if (QLatin1String(c.name) == QLatin1String("Ins")) {
        EXPECT_EQ(dmMain->ftbBooks->state(), db::DataSetState::Insert);
        EXPECT_EQ(grid->rowCount(), 4);
        typeKeys(QStringLiteral("Fourth"));
    }
    if (c.current) {
        EXPECT_EQ(bookName(), QLatin1String(c.current));
        EXPECT_EQ(grid->cellText(grid->currentIndex().row(), 0), QLatin1String(c.current));
    }
    click(Form1->aRxSpeedButton22); // "Save"

    const auto books =
        Reader(data.treePath()).rows(QStringLiteral("select BNAME from TREEBOOKS where TREEPID = 9001 order by BNAME"));
    QStringList stored;
    for (const auto& book : books)
        stored << book[0].toString();
    EXPECT_EQ(stored, c.stored);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryRecordButton, ButtonOverOpenCellTest, ::testing::ValuesIn(kButtonsOverOpenCell),
                         [](const ::testing::TestParamInfo<ButtonOverOpenCell>& info) {
                             return std::string(info.param.name);
                         });

/// The folder where a contact is added after another one was deleted.
class DeletedContactTest : public NavigatorTest, public ::testing::WithParamInterface<const char*>
{
};

INSTANTIATE_TEST_SUITE_P(Folders, DeletedContactTest, ::testing::Values("1 2001", "1"));

TEST_P(DeletedContactTest, TheDeletedContactsAlbumGoesWithItAndNoLaterContactGetsIt)
{
    // Eve, with a picture in her album, is the newest record.
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton6); // "Ins"
    typeInto(pages->edContactFNAME, QStringLiteral("Eve"));
    click(Form1->aRxSpeedButton22); // "Save"
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton11); // "Last"
    ASSERT_EQ(field(dmMain->ftbContacts, "FNAME"), QStringLiteral("Eve"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    click(Form1->aRxSpeedButton6);
    typeInto(pages->DBMemo13, QStringLiteral("Eve at the lake"));
    click(Form1->aRxSpeedButton22);
    ASSERT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")),
              QStringLiteral("1"));

    // Del and Save: her album goes with her.
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton11);
    ASSERT_EQ(field(dmMain->ftbContacts, "FNAME"), QStringLiteral("Eve"));
    click(Form1->aRxSpeedButton7); // "Del"
    click(Form1->aRxSpeedButton22);
    expectGoneWithNoAlbumLeft(QStringLiteral("Eve"));

    // A later contact, saved, then given an e-mail address and saved again, has no album.
    clickNode(QLatin1String(GetParam()));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton6);
    typeInto(pages->edContactFNAME, QStringLiteral("Finn"));
    click(Form1->aRxSpeedButton22);
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton11);
    ASSERT_EQ(field(dmMain->ftbContacts, "FNAME"), QStringLiteral("Finn"));
    EXPECT_TRUE(dmMain->ftbContactPics->isEmpty());
    saveAddressAndExpectNoAlbum(pages->edContactEMAIL1, "EMAIL1", QStringLiteral("Finn"),
                                QStringLiteral("finn@example.org"));
}

TEST_F(NavigatorTest, ANewContactDroppedAfterItsAlbumWasWrittenTakesTheAlbumAlong)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton6); // "Ins": a new contact
    typeInto(pages->edContactFNAME, QStringLiteral("Dan"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    click(Form1->aRxSpeedButton6); // the album's first row
    typeInto(pages->DBMemo13, QStringLiteral("Dan's first"));
    click(Form1->aRxSpeedButton6); // the next row: the first one is written, with the TREEID Dan is to get
    typeInto(pages->DBMemo13, QStringLiteral("Dan's second"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton7); // "Del": the new contact is dropped
    click(Form1->aRxSpeedButton22);
    expectGoneWithNoAlbumLeft(QStringLiteral("Dan"));

    // Ann, the folder's contact, keeps an empty album when she is saved again.
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    ASSERT_EQ(field(dmMain->ftbContacts, "FNAME"), QStringLiteral("Ann"));
    saveAddressAndExpectNoAlbum(pages->edContactEMAIL2, "EMAIL2", QStringLiteral("Ann"),
                                QStringLiteral("ann@example.net"));
}

TEST_F(NavigatorTest, SaveMeetingARowAnotherConnectionHoldsStopsWithTheReasonInsteadOfWaitingForIt)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    // Another connection changes Ann and keeps its transaction open.
    db::ConnectParams params;
    params.userName = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    db::Database other;
    other.setDatabaseName(data.treePath());
    other.setParams(params);
    other.open();
    db::Transaction holding;
    holding.setDefaultDatabase(&other);
    holding.start();
    db::Query change;
    change.setTransaction(&holding);
    change.setSql(QStringLiteral("update TREEPEOPLE set TOWN = 'Strelsau' where TREEID = 2101"));
    change.execSql();

    typeInto(pages->edContactEMAIL2, QStringLiteral("ann@example.net"));
    click(Form1->aRxSpeedButton22); // "Save"
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    const QString error = program.dialogs.errors().first();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Another connection to the database is changing the same data")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("update conflicts with concurrent update"))) << error.toStdString();
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Edit);

    // Once the other connection has ended its work, Save stores the change.
    holding.rollback();
    click(Form1->aRxSpeedButton22);
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select EMAIL2 from TREEPEOPLE where FNAME = 'Ann'")),
              QStringLiteral("ann@example.net"));
}
