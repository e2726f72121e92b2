/*
 * Stands in for a shell icon library with the desktop's icon theme. iconSourcePath finds the
 * theme's index.theme among the icon folders, useIconSource makes that theme Qt's current one, and
 * shellIcon looks a position up in the table, asks the theme for the named icon and falls back to
 * the style's standard pixmap. The theme name and search paths are application-wide Qt state, so
 * shellIcon draws from whichever theme was last put in place.
 */
#include "ShellIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QStyle>

namespace shell {

namespace {

// Used when the desktop names no theme, or names only hicolor.
const char* const kDefaultTheme = "Adwaita";

struct ShellIconKind
{
    int number;
    const char* themeName;
    QStyle::StandardPixmap standard;
};

// What the shell library's icons at these positions show, by their freedesktop icon theme names.
const ShellIconKind kKinds[] = {
    {0, "text-x-generic", QStyle::SP_FileIcon},
    {2, "application-x-executable", QStyle::SP_DesktopIcon},
    {3, "folder", QStyle::SP_DirClosedIcon},
    {4, "folder-open", QStyle::SP_DirOpenIcon},
    {5, "media-floppy", QStyle::SP_DriveFDIcon},
    {6, "media-floppy", QStyle::SP_DriveFDIcon},
    {7, "drive-removable-media", QStyle::SP_DriveFDIcon},
    {8, "drive-harddisk", QStyle::SP_DriveHDIcon},
    {9, "folder-remote", QStyle::SP_DriveNetIcon},
    {10, "network-offline", QStyle::SP_DriveNetIcon},
    {11, "drive-optical", QStyle::SP_DriveCDIcon},
    {12, "media-flash", QStyle::SP_DriveHDIcon},
    {15, "computer", QStyle::SP_ComputerIcon},
    {40, "audio-x-generic", QStyle::SP_MediaVolume},
    {73, "drive-multidisk", QStyle::SP_DriveDVDIcon},
};

// Qt's own search paths come first, so iconSourcePath tries them first; resource paths starting
// with ':' are left out, and each standard data folder's icons directory is added once.
QStringList iconFolders()
{
    QStringList folders;
    for (const QString& path : QIcon::themeSearchPaths()) {
        if (!path.startsWith(QLatin1Char(':')))
            folders << path;
    }
    for (const QString& path : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory)) {
        if (!folders.contains(path))
            folders << path;
    }
    return folders;
}

QString desktopThemeName()
{
    QString name = QIcon::themeName();
    // hicolor is only the base every theme inherits; it has no drive or folder icons of its own.
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        name = QLatin1String(kDefaultTheme);
    return name;
}

} // namespace

std::vector<int> parseIconNumbers(const QString& digits)
{
    std::vector<int> numbers;
    // Steps two characters at a time: for "0a12x", "0a" fails and is skipped, "12" gives 12, and
    // the lone "x" never forms a pair.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        bool ok = false;
        int n = digits.mid(i, 2).toInt(&ok, 10);
        if (ok)
            numbers.push_back(n);
    }
    return numbers;
}

QString iconSourcePath()
{
    const QString theme = desktopThemeName();
    const QStringList folders = iconFolders();
    // The first folder holding the theme wins, in the order iconFolders gives.
    for (const QString& folder : folders) {
        QString candidate = QDir(folder).filePath(theme + QStringLiteral("/index.theme"));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // Where the theme would be: the first icon folder, or the icons of the user's data folder.
    QString first = folders.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                            .filePath(QStringLiteral("icons"))
                                      : folders.first();
    return QDir(first).filePath(theme + QStringLiteral("/index.theme"));
}

bool useIconSource(const QString& sourcePath)
{
    QFileInfo source(sourcePath);
    if (!source.isFile())
        return false;
    // For ".../icons/Adwaita/index.theme" the theme is "Adwaita" and the search path is
    // ".../icons". Prepending puts this folder ahead of any other holding a theme of the same
    // name.
    QDir themeDir = source.absoluteDir();
    const QString theme = themeDir.dirName();
    themeDir.cdUp();
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(themeDir.absolutePath())) {
        paths.prepend(themeDir.absolutePath());
        QIcon::setThemeSearchPaths(paths);
    }
    if (QIcon::themeName() != theme)
        QIcon::setThemeName(theme);
    return true;
}

QPixmap shellIcon(int number, int size)
{
    for (const ShellIconKind& kind : kKinds) {
        if (kind.number != number)
            continue;
        QIcon icon = QIcon::fromTheme(QLatin1String(kind.themeName));
        // A theme icon that yields no pixmap at this size also falls back to the style's icon of
        // that kind.
        QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(size, size);
        if (pixmap.isNull())
            pixmap = QApplication::style()->standardIcon(kind.standard).pixmap(size, size);
        return pixmap;
    }
    // A position missing from the table, such as 1 or 13, gets the style's plain file icon.
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(size, size);
}

} // namespace shell
