#pragma once

#include "support/TestData.h"

#include "platform/pictures/JpegCodec.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdlib>

/// Pictures that the program stored in blob columns, read back through a connection of their own.
namespace storedpictures {

/// The JPEG stream in the first column of the first row of a select on the database file, decoded; a null
/// image when there is no row or the column is empty.
inline QImage storedPicture(const QString& path, const QString& sql)
{
    const QByteArray jpeg = testsupport::Reader(path).bytes(sql);
    if (jpeg.isEmpty())
        return QImage();
    const pictures::ByteView bytes(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), std::size_t(jpeg.size()));
    return pictures::JpegCodec::decode(bytes).bitmap.image();
}

/// The fill colour of picture fitting.
inline const QColor kMoneyGreen(192, 220, 192);

/// True when a decoded JPEG pixel is the colour, give or take the codec's rounding.
inline bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 16 && std::abs(qGreen(pixel) - colour.green()) <= 16 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 16;
}

} // namespace storedpictures
