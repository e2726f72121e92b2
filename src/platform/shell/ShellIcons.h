#pragma once

#include <QPixmap>
#include <QString>

#include <vector>

namespace shell {

/// Reads a text of digits two characters at a time, each pair as a decimal number:
/// "000304" gives 0, 3, 4. A last single character and pairs that are not numbers are skipped.
std::vector<int> parseIconNumbers(const QString& digits);

/// The file standing for the system's shell icon library: the index.theme of the desktop's icon theme
/// (the default theme when the desktop names none), looked up in the icon folders of the desktop.
/// The file need not exist; when it does not, there are no shell icons.
QString iconSourcePath();

/// Makes the icon theme that `sourcePath` (an index.theme) describes the application's icon theme.
/// False, changing nothing, when no such file exists.
bool useIconSource(const QString& sourcePath);

/// The picture standing at zero-based position `number` of the shell library's icon table: the icon
/// of the icon theme in use for what the shell's icon shows (a folder, a drive, ...), or Qt's standard
/// icon of that kind when the theme lacks it; `size` x `size` pixels.
QPixmap shellIcon(int number, int size);

} // namespace shell
