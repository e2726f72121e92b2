// Stored thumbnails: the volume thumbnail builder with its quality track bar, and the stored-thumbnail browser
// of the Files page with its size boxes, the pager and the record navigator.

#include "CataloguedPictures.h"

#include "catalogue/window/StoredThumbnails.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <vector>

using testsupport::Reader;

namespace {

QImage decoded(const QByteArray& stream)
{
    return pictures::JpegCodec::decode(pictures::ByteView(reinterpret_cast<const std::uint8_t*>(stream.constData()),
                                                          std::size_t(stream.size())))
        .bitmap.image();
}

/// Volume 70: notes.txt and photo.jpg.bak on top; in "Trip" a.jpg (red), moving.gif (animated), b.PNG (green),
/// broken.png (damaged); in "Deeper" c.jpg (blue). Volume 80, node 8000 "Other": d.jpg.
class StoredThumbnailsTest : public CataloguedPictures
{
protected:
    void SetUp() override
    {
        CataloguedPictures::SetUp();
        stored = Form1->storedThumbnails;
        Reader tree(data.treePath());
        tree.exec(QStringLiteral("insert into treedb values (8000, 210, 'Other', 212, 80, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into volumes values (80, 1, 'w', '01.01.2024', 0, 0, 0, '/', '%1', 0)")
                      .arg(location));
        addFile(7101, 7000, "notes.txt", "text");
        addFile(7102, 7000, "photo.jpg.bak", solidJpeg(Qt::red));
        addFile(7201, 7001, "Trip/a.jpg", solidJpeg(Qt::red));
        addAnimatedGif(7202, 7001, "Trip/moving.gif");
        QImage green(120, 80, QImage::Format_RGB888);
        green.fill(Qt::green);
        ASSERT_TRUE(green.save(location + QStringLiteral("Trip/b.PNG"), "PNG"));
        addFile(7203, 7001, "Trip/b.PNG", fixtures::readBytes(location + QStringLiteral("Trip/b.PNG")));
        addDamagedPng(7204, 7001, "Trip/broken.png");
        addFile(7301, 7002, "Trip/Deeper/c.jpg", solidJpeg(Qt::blue));
        addFile(8101, 8000, "d.jpg", solidJpeg(Qt::white), 80);
        Form1->SaveAndOpenTreeDatabase();
    }

    void build()
    {
        showInnerPage(Form1->pcFiles, Form1->DCPage14);
        click(stored->aRxSpeedButton12);
    }

    struct StoredRow
    {
        QString treePid;
        QString constants;
        QByteArray image;
    };
    /// The committed rows of TREEIMAGEFILES by TREEID, read through a connection of their own.
    std::map<QString, StoredRow> storedRows()
    {
        Form1->SaveAndOpenTreeDatabase();
        Reader blobs(data.blobsPath());
        std::map<QString, StoredRow> rows;
        for (const auto& row : blobs.rows(QStringLiteral(
                 "select TREEID, TREEPID, XSIZE || YSIZE || SIZEBITES || FILETYPEID from TREEIMAGEFILES")))
            rows[row[0].toString()] = {row[1].toString(), row[2].toString(), {}};
        for (const auto& row : blobs.rows(QStringLiteral("select TREEID, IMAGEDATA from TREEIMAGEFILES")))
            rows[row[0].toString()].image = row[1].toByteArray();
        return rows;
    }

    std::vector<tbi_thumb*> tiles() const { return CataloguedPictures::tiles(stored->sbDBImages); }
    std::vector<QString> tileColours() const { return CataloguedPictures::tileColours(stored->sbDBImages); }

    StoredThumbnails* stored = nullptr;
};

} // namespace

TEST_F(StoredThumbnailsTest, BuildStoresEveryReadablePictureOfTheVolumeOnceAtTheTrackBarsQuality)
{
    // A thumbnail stored earlier for a file that cannot be read now stays as it is.
    const QByteArray earlier = solidJpeg(Qt::yellow, 250, 250);
    Reader(data.blobsPath())
        .exec(QStringLiteral("insert into treeimagefiles values (7202, 7001, x'%1', 1, 1, 1, 1)")
                  .arg(QString::fromLatin1(earlier.toHex())));

    EXPECT_EQ(Form1->lChoosedQuality->text(), QStringLiteral("70"));
    clickNode(QStringLiteral("210 7000 7001")); // a folder: the whole volume is built
    build();
    EXPECT_EQ(stored->ProgressBar1->maximum(), 5); // a.jpg, moving.gif, b.PNG, broken.png, c.jpg
    EXPECT_EQ(stored->ProgressBar1->value(), 0);
    EXPECT_TRUE(program.dialogs.shown().empty());

    std::map<QString, StoredRow> rows = storedRows();
    ASSERT_EQ(rows.size(), 4u);
    const std::map<QString, std::pair<QString, QString>> expected{
        {"7201", {"7001", "100"}}, {"7202", {"7001", "110"}}, {"7203", {"7001", "010"}}, {"7301", {"7002", "001"}}};
    for (const auto& [treeId, want] : expected) {
        SCOPED_TRACE(treeId.toStdString());
        const StoredRow& row = rows.at(treeId);
        EXPECT_EQ(row.treePid, want.first);
        EXPECT_EQ(row.constants, QStringLiteral("1111"));
        const QImage picture = decoded(row.image);
        ASSERT_EQ(picture.size(), QSize(250, 250));
        EXPECT_EQ(pureColour(picture.pixelColor(125, 125)), want.second);
    }
    EXPECT_EQ(rows.at("7202").image, earlier);
    // The 300 x 200 picture lies across the square on money green.
    const QColor margin = decoded(rows.at("7201").image).pixelColor(125, 10);
    EXPECT_NEAR(margin.red(), 192, 6);
    EXPECT_NEAR(margin.green(), 220, 6);
    EXPECT_NEAR(margin.blue(), 192, 6);

    // Built again at quality 1: still one row per file, each replaced by a coarser stream.
    Form1->ThumbQuality->setValue(1);
    EXPECT_EQ(Form1->lChoosedQuality->text(), QStringLiteral("1"));
    clickNode(QStringLiteral("210 7000"));
    build();
    const std::map<QString, StoredRow> again = storedRows();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_LT(again.at("7201").image.size(), rows.at("7201").image.size());
    EXPECT_EQ(pureColour(decoded(again.at("7301").image).pixelColor(125, 125)), QStringLiteral("001"));
    EXPECT_EQ(Reader(data.blobsPath()).value(QStringLiteral("select count(*) from treeimagefiles where treeid = 7201")),
              QStringLiteral("1"));
}

TEST_F(StoredThumbnailsTest, BuildDoesNothingWithoutAVolumeAndEndsEmptyForAVolumeWithoutPictures)
{
    Reader(data.treePath())
        .exec(QStringLiteral("insert into treefiles values (8102, 8000, 'readme.txt', 1, '01.01.2024', 10, 2, 80, "
                             "'', '', '')"));
    Reader(data.treePath()).exec(QStringLiteral("delete from treefiles where treeid = 8101"));
    Form1->SaveAndOpenTreeDatabase();

    clickNode(QStringLiteral("210")); // the Files root belongs to no volume
    build();
    EXPECT_EQ(stored->ProgressBar1->maximum(), 100);
    clickNode(QStringLiteral("210 8000"));
    build();
    EXPECT_EQ(stored->ProgressBar1->value(), 0);
    EXPECT_GT(stored->ProgressBar1->maximum(), stored->ProgressBar1->minimum()); // not a busy bar
    EXPECT_TRUE(storedRows().empty());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(StoredThumbnailsTest, TheBrowserShowsTheUncommittedThumbnailsOfTheSelectedFolderInTreeIdOrder)
{
    clickNode(QStringLiteral("210 7000 7001"));
    build(); // not committed

    showInnerPage(Form1->pcFiles, Form1->DBImages); // the pager rebuilds the browser
    EXPECT_EQ(tileColours(), (std::vector<QString>{"100", "010"}));
    std::vector<QRect> placed;
    for (tbi_thumb* tile : tiles())
        placed.push_back(tile->geometry());
    EXPECT_EQ(placed, (std::vector<QRect>{{0, 0, 125, 125}, {127, 0, 125, 125}}));
    EXPECT_EQ(stored->LoadingNodeDBImages->maximum(), 2);
    EXPECT_EQ(stored->LoadingNodeDBImages->value(), 2);

    // A click on a node rebuilds it: only the thumbnails lying directly in the node.
    clickNode(QStringLiteral("210 7000 7001 7002"));
    EXPECT_EQ(tileColours(), (std::vector<QString>{"001"}));
    // The record buttons rebuild it instead of moving among the files.
    showInnerPage(Form1->pcCategories, Form1->tsFiles);
    QPointer<tbi_thumb> old = tiles().front();
    click(Form1->aRxSpeedButton10); // "Next"
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(tileColours(), (std::vector<QString>{"001"}));

    // A size box: exactly the clicked box checked, the browser rebuilt with bigger tiles.
    clickBox(stored->cbx2);
    EXPECT_TRUE(stored->cbx2->isChecked());
    EXPECT_FALSE(stored->cbx4->isChecked());
    EXPECT_FALSE(stored->cbx6->isChecked());
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles().front()->geometry(), QRect(0, 0, 250, 250));
    EXPECT_TRUE(stored->sbDBImages->isVisible());

    // A node without thumbnails: an empty browser, the bar where it was.
    clickNode(QStringLiteral("210"));
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(stored->LoadingNodeDBImages->value(), 1);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(StoredThumbnailsTest, ADamagedThumbnailIsSkippedWithOneMessageWhenTheBrowserIsRefilled)
{
    // Among the thumbnails of "Trip": a damaged one, one cut short, and one without a picture.
    const QByteArray red = solidJpeg(Qt::red);
    Reader blobs(data.blobsPath());
    const auto store = [&](int treeId, const QVariant& picture) {
        blobs.exec(QStringLiteral("insert into TREEIMAGEFILES values (%1, 7001, :p, 1, 1, 1, 1)").arg(treeId),
                   {{QStringLiteral("p"), picture}});
    };
    store(7201, red);
    store(7202, QByteArray("not a picture"));
    store(7203, solidJpeg(Qt::green));
    store(7204, red.left(40));
    store(7205, QVariant());
    store(7206, solidJpeg(Qt::blue));
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("210 7000 7001"));

    showInnerPage(Form1->pcFiles, Form1->DBImages);
    QCoreApplication::processEvents();
    EXPECT_EQ(tileColours(), (std::vector<QString>{"100", "010", "001"}));
    EXPECT_EQ(stored->LoadingNodeDBImages->value(), 6);
    ASSERT_EQ(program.dialogs.shown().size(), 1u);
    EXPECT_TRUE(program.dialogs.errors().value(0).startsWith(QStringLiteral("2 pictures stored in the database cannot "
                                                                            "be shown")))
        << program.dialogs.errors().join('\n').toStdString();

    // A size box refills the browser twice: the same tiles, bigger, and one message again.
    clickBox(stored->cbx2);
    QCoreApplication::processEvents();
    ASSERT_EQ(tiles().size(), 3u);
    EXPECT_EQ(tiles().back()->geometry(), QRect(0, 252, 250, 250));
    EXPECT_EQ(program.dialogs.shown().size(), 2u);

    // A folder whose thumbnails all show says nothing.
    clickNode(QStringLiteral("210 7000 7001 7002"));
    build();
    showInnerPage(Form1->pcFiles, Form1->DBImages);
    QCoreApplication::processEvents();
    EXPECT_EQ(tileColours(), (std::vector<QString>{"001"}));
    EXPECT_EQ(program.dialogs.shown().size(), 2u);
}

TEST_F(StoredThumbnailsTest, AClickDuringARebuildLeavesTheBrowserOfTheNodeClickedLast)
{
    clickNode(QStringLiteral("210 7000 7001"));
    build();
    showInnerPage(Form1->pcFiles, Form1->DBImages);
    ASSERT_EQ(tiles().size(), 2u);

    // The first tile lets messages run; the click waiting there selects a node without thumbnails.
    QTimer::singleShot(0, [this] { clickNode(QStringLiteral("210 8000")); });
    clickNode(QStringLiteral("210 7000 7001"));
    EXPECT_TRUE(tiles().empty());
    EXPECT_TRUE(program.dialogs.shown().empty());
}
