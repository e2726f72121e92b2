// Drawing bitmaps into one another, unscaled and stretched, and the resampling behind stretching.

#include "PictureFixtures.h"

#include "platform/pictures/Bitmap.h"
#include "platform/pictures/BitmapScaling.h"
#include "platform/pictures/PictureError.h"

#include <gtest/gtest.h>

using namespace pictures;

namespace {

Bitmap solid(int w, int h, QRgb c)
{
    Bitmap b(w, h);
    b.fill(QColor(c));
    return b;
}

// The loop reads three bytes for each pixel of every line and averages them, so the result runs
// from 0 to 255.
double meanLevel(const Bitmap& b)
{
    double sum = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width() * 3; ++x)
            sum += b.scanLine(y)[x];
    return sum / (double(b.width()) * b.height() * 3);
}

TEST(BitmapTest, UnscaledDrawingCopiesAndClips)
{
    Bitmap target = solid(20, 20, qRgb(0, 0, 0));
    const Bitmap pattern = Bitmap::fromImage(fixtures::pattern(10, 10));
    // At (-5, -5) only the pattern's bottom-right 5x5 lands, at the target's corner; at (12, 15)
    // only 8x5 fits, so target (19, 19) is pattern (7, 4).
    target.drawUnscaled(pattern, QPoint(-5, -5));
    target.drawUnscaled(pattern, QPoint(12, 15));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.pixel(x, y), pattern.pixel(x + 5, y + 5));
    EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(12, 15), qRgb(255, 255, 255)); // the pattern's top-left corner
    EXPECT_EQ(target.pixel(19, 19), pattern.pixel(7, 4));
    // A negative size throws, while a zero width gives an empty bitmap.
    EXPECT_THROW(Bitmap(-1, 5), PictureError);
    EXPECT_TRUE(Bitmap(0, 5).isEmpty());
}

TEST(BitmapTest, StretchedDrawingFillsExactlyItsRectangle)
{
    Bitmap target = solid(100, 80, qRgb(192, 220, 192));
    // The 333x17 source fills pixels 7 to 56 across and 9 to 48 down, and nothing outside them
    // changes.
    target.drawStretched(solid(333, 17, qRgb(10, 120, 250)), QRect(7, 9, 50, 40));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 7 && x < 57 && y >= 9 && y < 49;
            ASSERT_EQ(target.pixel(x, y), inside ? qRgb(10, 120, 250) : qRgb(192, 220, 192)) << x << "," << y;
        }
}

TEST(BitmapTest, ReductionKeepsBrightnessAndPlaces)
{
    // One white column in 4000: point sampling would lose it; a proper reduction keeps its share of light.
    Bitmap lines = solid(4000, 30, qRgb(0, 0, 0));
    lines.drawUnscaled(solid(1, 30, qRgb(255, 255, 255)), QPoint(1234, 0));
    // The width shrinks 16 times, so column 1234 falls on output column 1234 * 250 / 4000 = 77.
    const Bitmap small = scaleBitmap(lines, QSize(250, 2));
    EXPECT_NEAR(meanLevel(small), meanLevel(lines), 0.05);
    EXPECT_GT(qRed(small.pixel(1234 * 250 / 4000, 0)), 0);

    // A white band of original columns [2000, 2400) lands on output columns [125, 150).
    Bitmap band = solid(4000, 3000, qRgb(0, 0, 0));
    // Divided by 16, columns 2000 to 2400 become 125 to 150; the middle column 137 is fully white,
    // columns 120 and 155 stay nearly black, and the edge columns come out partly lit.
    band.drawUnscaled(solid(400, 3000, qRgb(255, 255, 255)), QPoint(2000, 0));
    const Bitmap thumb = scaleBitmap(band, QSize(250, 188));
    ASSERT_EQ(thumb.size(), QSize(250, 188));
    EXPECT_EQ(thumb.pixel(137, 94), qRgb(255, 255, 255));
    EXPECT_LE(qRed(thumb.pixel(120, 94)), 2);
    EXPECT_LE(qRed(thumb.pixel(155, 94)), 2);
    EXPECT_GT(qRed(thumb.pixel(125, 94)), 100);
    EXPECT_LT(qRed(thumb.pixel(150, 94)), 155);
}

TEST(BitmapTest, EnlargingKeepsEachSideInItsColour)
{
    Bitmap halves = solid(4, 4, qRgb(255, 0, 0));
    halves.drawUnscaled(solid(2, 4, qRgb(0, 0, 255)), QPoint(2, 0));
    // Each source pixel becomes ten, so columns 0 to 19 come from red and 20 to 39 from blue.
    const Bitmap big = scaleBitmap(halves, QSize(40, 40));
    ASSERT_EQ(big.size(), QSize(40, 40));
    // A three-lobe filter rings a little at a hard edge only two source pixels away.
    EXPECT_GE(qRed(big.pixel(0, 20)), 235);
    EXPECT_LE(qBlue(big.pixel(0, 20)), 20);
    EXPECT_GE(qBlue(big.pixel(39, 20)), 235);
    EXPECT_LE(qRed(big.pixel(39, 20)), 20);
    EXPECT_GT(qRed(big.pixel(15, 20)), qBlue(big.pixel(15, 20)));
    EXPECT_LT(qRed(big.pixel(24, 20)), qBlue(big.pixel(24, 20)));
    EXPECT_NEAR(meanLevel(big), meanLevel(halves), 1.0);
    // An empty source gives an empty result.
    EXPECT_TRUE(scaleBitmap(Bitmap(), QSize(5, 5)).isEmpty());
}

} // namespace
