/*
 * Builds TForm1 on its own, with no program objects, and compares ImageList1 with the resource
 * tree pictures and the shell icons. Each test sets the global Form1, which picture reads, then
 * deletes it and sets it back to null.
 */
#include "app/TForm1.h"
#include "platform/shell/ShellIcons.h"
#include "platform/widgets/ImageList.h"
#include "resources/Pictures.h"

#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage picture(int index)
{
    // Both sides of each comparison are converted to ARGB32, so QImage equality compares pixels
    // and not storage formats.
    return Form1->ImageList1->pixmap(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The window's icons need no data module: its creation touches no dataset.
TEST(TreeIcons, OurSixteenPicturesThenTheShellIconsInTheirOrder)
{
    Form1 = new TForm1;
    // 31 entries: the 16 own pictures at 0 to 15, then shell icons at 16 to 30.
    ASSERT_EQ(Form1->ImageList1->count(), 31);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(picture(i), resources::treePicture(i).convertToFormat(QImage::Format_ARGB32)) << i;
    // Position 17 holds the shell library's icon 3 (a closed folder), 30 its icon 2.
    EXPECT_EQ(picture(17), shell::shellIcon(3, 16).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(picture(30), shell::shellIcon(2, 16).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(picture(17), picture(18));
    delete Form1;
    Form1 = nullptr;
}

TEST(TreeIcons, WithoutAnIconThemeOnlyOurSixteenPictures)
{
    QTemporaryDir empty;
    // Empty XDG folders and no theme search paths leave no icon theme to find. The list then stops
    // after the 16 pictures, and index 16 gives a null pixmap.
    qputenv("XDG_DATA_HOME", empty.path().toUtf8());
    qputenv("XDG_DATA_DIRS", empty.path().toUtf8());
    QIcon::setThemeSearchPaths({});
    Form1 = new TForm1;
    EXPECT_EQ(Form1->ImageList1->count(), 16);
    EXPECT_TRUE(Form1->ImageList1->pixmap(16).isNull());
    delete Form1;
    Form1 = nullptr;
}
