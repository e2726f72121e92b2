#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace resources {

/// The number of tree pictures: eight kinds of node, each picture followed by its selected variant.
constexpr int kTreePictureCount = 16;

/// Tree picture `index` (0 to 15), 16 x 16 pixels. Even numbers are the nodes as they lie, odd numbers
/// the same nodes while selected: 0 category root, 2 folder, 4 green folder, 6 blue folder, 8 red folder,
/// 10 hard disk, 12 optical disc, 14 scanned volume or folder. A null image outside that range.
QImage treePicture(int index);

/// A banner background of the given size: a horizontal gradient from `from` to `to` with a fine sheen.
QImage bannerPicture(QSize size, QColor from, QColor to);

/// The glyphs of the window's buttons.
enum class Glyph
{
    Database,
    Search,
    Setup,
    About,
    Insert,
    Delete,
    Save,
    First,
    Prior,
    Next,
    Last,
    Scan,
    Records,
};

/// A button glyph of `size` x `size` pixels.
QImage glyph(Glyph which, int size = 16);

/// The maker's logo, 64 x 64 pixels.
QImage makerLogo();
/// The picture in the "Powered By" frame (the database engine's flame), 96 x 64 pixels.
QImage poweredByPicture();

} // namespace resources
