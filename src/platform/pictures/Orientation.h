#pragma once

#include "ByteReader.h"

#include <QSize>

namespace pictures {

/// How a picture's stored rows stand to the picture as it is shown, numbered as TIFF and EXIF number them:
/// 1 upright, 2 mirrored, 3 turned by 180 degrees, 4 flipped upside down, 5 mirrored along the diagonal from top
/// left, 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal, 8 to be turned a quarter
/// counter-clockwise. In 5 to 8 the stored rows are the shown columns.
namespace orientation {

constexpr int kUpright = 1;

/// `value` when it is one of 1 to 8, else upright (a damaged or unknown tag changes nothing).
int valid(long value);
/// True for 5 to 8, where width and height trade places.
bool swapsAxes(int orientation);
/// The shown size of a picture stored at `stored`.
QSize shownSize(QSize stored, int orientation);

/// The orientation of a JPEG stream's EXIF data: `app1` is the body of an APP1 segment ("Exif", two zero bytes,
/// then TIFF data). Upright when it holds none or cannot be read.
int fromExif(ByteView app1);

} // namespace orientation

} // namespace pictures
