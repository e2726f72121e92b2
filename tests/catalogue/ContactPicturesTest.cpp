#include "StoredPictures.h"
#include "explorer/RecordPagesFixture.h"

#include "catalogue/PictureImage.h"
#include "catalogue/window/ContactPictures.h"
#include "catalogue/window/SizeBox.h"
#include "catalogue/window/tbi_thumb.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"

#include <QClipboard>
#include <QGroupBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

using storedpictures::kMoneyGreen;
using storedpictures::near;
using testsupport::Reader;

namespace {

QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

/// The records fixture with the contact pictures part, and picture files made in a temporary folder.
class ContactPicturesTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        part = Form1->contactPictures;
        ASSERT_NE(part, nullptr);
    }
    /// A picture file of one colour.
    QString pictureFile(const char* name, int width, int height, const QColor& colour)
    {
        const QString path = files.filePath(QLatin1String(name));
        EXPECT_TRUE(solid(width, height, colour).save(path, "BMP"));
        return path;
    }
    QImage storedIn(const QString& sql) { return storedpictures::storedPicture(data.treePath(), sql); }
    /// An album row of a contact of the folder 2001 whose display picture is of one colour, written in the open
    /// transaction (the next commit-and-reopen stores it).
    void addAlbumRow(int treeId, const QColor& colour)
    {
        const QByteArray jpeg = pictures::JpegCodec::encode(pictures::Bitmap::fromImage(solid(552, 470, colour)), 90);
        db::Query* insert = dmMain->IBQuery1;
        insert->close();
        insert->setSql(QStringLiteral("insert into TREEPEOPLE_PICS (TREEID, TREEPID, PIC_THUMB) values (:id, 2001, "
                                      ":pic)"));
        insert->setParam(QStringLiteral("id"), treeId);
        insert->setParam(QStringLiteral("pic"), jpeg);
        insert->execSql();
    }
    std::vector<tbi_thumb*> tiles() const
    {
        std::vector<tbi_thumb*> found;
        for (QObject* child : part->sbContactPics->widget()->children())
            if (auto* tile = qobject_cast<tbi_thumb*>(child))
                found.push_back(tile);
        return found;
    }
    std::vector<QRect> tileGeometries() const
    {
        std::vector<QRect> geometries;
        for (tbi_thumb* tile : tiles())
            geometries.push_back(tile->geometry());
        return geometries;
    }
    void showBrowser() { showInnerPage(Form1->pcContacts, Form1->pDBBrowser); }

    QTemporaryDir files;
    ContactPictures* part = nullptr;
};

} // namespace

TEST_F(ContactPicturesTest, AFileFittedInto250By250IsTheContactsPictureAfterItsSave)
{
    struct Case
    {
        int width;
        int height;
        QRect drawn; // where the picture lies in the stored 250 x 250
    };
    const Case cases[] = {
        {100, 50, QRect(75, 100, 100, 50)}, // smaller: unscaled, centred
        {500, 250, QRect(0, 62, 250, 125)}, // wider: the full width
        {300, 600, QRect(62, 0, 125, 250)}, // taller: the full height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        clickNode(QStringLiteral("1 2001"));
        showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
        program.dialogs.answerPicture(pictureFile("face.bmp", c.width, c.height, Qt::blue));
        click(part->aLbButton7);
        // The picture is in the pending edit and shows at once; nothing is posted yet.
        EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Edit);
        EXPECT_FALSE(pages->EDBImage1->picture().isNull());
        const QString pictures = QStringLiteral("select count(*) from TREEPEOPLE where PICTURE is not null");
        EXPECT_EQ(Reader(data.treePath()).value(pictures), &c == cases ? QStringLiteral("0") : QStringLiteral("1"));

        Form1->SaveAndOpenTreeDatabase();
        EXPECT_EQ(Reader(data.treePath()).value(pictures), QStringLiteral("1"));
        const QImage picture = storedIn(QStringLiteral("select PICTURE from TREEPEOPLE where FNAME = 'Ann'"));
        ASSERT_EQ(picture.size(), QSize(250, 250));
        const QRect inner = c.drawn.adjusted(4, 4, -4, -4);
        EXPECT_TRUE(near(picture.pixel(inner.topLeft()), Qt::blue));
        EXPECT_TRUE(near(picture.pixel(inner.bottomRight()), Qt::blue));
        if (c.drawn.left() > 4) {
            EXPECT_TRUE(near(picture.pixel(c.drawn.left() - 4, 125), kMoneyGreen));
        }
        if (c.drawn.top() > 4) {
            EXPECT_TRUE(near(picture.pixel(125, c.drawn.top() - 4), kMoneyGreen));
        }
        EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    }
}

TEST_F(ContactPicturesTest, TheDialogOffersEveryKindTheLoaderReadsAndNothingElse)
{
    clickNode(QStringLiteral("1 2001"));
    click(part->aLbButton7);
    ASSERT_EQ(program.dialogs.shown().size(), 1u);
    // In Qt's form: "All (*.gif *.pcx ...);;CompuServe GIF Image (*.gif);;PCX Image (*.pcx *.pcc *.scr);;...".
    const QStringList entries = program.dialogs.shown()[0].text.split(QStringLiteral(";;"));
    ASSERT_GE(entries.size(), 3);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("All (")));
    EXPECT_EQ(entries[1], QStringLiteral("CompuServe GIF Image (*.gif)"));
    EXPECT_EQ(entries[2], QStringLiteral("PCX Image (*.pcx *.pcc *.scr)"));
    auto patternsOf = [](const QString& entry) {
        return entry.section(QLatin1Char('('), -1).chopped(1).split(QLatin1Char(' '));
    };
    QStringList all = patternsOf(entries[0]);
    QStringList kinds;
    for (qsizetype i = 1; i < entries.size(); ++i)
        kinds += patternsOf(entries[i]);
    EXPECT_EQ(all, kinds); // each kind once, in the order of "All"
    QStringList loaded;
    for (const QString& extension : pictures::PictureFormats::extensions())
        loaded << QStringLiteral("*.") + extension;
    all.sort();
    loaded.sort();
    EXPECT_EQ(all, loaded);
    // Cancelled: nothing changes.
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Browse);
}

TEST_F(ContactPicturesTest, AGifGivesItsFirstFrame)
{
    // Two frames: blue, then red; the contact picture is the blue one, fitted unscaled.
    const QString first = pictureFile("first.bmp", 100, 50, Qt::blue);
    const QString second = pictureFile("second.bmp", 100, 50, Qt::red);
    const QString gif = files.filePath(QStringLiteral("face.gif"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-delay"), QStringLiteral("10"), first, second, gif}),
              0);
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    program.dialogs.answerPicture(gif);
    click(part->aLbButton7);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    Form1->SaveAndOpenTreeDatabase();
    const QImage picture = storedIn(QStringLiteral("select PICTURE from TREEPEOPLE where FNAME = 'Ann'"));
    ASSERT_EQ(picture.size(), QSize(250, 250));
    EXPECT_TRUE(near(picture.pixel(80, 105), Qt::blue));
    EXPECT_TRUE(near(picture.pixel(170, 145), Qt::blue));
    EXPECT_TRUE(near(picture.pixel(70, 125), kMoneyGreen));
}

TEST_F(ContactPicturesTest, FileButtonsWithoutAPictureFile)
{
    clickNode(QStringLiteral("1 2001"));
    // A name that names no file: the record is put into edit mode, nothing is written and nothing is shown.
    program.dialogs.answerPicture(files.filePath(QStringLiteral("gone.bmp")));
    click(part->aLbButton7);
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Edit);
    EXPECT_TRUE(dmMain->ftbContacts->fieldByName(QStringLiteral("PICTURE"))->isNull());
    EXPECT_TRUE(program.dialogs.messages().isEmpty());
    dmMain->ftbContacts->cancel();

    // A file the loader cannot read: its error is shown and nothing is written.
    const QString damaged = files.filePath(QStringLiteral("damaged.jpg"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8 not really a JPEG");
    file.close();
    program.dialogs.answerPicture(damaged);
    click(part->aLbButton7);
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(dmMain->ftbContacts->fieldByName(QStringLiteral("PICTURE"))->isNull());
}

TEST_F(ContactPicturesTest, PasteTakesTheClipboardsBitmapAndIsSilentWithoutOne)
{
    clickNode(QStringLiteral("1 2001"));
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("no picture here"));
    click(part->aLbButton8);
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Browse);
    EXPECT_TRUE(program.dialogs.shown().empty());

    clipboard->setImage(solid(600, 300, Qt::red));
    if (!clipboard->mimeData() || !clipboard->mimeData()->hasImage())
        GTEST_SKIP() << "the platform's clipboard keeps no picture";
    click(part->aLbButton8);
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Edit);
    EXPECT_EQ(part->TempImage->bitmap().size(), QSize(600, 300));
    Form1->SaveAndOpenTreeDatabase();
    const QImage stored = storedIn(QStringLiteral("select PICTURE from TREEPEOPLE where FNAME = 'Ann'"));
    ASSERT_EQ(stored.size(), QSize(250, 250));
    EXPECT_TRUE(near(stored.pixel(125, 125), Qt::red));
    EXPECT_TRUE(near(stored.pixel(125, 40), kMoneyGreen)); // 600 x 300 lies at (0, 62, 250, 125)
}

TEST_F(ContactPicturesTest, InAFolderWithoutContactsThePictureStartsANewContact)
{
    clickNode(QStringLiteral("1"));
    program.dialogs.answerPicture(pictureFile("new.bmp", 40, 40, Qt::green));
    click(part->aLbButton7);
    EXPECT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Insert);
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from TREEPEOPLE where TREEPID = 1")),
              QStringLiteral("1"));
    const QImage stored = storedIn(QStringLiteral("select PICTURE from TREEPEOPLE where TREEPID = 1"));
    ASSERT_EQ(stored.size(), QSize(250, 250));
    EXPECT_TRUE(near(stored.pixel(125, 125), Qt::green));
    EXPECT_TRUE(near(stored.pixel(100, 100), kMoneyGreen)); // 40 x 40 lies at (105, 105)
}

TEST_F(ContactPicturesTest, TheAlbumButtonWritesTheCurrentRowsDisplayPictureAndTheLoadedPicture)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    program.dialogs.answerPicture(pictureFile("one.bmp", 300, 200, Qt::blue));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    // An empty album: the edit request starts a row linked to the contact; both pictures show at once.
    EXPECT_EQ(dmMain->ftbContactPics->state(), db::DataSetState::Insert);
    EXPECT_EQ(part->imgTempContactPic->size(), QSize(552, 470));
    EXPECT_FALSE(part->dbContactSmallPic->picture().isNull());
    EXPECT_FALSE(part->EDBImage6->picture().isNull());
    Form1->SaveAndOpenTreeDatabase();

    const QString row = QStringLiteral(" from TREEPEOPLE_PICS where TREEID = 2101 and TREEPID = 2001");
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*)") + row), QStringLiteral("1"));
    QImage display = storedIn(QStringLiteral("select PIC_THUMB") + row);
    ASSERT_EQ(display.size(), QSize(552, 470));
    EXPECT_TRUE(near(display.pixel(130, 140), Qt::blue)); // 300 x 200 lies unscaled at (126, 135)
    EXPECT_TRUE(near(display.pixel(120, 140), kMoneyGreen));
    EXPECT_TRUE(near(display.pixel(130, 130), kMoneyGreen));
    QImage original = storedIn(QStringLiteral("select PIC_ORIGINAL") + row);
    EXPECT_EQ(original.size(), QSize(300, 200));

    // A second picture without "Ins" first replaces both pictures of the current row.
    clickNode(QStringLiteral("1 2001"));
    program.dialogs.answerPicture(pictureFile("two.bmp", 1104, 470, Qt::red));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    EXPECT_EQ(dmMain->ftbContactPics->state(), db::DataSetState::Edit);
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*)") + row), QStringLiteral("1"));
    display = storedIn(QStringLiteral("select PIC_THUMB") + row);
    EXPECT_TRUE(near(display.pixel(276, 235), Qt::red));
    EXPECT_TRUE(near(display.pixel(276, 100), kMoneyGreen)); // 1104 x 470 scaled to (0, 117, 552, 235)
    EXPECT_EQ(storedIn(QStringLiteral("select PIC_ORIGINAL") + row).size(), QSize(1104, 470));
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
}

// The album's one row: its description typed into the open cell, then "Ins" and a picture loaded: the picture
// goes into a new row, and the first row keeps its picture with the description.
TEST_F(ContactPicturesTest, InsWithTheAlbumsCellOpenStartsANewRowForTheNextPicture)
{
    clickNode(QStringLiteral("1 2001"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    program.dialogs.answerPicture(pictureFile("one.bmp", 300, 200, Qt::blue));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    click(Form1->aRxSpeedButton22); // "Save"
    ASSERT_EQ(pages->dbgPictures->rowCount(), 1);

    widgets::DBGrid* grid = pages->dbgPictures;
    clickCell(grid, 0, 1);
    typeKeys(QStringLiteral("about to add"));
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    click(Form1->aRxSpeedButton6); // "Ins"
    EXPECT_EQ(grid->rowCount(), 2);
    program.dialogs.answerPicture(pictureFile("two.bmp", 200, 100, Qt::red));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    click(Form1->aRxSpeedButton22); // "Save"
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();

    const QString rows = QStringLiteral(" from TREEPEOPLE_PICS where TREEID = 2101 and TREEPID = 2001");
    ASSERT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*)") + rows), QStringLiteral("2"));
    const QImage first =
        storedIn(QStringLiteral("select PIC_ORIGINAL") + rows + QStringLiteral(" and DESCRIPTION = 'about to add'"));
    EXPECT_EQ(first.size(), QSize(300, 200));
    EXPECT_TRUE(near(first.pixel(150, 100), Qt::blue));
    const QImage second =
        storedIn(QStringLiteral("select PIC_ORIGINAL") + rows + QStringLiteral(" and DESCRIPTION is null"));
    EXPECT_EQ(second.size(), QSize(200, 100));
    EXPECT_TRUE(near(second.pixel(100, 50), Qt::red));
}

// An album row begun in a folder without a contact: the advice to add the contact first can be followed, and
// the row goes with the contact added.
TEST_F(ContactPicturesTest, AnAlbumRowBegunWithoutAContactGoesWithTheContactAddedNext)
{
    clickNode(QStringLiteral("1 2001"));
    clickNode(QStringLiteral("1")); // the Contacts root holds no contact
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    click(Form1->aRxSpeedButton6); // "Ins" on the album
    widgets::DBGrid* grid = pages->dbgPictures;
    ASSERT_EQ(grid->rowCount(), 1);
    clickCell(grid, 0, 1);
    typeKeys(QStringLiteral("waiting"));
    program.dialogs.answerPicture(pictureFile("one.bmp", 30, 20, Qt::blue));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    ASSERT_EQ(program.dialogs.messages().size(), 1);
    EXPECT_TRUE(program.dialogs.messages().first().contains(QStringLiteral("Add the contact first")));

    program.dialogs.clear();
    showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
    click(Form1->aRxSpeedButton6); // "Ins": the contact
    EXPECT_TRUE(program.dialogs.shown().empty()) << program.dialogs.messages().join('\n').toStdString();
    ASSERT_EQ(dmMain->ftbContacts->state(), db::DataSetState::Insert);
    typeInto(pages->edContactFNAME, QStringLiteral("Zoe"));
    click(Form1->aRxSpeedButton22); // "Save"
    EXPECT_TRUE(program.dialogs.shown().empty()) << program.dialogs.messages().join('\n').toStdString();

    Reader tree(data.treePath());
    const QString zoe = tree.value(QStringLiteral("select treeid || ':' || treepid from treepeople where fname = 'Zoe'"));
    ASSERT_FALSE(zoe.isEmpty());
    EXPECT_EQ(zoe.section(QLatin1Char(':'), 1), QStringLiteral("1"));
    EXPECT_EQ(tree.value(QStringLiteral("select list(treeid || ':' || treepid) from treepeople_pics where "
                                        "description = 'waiting'")),
              zoe);
}

// A contact being entered and not yet saved has no TREEID: its album takes the picture all the same, and the
// picture follows the contact to the TREEID its first save gives it, also when the contact is left before that.
TEST_F(ContactPicturesTest, TheAlbumButtonPutsThePictureIntoANewContactNotYetSaved)
{
    struct Case
    {
        const char* name;
        bool leftFirst; // another node clicked before "Save"
    };
    const Case cases[] = {{"Dan", false}, {"Eve", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickNode(QStringLiteral("1 2001"));
        showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
        click(Form1->aRxSpeedButton6); // "Ins"
        typeInto(pages->edContactFNAME, QLatin1String(c.name));
        showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
        program.dialogs.answerPicture(pictureFile("new.bmp", 300, 200, Qt::blue));
        QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
        EXPECT_FALSE(part->dbContactSmallPic->picture().isNull());
        if (c.leftFirst)
            clickNode(QStringLiteral("1"));
        click(Form1->aRxSpeedButton22); // "Save"
        EXPECT_TRUE(program.dialogs.messages().isEmpty()) << program.dialogs.messages().join('\n').toStdString();

        const QString contact = Reader(data.treePath())
                                    .value(QStringLiteral("select treeid from treepeople where fname = '%1' and "
                                                          "treepid = 2001")
                                               .arg(QLatin1String(c.name)));
        ASSERT_FALSE(contact.isEmpty());
        const QImage original =
            storedIn(QStringLiteral("select PIC_ORIGINAL from TREEPEOPLE_PICS where TREEID = %1 and TREEPID = 2001")
                         .arg(contact));
        EXPECT_EQ(original.size(), QSize(300, 200));
        EXPECT_TRUE(near(original.pixel(150, 100), Qt::blue));
    }
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")),
              QStringLiteral("2"));
}

TEST_F(ContactPicturesTest, TheAlbumButtonSaysSoWhenTheFolderHoldsNoContact)
{
    clickNode(QStringLiteral("1"));
    showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
    program.dialogs.answerPicture(pictureFile("one.bmp", 300, 200, Qt::blue));
    QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
    // Said before a file is asked for; no album row is begun.
    EXPECT_EQ(program.dialogs.messages().size(), 1);
    EXPECT_TRUE(std::none_of(program.dialogs.shown().begin(), program.dialogs.shown().end(),
                             [](const auto& shown) { return shown.kind == ui::ScriptedDialogs::Kind::Picture; }));
    EXPECT_EQ(dmMain->ftbContactPics->state(), db::DataSetState::Browse);
    click(Form1->aRxSpeedButton22); // "Save"
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")),
              QStringLiteral("0"));
}

// A click made while "Save" runs is handed over ahead of the keys that walk the rebuilt tree back to the folder:
// it still serves the contact shown, not the category root's first contact nor none.
TEST_F(ContactPicturesTest, TheAlbumButtonClickedWhileSaveRunsServesTheContactShown)
{
    struct Case
    {
        const char* name;
        QColor colour;
        bool contactUnderRoot; // the Contacts root holds a contact of its own
    };
    const Case cases[] = {{"no contact under the root", Qt::blue, false}, {"Rob under the root", Qt::red, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contactUnderRoot) {
            db::Query* insert = dmMain->IBQuery1;
            insert->close();
            insert->setSql(QStringLiteral("insert into TREEPEOPLE (TREEID, TREEPID, FNAME) values (2201, 1, 'Rob')"));
            insert->execSql();
        }
        clickNode(QStringLiteral("1 2001"));
        showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
        program.dialogs.answerPicture(pictureFile("shown.bmp", 300, 200, c.colour));
        QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton); // "Save", its walk's keys still posted
        QTest::mouseClick(part->btnLoadNewPic, Qt::LeftButton);
        QCoreApplication::processEvents();
        click(Form1->aRxSpeedButton22); // "Save"
        EXPECT_TRUE(program.dialogs.messages().isEmpty()) << program.dialogs.messages().join('\n').toStdString();

        Reader tree(data.treePath());
        EXPECT_EQ(tree.value(QStringLiteral("select count(*) from TREEPEOPLE_PICS where TREEID = 2201")),
                  QStringLiteral("0"));
        const QImage original =
            storedIn(QStringLiteral("select PIC_ORIGINAL from TREEPEOPLE_PICS where TREEID = 2101 and TREEPID = 2001"));
        EXPECT_EQ(original.size(), QSize(300, 200));
        EXPECT_TRUE(near(original.pixel(150, 100), c.colour));
    }
}

TEST_F(ContactPicturesTest, TheBrowserShowsTheContactsAlbumAsTilesInTheChosenSize)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i)
        addAlbumRow(2101, colours[i]);
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    const int before = part->pbContctPics->value();
    showBrowser();

    // "x4": rows of four tiles of 125.
    std::vector<QRect> expected{
        {0, 0, 125, 125}, {127, 0, 125, 125}, {254, 0, 125, 125}, {381, 0, 125, 125}, {0, 127, 125, 125}};
    EXPECT_EQ(tileGeometries(), expected);
    EXPECT_EQ(part->pbContctPics->maximum(), 5);
    EXPECT_EQ(part->pbContctPics->value(), 5);
    EXPECT_NE(before, 5);
    std::vector<QRgb> shown;
    for (tbi_thumb* tile : tiles()) {
        ASSERT_EQ(tile->pic().image().size(), QSize(552, 470));
        shown.push_back(tile->pic().image().pixel(276, 235));
    }
    for (const QColor& colour : colours)
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [&](QRgb p) { return near(p, colour); }), 1);

    // A click on "x2": only that box stays checked, tiles of 250 two to a row.
    QTest::mouseClick(part->cbCx2, Qt::LeftButton, {}, QPoint(6, part->cbCx2->height() / 2));
    EXPECT_TRUE(part->cbCx2->isChecked());
    EXPECT_FALSE(part->cbCx4->isChecked());
    EXPECT_FALSE(part->cbCx8->isChecked());
    EXPECT_TRUE(part->sbContactPics->isVisible());
    expected = {{0, 0, 250, 250}, {252, 0, 250, 250}, {0, 252, 250, 250}, {252, 252, 250, 250}, {0, 504, 250, 250}};
    EXPECT_EQ(tileGeometries(), expected);

    // Another contact without album rows: the box is emptied and the bar keeps its position.
    Reader(data.treePath())
        .exec(QStringLiteral("insert into TREEPEOPLE (TREEID, TREEPID, FNAME) values (2102, 2001, 'Zed')"));
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    ASSERT_TRUE(dmMain->ftbContacts->locate(QStringLiteral("TREEID"), 2102));
    Form1->ManageContactImageBrowser();
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(part->pbContctPics->value(), 5);
}

TEST_F(ContactPicturesTest, TheBrowserLeavesOutRowsOfTheContactsTreeIdInAnotherFolder)
{
    // Left by a contact of the Contacts root that had this TREEID before, in a database of an earlier version.
    const QByteArray jpeg = pictures::JpegCodec::encode(pictures::Bitmap::fromImage(solid(552, 470, Qt::red)), 90);
    Reader(data.treePath())
        .exec(QStringLiteral("insert into TREEPEOPLE_PICS (TREEID, TREEPID, PIC_THUMB) values (2101, 1, :pic)"),
              {{QStringLiteral("pic"), jpeg}});
    addAlbumRow(2101, Qt::blue);
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    showBrowser();
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_TRUE(near(tiles().front()->pic().image().pixel(276, 235), Qt::blue));
}

TEST_F(ContactPicturesTest, ANodeClickRefillsTheBrowserOnlyWhileItsPageIsShown)
{
    addAlbumRow(2101, Qt::red);
    addAlbumRow(2101, Qt::blue);
    // A row saved before a picture was loaded into it has no tile, and costs no error.
    Reader(data.treePath())
        .exec(
            QStringLiteral("insert into TREEPEOPLE_PICS (TREEID, TREEPID, DESCRIPTION) values (2101, 2001, 'later')"));
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    EXPECT_TRUE(tiles().empty());
    showBrowser();
    EXPECT_EQ(tiles().size(), 2u);
    EXPECT_EQ(part->pbContctPics->maximum(), 3);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    clickNode(QStringLiteral("1"));
    EXPECT_TRUE(tiles().empty());
    clickNode(QStringLiteral("1 2001"));
    EXPECT_EQ(tiles().size(), 2u);
    showInnerPage(Form1->pcContacts, Form1->tsContactList);
    EXPECT_EQ(tiles().size(), 2u);
}

TEST_F(ContactPicturesTest, ADamagedAlbumPictureIsSkippedWithOneMessage)
{
    addAlbumRow(2101, Qt::red);
    Reader(data.treePath())
        .exec(QStringLiteral("insert into TREEPEOPLE_PICS (TREEID, TREEPID, PIC_THUMB) values (2101, 2001, :p)"),
              {{QStringLiteral("p"), QByteArray("not a picture")}});
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    showBrowser();
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles().size(), 1u);
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors().value(0).startsWith(QStringLiteral("A picture stored in the database cannot "
                                                                            "be shown: ")));
}

TEST_F(ContactPicturesTest, WithNoContactCurrentTheBrowserShowsNothing)
{
    addAlbumRow(2101, Qt::red);
    addAlbumRow(2101, Qt::blue);
    Form1->SaveAndOpenTreeDatabase();
    // A category root holds no contact, its own category's or another's, whatever page the Files pager shows:
    // with the folder browser there, a click on a node that is no scanned folder refills no other browser.
    struct Case
    {
        const char* root;
        QWidget* filesPage;
    };
    for (const Case& c : {Case{"1", Form1->tsFileList}, Case{"1", Form1->OriginalImages}, Case{"90", Form1->tsFileList},
                          Case{"90", Form1->OriginalImages}}) {
        SCOPED_TRACE(c.root + std::string(" ") + c.filesPage->objectName().toStdString());
        Form1->pcFiles->setActivePage(Form1->tsFileList);
        clickNode(QStringLiteral("1 2001"));
        showBrowser();
        ASSERT_EQ(tiles().size(), 2u);
        Form1->pcFiles->setActivePage(c.filesPage);
        clickNode(QLatin1String(c.root));
        EXPECT_TRUE(tiles().empty());
    }
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(ContactPicturesTest, ARebuildStartedWhileTilesAreMadeLeavesTheLaterContactsAlbum)
{
    // Ann (2101) has four pictures; while her first tile lets messages run, Bea becomes current and her album is
    // built. Whether Bea has pictures or none, the box ends with Bea's album and nothing of Ann's.
    for (int i = 0; i < 4; ++i)
        addAlbumRow(2101, Qt::red);
    addAlbumRow(2103, Qt::blue);
    addAlbumRow(2103, Qt::blue);
    Reader tree(data.treePath());
    tree.exec(QStringLiteral("insert into TREEPEOPLE (TREEID, TREEPID, FNAME) values (2103, 2001, 'Bea')"));
    tree.exec(QStringLiteral("insert into TREEPEOPLE (TREEID, TREEPID, FNAME) values (2104, 2001, 'Cid')"));
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("1 2001"));
    for (auto [later, tileCount] : {std::pair{2103, 2u}, std::pair{2104, 0u}}) {
        SCOPED_TRACE(later);
        ASSERT_TRUE(dmMain->ftbContacts->locate(QStringLiteral("TREEID"), 2101));
        bool switched = false;
        QTimer::singleShot(0, [&, later = later] {
            switched = dmMain->ftbContacts->locate(QStringLiteral("TREEID"), later);
            Form1->ManageContactImageBrowser();
        });
        Form1->ManageContactImageBrowser();
        ASSERT_TRUE(switched);
        const std::vector<tbi_thumb*> shown = tiles();
        EXPECT_EQ(shown.size(), tileCount);
        for (tbi_thumb* tile : shown)
            EXPECT_TRUE(near(tile->pic().image().pixel(10, 10), Qt::blue));
    }
}
