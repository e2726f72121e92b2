#pragma once

// Pictures a test gives the program.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace testsupport {

/// A JPEG of one colour.
inline QByteArray jpegOf(QSize size, int quality = 75)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", quality);
    return jpeg;
}

/// A progressive JPEG of a few hundred bytes whose header claims `claimed` pixels, as a picture bomb does: a decoder
/// takes memory for the size claimed before it finds the data short.
inline QByteArray jpegClaiming(QSize claimed)
{
    QImage small(16, 16, QImage::Format_Grayscale8);
    small.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(small);
    // The progressive frame header: its marker, length (2 bytes), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    if (frame >= 0 && frame + 9 <= bytes.size()) {
        bytes[frame + 5] = char(claimed.height() >> 8);
        bytes[frame + 6] = char(claimed.height() & 0xFF);
        bytes[frame + 7] = char(claimed.width() >> 8);
        bytes[frame + 8] = char(claimed.width() & 0xFF);
    }
    return bytes;
}

} // namespace testsupport
