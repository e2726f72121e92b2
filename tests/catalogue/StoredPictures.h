#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/pictures/JpegCodec.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdlib>

/// Pictures that the program stored in blob columns, read back through a connection of their own. (The
/// tests' Reader gives every value as text, which cannot carry the bytes of a JPEG stream.)
namespace storedpictures {

/// The JPEG stream in the first column of the first row of a select on the database file, decoded; a null
/// image when there is no row or the column is empty.
inline QImage storedPicture(const QString& path, const QString& sql)
{
    db::ConnectParams params;
    params.userName = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    db::Database database;
    database.setDatabaseName(path);
    database.setParams(params);
    database.open();
    db::Transaction transaction;
    transaction.setDefaultDatabase(&database);
    transaction.start();
    db::Query query;
    query.setTransaction(&transaction);
    query.setSql(sql);
    query.open();
    const QByteArray jpeg = query.eof() ? QByteArray() : query.field(0)->asBytes();
    query.close();
    transaction.commit();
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
