#pragma once

#include <QByteArray>
#include <QImage>

// Files of the formats that ImageMagick cannot write, made byte by byte from a picture whose colours are all
// pure (each channel 0 or 255), as fixtures::pattern() gives.
namespace fixtures {

/// Truevision Targa of image type 1, 2, 3, 9, 10 or 11 (colour-mapped, true colour, grey; 9 to 11 run-length
/// encoded) with `depth` bits per pixel (8 for mapped and grey; 16, 24 or 32 for true colour), stored from the top
/// or from the bottom, left to right or right to left, with a three-byte identifier or none, and the TGA 2.0
/// footer.
QByteArray writeTga(const QImage& image, int imageType, int depth, bool topDown, bool rightToLeft, bool withId);
/// Alias/Wavefront RLA: three 8-bit colour channels, run-length encoded, rows from the bottom.
QByteArray writeRla(const QImage& image);
/// Dr. Halo CUT of the colour indices `indexOf` gives; returns the bytes.
QByteArray writeCut(const QImage& image, int (*indexOf)(QRgb));
/// Autodesk Animator CEL/PIC with an 8-colour table.
QByteArray writeAutodesk(const QImage& image);
/// Paint Shop Pro 24-bit composite image with the given channel compression (0 raw, 1 RLE, 2 LZ77).
QByteArray writePsp24(const QImage& image, int compression);
/// Paint Shop Pro 8-bit composite image with a colour table.
QByteArray writePsp8(const QImage& image);
/// Windows bitmap, 4 bits per pixel, RLE4.
QByteArray writeBmpRle4(const QImage& image);
/// DOS EPS: a small PostScript part and the given TIFF as preview.
QByteArray writeEps(const QByteArray& tiff);

/// The JPEG stream with an EXIF segment after its start marker that holds only the given orientation (1 to 8),
/// its TIFF data in big- or little-endian byte order.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian);

/// The index of a pure colour among the eight (bit 0 red, bit 1 green, bit 2 blue).
int pureIndex(QRgb c);
/// The pure colour of an index.
QRgb pureColour(int index);

} // namespace fixtures
