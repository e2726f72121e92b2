#pragma once

#include "platform/pictures/Bitmap.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Pictures made by the tests: a test pattern, files written by ImageMagick or byte by byte, and an independent
// decoder (ImageMagick) to compare readers with.
namespace fixtures {

/// A w x h picture in eight pure colours: quadrants red, green (top), blue, yellow (bottom), and the corners
/// white (top left), cyan (top right), magenta (bottom left), black (bottom right), so that a flip, a mirror,
/// a skewed row or swapped channels all show.
QImage pattern(int width, int height);

/// Writes a binary 8-bit portable pixmap.
void writePpm(const QString& path, const QImage& image);
/// Parses a binary 8-bit portable pixmap (P6) without the readers under test; null on any fault.
QImage parsePpm(const QByteArray& bytes);

/// Runs ImageMagick's convert with `arguments`; true when it succeeded and wrote its output.
bool convert(const QStringList& arguments);
/// `path` decoded by ImageMagick into 8-bit RGB, after the given operations (such as "-auto-orient"); null when
/// it cannot. An alpha channel is dropped unless the operations remove it otherwise.
QImage decodeWithImageMagick(const QString& path, const QStringList& options = {});
/// Runs a program and returns its standard output; empty on failure.
QByteArray runProgram(const QString& program, const QStringList& arguments);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

/// The largest difference of one channel of one pixel; -1 when the sizes differ.
int maxDifference(const QImage& a, const QImage& b);
/// The picture as a QImage in 8-bit RGB.
QImage toImage(const pictures::Bitmap& bitmap);

/// Little-endian and big-endian field writers for fixtures made byte by byte.
void putU16le(QByteArray& b, int v);
void putU32le(QByteArray& b, quint32 v);
void putU16be(QByteArray& b, int v);
void putU32be(QByteArray& b, quint32 v);

} // namespace fixtures
