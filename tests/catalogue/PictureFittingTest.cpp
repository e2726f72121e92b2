// The geometry of picture fitting and the rounding it relies on.

#include "catalogue/PictureFitting.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFittingTest, RectanglesOfTheFit)
{
    struct Case
    {
        // Both sizes are given as width and height, the target first.
        QSize target, source;
        QRect expected; // left, top, right, bottom as the fit gives them (right and bottom exclusive)
    } cases[] = {
        {{250, 250}, {250, 250}, QRect(QPoint(0, 0), QPoint(249, 249))},
        {{250, 250}, {100, 50}, QRect(QPoint(75, 100), QSize(100, 50))},
        {{250, 250}, {500, 250}, QRect(QPoint(0, 62), QPoint(249, 186))},
        {{250, 250}, {250, 500}, QRect(QPoint(62, 0), QPoint(186, 249))},
        {{250, 250}, {251, 100}, QRect(QPoint(0, 75), QPoint(249, 174))},
        {{250, 250}, {500, 500}, QRect(QPoint(0, 0), QPoint(249, 249))},
        {{552, 470}, {300, 200}, QRect(QPoint(126, 135), QSize(300, 200))},
        {{250, 250}, {32, 32}, QRect(QPoint(109, 109), QSize(32, 32))},
        {{537, 457}, {1920, 1080}, QRect(QPoint(0, 77), QSize(537, MulDiv(537, 1080, 1920)))},
        {{250, 250}, {0, 10}, QRect()},
        {{0, 250}, {10, 10}, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitRectangle(c.target, c.source), c.expected)
            << c.source.width() << "x" << c.source.height() << " in " << c.target.width() << "x" << c.target.height();
}

TEST(PictureFittingTest, MulDivRoundsAsWindowsDoes)
{
    // Rounds to nearest: 250*100/251 is 99.6, so the result is 100.
    EXPECT_EQ(MulDiv(250, 100, 251), 100); // 99.6
    EXPECT_EQ(MulDiv(250, 250, 500), 125);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);                     // halves up
    EXPECT_EQ(MulDiv(7, 1, 4), 2);                     // 1.75
    EXPECT_EQ(MulDiv(9, 1, 4), 2);                     // 2.25
    EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000); // the product needs 64 bits
    // A zero divisor gives -1 rather than failing.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace
