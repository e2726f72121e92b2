/*
 * Tests icon lookup: parsing icon numbers two digits at a time, accepting or refusing a theme
 * index file as the icon source, and fetching numbered icons. An icon comes from that theme, or
 * from the style's standard icon when the theme lacks the picture. makeTheme writes a small theme
 * into a temporary folder, so results do not depend on the desktop's own theme.
 */
#include "platform/shell/ShellIcons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// An icon theme of our own with one drive picture, a plain red square.
QString makeTheme(const QTemporaryDir& root)
{
    QDir(root.path()).mkpath(QStringLiteral("Test/16x16/devices"));
    QFile index(root.filePath(QStringLiteral("Test/index.theme")));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Test\nDirectories=16x16/devices\n\n"
                "[16x16/devices]\nSize=16\nContext=Devices\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    EXPECT_TRUE(red.save(root.filePath(QStringLiteral("Test/16x16/devices/drive-harddisk.png"))));
    // Returns the index file's path, which is the form useIconSource accepts and iconSourcePath
    // returns.
    return index.fileName();
}

QRgb centre(const QPixmap& pixmap)
{
    // Reads the centre pixel of a 16x16 icon, away from any border a scaler might blend.
    return pixmap.toImage().pixel(8, 8);
}

} // namespace

TEST(ShellIcons, ParsesTheNumbersTwoDigitsAtATime)
{
    EXPECT_EQ(shell::parseIconNumbers(QStringLiteral("000304050607080910111215407302")),
              (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 40, 73, 2}));
    // "07x1120" splits into "07", "x1", "12", "0". The pair holding a non-digit is skipped and the
    // lone trailing digit forms no number, leaving 7 and 12.
    EXPECT_EQ(shell::parseIconNumbers(QStringLiteral("07x1120")), (std::vector<int>{7, 12}));
    EXPECT_TRUE(shell::parseIconNumbers(QString()).empty());
}

TEST(ShellIcons, AMissingSourceIsRefusedAndChangesNothing)
{
    const QString before = QIcon::themeName();
    EXPECT_FALSE(shell::useIconSource(QStringLiteral("/nonexistent/Theme/index.theme")));
    EXPECT_EQ(QIcon::themeName(), before);
}

TEST(ShellIcons, TakesTheThemesIconOrElseTheStandardIcon)
{
    QTemporaryDir root;
    ASSERT_TRUE(shell::useIconSource(makeTheme(root)));
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Test"));

    // Number 8 is drawn from the theme's drive-harddisk picture, as the red centre shows.
    const QPixmap hardDisk = shell::shellIcon(8, 16);
    EXPECT_EQ(hardDisk.size(), QSize(16, 16));
    EXPECT_EQ(centre(hardDisk), QColor(Qt::red).rgb());

    // The theme has no computer picture: number 15 falls back to the style's.
    const QPixmap computer = shell::shellIcon(15, 16);
    ASSERT_FALSE(computer.isNull());
    EXPECT_EQ(computer.toImage(),
              QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16).toImage());
}

TEST(ShellIcons, TheSourceIsTheIndexOfTheDesktopsTheme)
{
    QTemporaryDir root;
    makeTheme(root);
    // The theme is chosen through Qt directly, not through useIconSource, so iconSourcePath must
    // find the index from Qt's current theme name and search paths alone.
    QIcon::setThemeName(QStringLiteral("Test"));
    QIcon::setThemeSearchPaths({root.path()});
    EXPECT_EQ(shell::iconSourcePath(), root.filePath(QStringLiteral("Test/index.theme")));
}
