/*
 * Checks that ImageList stores each added pixmap scaled to its own size and returns its index, and
 * that indexes past the end or below zero give null pixmaps and icons.
 */
#include "platform/widgets/ImageList.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(ImageList, KeepsCopiesAtItsSizeAndHasNothingBeyondItsEnd)
{
    widgets::ImageList list(QSize(16, 16));
    QPixmap big(32, 32);
    big.fill(Qt::blue);
    EXPECT_EQ(list.add(big), 0);
    // Refilling after add leaves the stored copy blue.
    big.fill(Qt::red);
    EXPECT_EQ(list.add(QPixmap()), 1);

    EXPECT_EQ(list.pixmap(0).size(), QSize(16, 16));
    EXPECT_EQ(list.pixmap(0).toImage().pixel(8, 8), QColor(Qt::blue).rgb());
    EXPECT_TRUE(list.pixmap(1).isNull());
    EXPECT_TRUE(list.pixmap(2).isNull());
    EXPECT_TRUE(list.icon(-1).isNull());
    EXPECT_FALSE(list.icon(0).isNull());
}
