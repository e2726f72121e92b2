// The folder picture browser of the Files page: its tiles, the size boxes, the Files pager and a refill
// interrupted by a click.

#include "CataloguedPictures.h"

#include "catalogue/window/FolderBrowser.h"

#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

#include <vector>

namespace {

/// Counts how often a widget is hidden: a refill started by a size box hides its scroll box once.
class HideSpy : public QObject
{
public:
    explicit HideSpy(QWidget* widget) { widget->installEventFilter(this); }
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

/// The folder 7001 "Trip" holds three JPEGs (red, green, blue) between an animated GIF and a damaged PNG, and a
/// file that is no picture by its name; the volume's top folder holds top.jpg (yellow), "Deeper" one JPEG.
class FolderBrowserTest : public CataloguedPictures
{
protected:
    void SetUp() override
    {
        CataloguedPictures::SetUp();
        browser = Form1->folderBrowser;
        addFile(7101, 7001, "Trip/a.jpg", solidJpeg(Qt::red));
        addAnimatedGif(7102, 7001, "Trip/moving.gif");
        addFile(7103, 7001, "Trip/b.JPG", solidJpeg(Qt::green));
        addDamagedPng(7104, 7001, "Trip/broken.png");
        addFile(7105, 7001, "Trip/c.jpeg", solidJpeg(Qt::blue, 200, 300));
        addFile(7106, 7001, "Trip/d.jpg.bak", solidJpeg(Qt::red));
        addFile(7201, 7002, "Trip/Deeper/e.jpg", solidJpeg(Qt::red));
        addFile(7301, 7000, "top.jpg", solidJpeg(Qt::yellow));
        Form1->SaveAndOpenTreeDatabase();
        showInnerPage(Form1->pcFiles, Form1->OriginalImages);
    }

    std::vector<tbi_thumb*> tiles() const { return CataloguedPictures::tiles(browser->sbFolderImages); }
    std::vector<QRect> tileGeometries() const { return CataloguedPictures::tileGeometries(browser->sbFolderImages); }
    std::vector<QString> tileColours() const { return CataloguedPictures::tileColours(browser->sbFolderImages); }

    FolderBrowser* browser = nullptr;
};

const QString kRed = QStringLiteral("100");
const QString kGreen = QStringLiteral("010");
const QString kBlue = QStringLiteral("001");
const QString kYellow = QStringLiteral("110");

} // namespace

TEST_F(FolderBrowserTest, AClickOnAScannedFolderShowsItsReadablePicturesInRowOrder)
{
    QProgressBar* bar = browser->LoadingNodeFolderImages;
    QSignalSpy positions(bar, &QProgressBar::valueChanged);
    clickNode(QStringLiteral("210 7000 7001"));

    EXPECT_EQ(tileColours(), (std::vector<QString>{kRed, kGreen, kBlue}));
    EXPECT_EQ(tileGeometries(), (std::vector<QRect>{{0, 0, 125, 125}, {127, 0, 125, 125}, {254, 0, 125, 125}}));
    std::vector<int> shown;
    for (const QList<QVariant>& p : positions)
        shown.push_back(p.at(0).toInt());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_TRUE(program.dialogs.shown().empty());

    // Each tile shows the fitted picture itself, money green around a picture of another shape, and carries
    // it as a JPEG stream of the best quality.
    tbi_thumb* first = tiles().front();
    EXPECT_EQ(first->pic().image().size(), QSize(250, 250));
    EXPECT_EQ(first->pic().image().pixelColor(125, 5), QColor(192, 220, 192));
    const QByteArray stream = first->pic().data();
    const pictures::Picture decoded = pictures::JpegCodec::decode(
        pictures::ByteView(reinterpret_cast<const std::uint8_t*>(stream.constData()), std::size_t(stream.size())));
    for (QPoint at : {QPoint(125, 125), QPoint(125, 5)}) {
        const QColor inStream = decoded.bitmap.image().pixelColor(at);
        const QColor shown = first->pic().image().pixelColor(at);
        EXPECT_NEAR(inStream.red(), shown.red(), 3);
        EXPECT_NEAR(inStream.green(), shown.green(), 3);
        EXPECT_NEAR(inStream.blue(), shown.blue(), 3);
    }

    // The tile paints its picture under a sunken frame: two black rings on the top and left, two white on the
    // right and bottom.
    const QImage painted = first->grab().toImage();
    ASSERT_EQ(painted.size(), QSize(125, 125));
    for (int ring : {0, 1}) {
        EXPECT_EQ(painted.pixelColor(60, ring), QColor(Qt::black));
        EXPECT_EQ(painted.pixelColor(ring, 60), QColor(Qt::black));
        EXPECT_EQ(painted.pixelColor(124 - ring, 60), QColor(Qt::white));
        EXPECT_EQ(painted.pixelColor(60, 124 - ring), QColor(Qt::white));
    }
    EXPECT_GT(painted.pixelColor(62, 62).red(), 200);
    EXPECT_LT(painted.pixelColor(62, 62).green(), 50);

    // A volume node shows only the pictures of its top folder.
    clickNode(QStringLiteral("210 7000"));
    EXPECT_EQ(tileColours(), (std::vector<QString>{kYellow}));
}

TEST_F(FolderBrowserTest, SizeBoxesLeaveOneBoxCheckedAndRefillEvenForANodeOfAnotherCategory)
{
    clickNode(QStringLiteral("210 7000 7001"));
    HideSpy refills(browser->sbFolderImages);

    clickBox(browser->cbFx2);
    EXPECT_TRUE(browser->cbFx2->isChecked());
    EXPECT_FALSE(browser->cbFx4->isChecked());
    EXPECT_FALSE(browser->cbFx6->isChecked());
    EXPECT_EQ(refills.hides, 2); // x2 checked, then x4 unchecked
    EXPECT_TRUE(browser->sbFolderImages->isVisible());
    EXPECT_EQ(tileGeometries(), (std::vector<QRect>{{0, 0, 250, 250}, {252, 0, 250, 250}, {0, 252, 250, 250}}));

    // Clicking the checked box: unchecked, then checked again, each change a refill.
    clickBox(browser->cbFx2);
    EXPECT_TRUE(browser->cbFx2->isChecked());
    EXPECT_EQ(refills.hides, 4);
    EXPECT_EQ(tiles().size(), 3u);

    // Space toggles a box without the click rule: x2 and x8 both checked.
    browser->cbFx6->setFocus();
    QTest::keyClick(browser->cbFx6, Qt::Key_Space);
    EXPECT_TRUE(browser->cbFx2->isChecked());
    EXPECT_TRUE(browser->cbFx6->isChecked());
    EXPECT_EQ(refills.hides, 5);
    EXPECT_EQ(tileGeometries(), (std::vector<QRect>{{0, 0, 62, 62}, {316, 0, 62, 62}, {64, 252, 62, 62}}));

    // A click on a node that is no scanned folder ends the road before the browser; a size box still refills
    // it, for that node, which has no files.
    clickNode(QStringLiteral("1"));
    EXPECT_EQ(tiles().size(), 3u);
    clickBox(browser->cbFx4);
    EXPECT_TRUE(tiles().empty());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderBrowserTest, TurningToThePageRefillsOnlyForANodeWithADiskPath)
{
    clickNode(QStringLiteral("210 7000 7001"));
    QPointer<tbi_thumb> old = tiles().front();

    showInnerPage(Form1->pcFiles, Form1->tsFileList);
    showInnerPage(Form1->pcFiles, Form1->OriginalImages);
    EXPECT_TRUE(old.isNull());
    ASSERT_EQ(tiles().size(), 3u);

    // The Files root has no disk path: turning to the page keeps what the browser shows.
    showInnerPage(Form1->pcFiles, Form1->tsFileList);
    clickNode(QStringLiteral("210"));
    old = tiles().front();
    showInnerPage(Form1->pcFiles, Form1->OriginalImages);
    EXPECT_FALSE(old.isNull());
    EXPECT_EQ(tiles().size(), 3u);
}

TEST_F(FolderBrowserTest, AClickDuringARefillLeavesTheTilesOfTheNodeClickedLast)
{
    // The first tile lets messages run; the click waiting there starts the refill of the volume node.
    QTimer::singleShot(0, [this] { clickNode(QStringLiteral("210 7000")); });
    clickNode(QStringLiteral("210 7000 7001"));
    EXPECT_EQ(tileColours(), (std::vector<QString>{kYellow}));
    EXPECT_EQ(browser->LoadingNodeFolderImages->value(), 0);
    EXPECT_TRUE(program.dialogs.shown().empty());
}
