// The tile layout of the thumbnail browsers, the statements of the browsers and the builder, and the JPEG
// picture the tiles hold.

#include "catalogue/JpegPicture.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/ThumbnailLayout.h"
#include "catalogue/ThumbnailStatements.h"

#include "platform/pictures/PictureError.h"

#include <QRect>

#include <gtest/gtest.h>

#include <vector>

using catalogue::ThumbnailCursor;

namespace {

// Places the given number of tiles one after another with one cursor handed to every call, so each
// placement carries on from where the previous one left it. The result keeps the order of
// placement.
std::vector<QRect> layOut(const std::array<bool, 3>& checked, int tiles)
{
    ThumbnailCursor cursor;
    std::vector<QRect> placed;
    for (int i = 0; i < tiles; ++i) {
        const catalogue::ThumbnailPlacement p = catalogue::PlaceThumbnail(checked, cursor);
        placed.emplace_back(p.position, p.size);
    }
    return placed;
}

} // namespace

TEST(ThumbnailLayoutTest, RowsOfTwoFourOrEightTilesAndWhatTheKeyboardCanLeave)
{
    // In x2 a tile is 250 wide and the next starts at 252, two to a row. In x4 they are 125 and
    // 127, four to a row. In x8 they are 62 and 64, eight to a row, so the ninth tile drops to y
    // 64. With x4 and x8 both set, tiles take x8's size 62 but step 191 (127 plus 64) across and
    // 127 down.
    struct Case
    {
        const char* boxes;
        std::array<bool, 3> checked;
        int tiles;
        std::vector<QRect> expected; // the last tiles placed
    } cases[] = {
        {"x2",
         {true, false, false},
         5,
         {{0, 0, 250, 250}, {252, 0, 250, 250}, {0, 252, 250, 250}, {252, 252, 250, 250}, {0, 504, 250, 250}}},
        {"x4",
         {false, true, false},
         5,
         {{0, 0, 125, 125}, {127, 0, 125, 125}, {254, 0, 125, 125}, {381, 0, 125, 125}, {0, 127, 125, 125}}},
        {"x8",
         {false, false, true},
         10,
         {{0, 0, 62, 62},
          {64, 0, 62, 62},
          {128, 0, 62, 62},
          {192, 0, 62, 62},
          {256, 0, 62, 62},
          {320, 0, 62, 62},
          {384, 0, 62, 62},
          {448, 0, 62, 62},
          {0, 64, 62, 62},
          {64, 64, 62, 62}}},
        {"none", {false, false, false}, 3, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"x4 and x8", {false, true, true}, 4, {{0, 0, 62, 62}, {191, 0, 62, 62}, {382, 0, 62, 62}, {64, 127, 62, 62}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes);
        EXPECT_EQ(layOut(c.checked, c.tiles), c.expected);
    }
}

TEST(ThumbnailLayoutTest, StatementsOfTheBrowsersAndTheBuilder)
{
    // The clause comes from PictureFiles, so the test does not fix which extensions it names. The
    // four treefiles statements end with it; the two treeimagefiles statements do not.
    const QString clause = PictureFiles::pictureExtensionClause();
    EXPECT_EQ(catalogue::folderPictureCountStatement("7001"),
              "select count(*) bbb from treefiles t where t.treepid = '7001'" + clause);
    EXPECT_EQ(catalogue::folderPictureRowsStatement("7001"),
              "select t.treeid, t.treepid from treefiles t where t.treepid = '7001'" + clause);
    EXPECT_EQ(catalogue::volumePictureCountStatement("3"),
              "select count(*) bbb from treefiles t where t.volumeid = '3'" + clause);
    EXPECT_EQ(catalogue::volumePictureRowsStatement("3"),
              "select t.treeid, t.treepid from treefiles t where t.volumeid = '3'" + clause);
    EXPECT_EQ(catalogue::storedThumbnailCountStatement("7001"),
              "select count (*) countnodeimages from treeimagefiles where treepid = '7001'");
    EXPECT_EQ(catalogue::storedThumbnailRowsStatement("7001"),
              "select * from treeimagefiles where treepid = '7001' order by treeid");
    // A value never leaves its literal.
    EXPECT_EQ(catalogue::storedThumbnailRowsStatement("1' or '1'='1"),
              "select * from treeimagefiles where treepid = '1'' or ''1''=''1' order by treeid");
}

TEST(ThumbnailLayoutTest, ACompressedPictureKeepsItsBitmapAndAStreamDecodesOnce)
{
    pictures::Bitmap bitmap(250, 250);
    bitmap.fill(QColor(200, 30, 40));
    bitmap.setPixel(3, 3, 0, 255, 0); // a pixel the stream blurs, the kept bitmap does not
    // compress keeps the bitmap it was given, so image() matches it exactly, green pixel at (3,3)
    // included. The data begins with the JPEG start-of-image marker.
    const JpegPicture compressed = JpegPicture::compress(bitmap, 100);
    ASSERT_TRUE(compressed.hasImage());
    EXPECT_EQ(compressed.image(), bitmap.image());
    EXPECT_TRUE(compressed.data().startsWith("\xFF\xD8"));

    // fromData holds only bytes until decode(). The decoded centre pixel need only come within 4
    // of each channel of the fill colour.
    JpegPicture stream = JpegPicture::fromData(compressed.data());
    EXPECT_FALSE(stream.hasImage());
    stream.decode();
    ASSERT_EQ(stream.image().size(), QSize(250, 250));
    const QColor centre = stream.image().pixelColor(125, 125);
    EXPECT_NEAR(centre.red(), 200, 4);
    EXPECT_NEAR(centre.green(), 30, 4);
    EXPECT_NEAR(centre.blue(), 40, 4);

    // Twenty bytes of the stream, and a default-made picture with no data, both make decode()
    // throw PictureError.
    JpegPicture damaged = JpegPicture::fromData(compressed.data().left(20));
    EXPECT_THROW(damaged.decode(), pictures::PictureError);
    EXPECT_THROW(JpegPicture().decode(), pictures::PictureError);
}
