/*
 * Drives the URL page's snapshot controls through the main window. A fixture writes a small local
 * web page into a temporary folder and stores its path as URL record 3201 under folder 3002. It
 * then saves and clicks that folder, so the record is current. Tests press "Download Screenshot"
 * to load the address into the embedded browser and "Save to database" to turn the loaded page
 * into stored snapshots, then read the tree database through their own connection. Tests that need
 * Qt WebEngine skip themselves when the build lacks it or it cannot load the page. A subclass runs
 * with the engine's sandbox variables removed.
 */
#include "StoredPictures.h"
#include "explorer/RecordPagesFixture.h"

#include "catalogue/PictureFitting.h"
#include "catalogue/PictureImage.h"
#include "catalogue/window/UrlSnapshots.h"
#include "platform/widgets/WebBrowser.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBMemo.h"
#include "explorer/window/RecordPages.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#ifdef HAVE_QT_WEBENGINE
#include <QSignalSpy>
#include <QWebEngineView>
#endif

#include <cstdlib>
#include <utility>
#include <vector>

#include <unistd.h>

using storedpictures::kMoneyGreen;
using storedpictures::near;
using storedpictures::storedPicture;
using testsupport::Reader;

namespace {

/// The records fixture with a web page on disk: a red page with a blue square of 100 pixels at its top left,
/// whose address is the URL record 3201 of the folder 3002.
class UrlSnapshotsTest : public RecordPagesFixture
{
protected:
    // Runs once before the suite's first test, so both variables are in place before any engine
    // starts in this process.
    static void SetUpTestSuite()
    {
        // The engine's sandbox cannot run for the superuser, and the offscreen platform has no GPU.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        part = Form1->urlSnapshots;
        ASSERT_NE(part, nullptr);
        // margin 0 puts the 100-pixel blue square at the page's very top left, and overflow hidden
        // keeps scroll bars off the red.
        page = site.filePath(QStringLiteral("page.html"));
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body style='margin:0;background:#ff0000;overflow:hidden'>"
                   "<div style='width:100px;height:100px;background:#0000ff'></div></body></html>");
        file.close();
        // The row goes in through a separate connection. SaveAndOpenTreeDatabase reopens the
        // module's datasets so the row shows up, and clicking the folder node makes it the current
        // URL record, as the assertion below checks.
        Reader(data.treePath())
            .exec(QStringLiteral("insert into TREEURLS (TREEID, TREEPID, URL, DESCRIPTION) values (3201, 3002, '%1', "
                                 "'local page')")
                      .arg(page));
        Form1->SaveAndOpenTreeDatabase();
        clickNode(QStringLiteral("30 3002"));
        ASSERT_EQ(field(dmMain->ftbUrls, "URL"), page);
    }

    /// "Download Screenshot", then waits for the page; false when the engine could not load it.
    bool download()
    {
        click(part->aLbButton3);
#ifdef HAVE_QT_WEBENGINE
        QWebEngineView* view = part->WebBrowser1->view();
        if (!view)
            return false;
        // The spy counts loadFinished from here on, allowing up to 30 seconds; the first signal's
        // first argument is the engine's success flag.
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        if (loaded.isEmpty() && !loaded.wait(30000))
            return false;
        return loaded.first().first().toBool();
#else
        return false;
#endif
    }

    QTemporaryDir site;
    QString page;
    UrlSnapshots* part = nullptr;
};

} // namespace

TEST_F(UrlSnapshotsTest, SaveToDatabaseWritesBothSnapshotsOfThePageAtTheScreensSize)
{
    if (!WebBrowser::available())
        GTEST_SKIP() << "this build has no Qt WebEngine";
    if (!download())
        GTEST_SKIP() << "Qt WebEngine could not load a local page on this machine";
    // Loading the page changes nothing in the record.
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Browse);
    // The size before any snapshot, to show that drawing the page at the screen's size leaves the
    // control as it was.
    const QSize small = part->WebBrowser1->size();

    // The user is editing the record: the snapshots join the pending edit.
    dmMain->ftbUrls->edit();
    dmMain->ftbUrls->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QStringLiteral("edited page"));
    // With the description edit pending, saving the snapshots keeps the record in Edit and writes
    // nothing yet: PICTURE is still null in the file until SaveAndOpenTreeDatabase commits.
    click(part->aLbButton4);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Edit);
    EXPECT_EQ(part->WebBrowser1->size(), small);
    EXPECT_FALSE(part->EDBImage2->picture().isNull());
    EXPECT_FALSE(part->EDBImage3->picture().isNull());
    EXPECT_EQ(part->BigWWWScreenshot->bitmap().size(), QSize(537, 457));
    EXPECT_TRUE(
        Reader(data.treePath()).value(QStringLiteral("select count(*) from TREEURLS where PICTURE is not null")) ==
        QStringLiteral("0"));

    Form1->SaveAndOpenTreeDatabase();
    // The page was drawn at the screen's size, then each snapshot fitted into its size with its aspect kept.
    const QSize screen = Form1->screen()->size();
    struct Snapshot
    {
        const char* column;
        QSize size;
    };
    for (const Snapshot& s : {Snapshot{"PICTURE", QSize(250, 250)}, Snapshot{"BIG_PICTURE", QSize(537, 457)}}) {
        SCOPED_TRACE(s.column);
        const QImage stored = storedPicture(
            data.treePath(), QStringLiteral("select %1 from TREEURLS where DESCRIPTION = 'edited page'").arg(s.column));
        ASSERT_EQ(stored.size(), s.size);
        // fitRectangle gives where the screen-sized drawing sits inside the snapshot, and scale
        // maps page pixels onto it. For a 1000 by 800 screen in the 250-pixel square, drawn is 250
        // by 200 and scale is 0.25. Page point (40,40) then lands 10 pixels into drawn, inside the
        // blue square, which covers 25 pixels there.
        const QRect drawn = fitRectangle(s.size, screen);
        const double scale = double(drawn.width()) / screen.width();
        const auto at = [&](int x, int y) {
            return stored.pixel(drawn.left() + int(x * scale), drawn.top() + int(y * scale));
        };
        // (160,40) lies right of the 100-pixel square and must be red, as must the point 40 pixels
        // in from the bottom right corner.
        EXPECT_TRUE(near(at(40, 40), Qt::blue));
        EXPECT_TRUE(near(at(160, 40), Qt::red));
        EXPECT_TRUE(near(at(screen.width() - 40, screen.height() - 40), Qt::red));
        // Only a band wider than 4 pixels beside or above the drawing is checked: its middle must
        // be kMoneyGreen.
        if (drawn.left() > 4) {
            EXPECT_TRUE(near(stored.pixel(drawn.left() / 2, s.size.height() / 2), kMoneyGreen));
        }
        if (drawn.top() > 4) {
            EXPECT_TRUE(near(stored.pixel(s.size.width() / 2, drawn.top() / 2), kMoneyGreen));
        }
    }
}

TEST_F(UrlSnapshotsTest, InAFolderWithoutRecordsTheSnapshotsStartANewRecord)
{
    if (!WebBrowser::available())
        GTEST_SKIP() << "this build has no Qt WebEngine";
    if (!download())
        GTEST_SKIP() << "Qt WebEngine could not load a local page on this machine";
    // The control keeps its page when another folder is chosen.
    clickNode(QStringLiteral("30"));
    ASSERT_TRUE(dmMain->ftbUrls->isEmpty());
    // Folder 30 has no URL records, so the snapshots cannot join an edit and start an insert
    // instead, which the save writes under TREEPID 30.
    click(part->aLbButton4);
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Insert);
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select count(*) from TREEURLS where TREEPID = 30 and PICTURE is not null and "
                                        "BIG_PICTURE is not null")),
              QStringLiteral("1"));
}

TEST_F(UrlSnapshotsTest, SaveToDatabaseWithoutAPageSaysSoAndLeavesTheRecordAlone)
{
    // Nothing has been loaded: the save reports one error and leaves the record in Browse. Only a
    // build without WebEngine is checked for naming it.
    click(part->aLbButton4);
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Browse);
    if (!WebBrowser::available()) {
        EXPECT_TRUE(program.dialogs.errors()[0].contains(QStringLiteral("WebEngine")));
    }
}

/// The URL page with the page engine's sandbox left on, as a user starts the program.
class UrlSnapshotsWithSandboxTest : public UrlSnapshotsTest
{
protected:
    // The base SetUp runs first, with the variables from SetUpTestSuite still set. Each variable
    // is then saved and removed, and TearDown puts the saved values back before the base
    // tear-down.
    void SetUp() override
    {
        UrlSnapshotsTest::SetUp();
        for (const char* name : {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"}) {
            kept.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : kept)
            qputenv(name, value);
        UrlSnapshotsTest::TearDown();
    }
    // Each removed variable's name with the value qgetenv gave, empty when it was not set.
    std::vector<std::pair<const char*, QByteArray>> kept;
};

TEST_F(UrlSnapshotsWithSandboxTest, AnEngineThatCannotStartForTheSuperuserSaysWhyAndTheProgramKeepsWhatWasTyped)
{
    if (!WebBrowser::available())
        GTEST_SKIP() << "this build has no Qt WebEngine";
    if (::getuid() != 0)
        GTEST_SKIP() << "the engine refuses only the superuser";
    // A description typed and not yet saved, then "Download Screenshot".
    widgets::DBMemo* description = Form1->recordPages->meUrlDESCRIPTION;
    description->setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the memo's text, so the typed words replace it.
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(description, QStringLiteral("typed before the browser"));
    click(part->aLbButton3);
    // The download fails with one error naming the variable to set, and no browser view is made.
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors()[0].contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")))
        << program.dialogs.errors()[0].toStdString();
    EXPECT_EQ(part->WebBrowser1->view(), nullptr);

    // The program runs on: the description is saved.
    click(Form1->aRxSpeedButton22); // "Save"
    // Saving adds no error, and the separate connection reads the typed description back by the
    // page's address.
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select DESCRIPTION from TREEURLS where URL = '%1'").arg(page))
                  .toStdString(),
              "typed before the browser");
}

TEST_F(UrlSnapshotsTest, AnAddressThatCannotBeNavigatedToIsAnError)
{
    clickNode(QStringLiteral("30 3001"));
    // Record 3101 of folder 3001 holds no address, so there is nothing to navigate to; the record
    // stays in Browse.
    ASSERT_TRUE(dmMain->ftbUrls->locate(QStringLiteral("TREEID"), 3101)); // no address at all
    click(part->aLbButton3);
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Browse);
}

TEST_F(UrlSnapshotsTest, DownloadScreenshotLoadsTheAddressStillBeingTyped)
{
    if (!WebBrowser::available())
        GTEST_SKIP() << "this build has no Qt WebEngine";
    clickNode(QStringLiteral("30 3001"));
    ASSERT_TRUE(dmMain->ftbUrls->locate(QStringLiteral("TREEID"), 3101)); // no address yet
    widgets::DBEdit* address = Form1->recordPages->DBEdit19;
    address->setFocus();
    // The address is typed but not posted, with focus still in the edit. The download takes the
    // typed text, so URL holds the page and the record is in Edit.
    QTest::keyClicks(address, page);
    ASSERT_TRUE(address->hasFocus());
    click(part->aLbButton3);
    EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(field(dmMain->ftbUrls, "URL"), page);
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Edit);
#ifdef HAVE_QT_WEBENGINE
    QWebEngineView* view = part->WebBrowser1->view();
    ASSERT_NE(view, nullptr);
    // The view may report its address later. While it is still empty, up to 30 seconds are allowed
    // for urlChanged before it is compared with the page's file URL.
    QSignalSpy changed(view, &QWebEngineView::urlChanged);
    if (view->url().isEmpty())
        changed.wait(30000);
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(page));
#endif
}

TEST_F(UrlSnapshotsTest, TheBrowserBoxShowsItsWholeCaption)
{
    // The narrow box cannot hold its caption on one line: the caption wraps inside it, no word cut.
    QGroupBox* box = part->gbBrowserAndImage;
    QLabel* caption = box->findChild<QLabel*>(QStringLiteral("lBrowserAndImage"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("TBrowser and TImage"));
    EXPECT_TRUE(box->title().isEmpty()) << "a second caption, cut at the box's edge";
    EXPECT_TRUE(box->rect().contains(caption->geometry()));
    EXPECT_TRUE(caption->wordWrap());
    // A height of at least heightForWidth means every wrapped line fits. Each word being no wider
    // than the contents means wrapping never splits a word, and the browser must start below the
    // caption.
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
    for (const QString& word : caption->text().split(QLatin1Char(' ')))
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(word), caption->contentsRect().width()) << word.toStdString();
    EXPECT_GE(part->WebBrowser1->y(), caption->geometry().bottom());
}
