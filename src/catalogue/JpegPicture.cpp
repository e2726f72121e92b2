/*
 * Holds a JPEG's bytes together with its image. compress encodes a bitmap at the given quality,
 * fromData takes both as given, and decode fills in the image only when needed.
 */
#include "JpegPicture.h"

#include "platform/pictures/JpegCodec.h"

#include <utility>

JpegPicture JpegPicture::compress(const pictures::Bitmap& bitmap, int quality)
{
    JpegPicture picture;
    picture.m_data = pictures::JpegCodec::encode(bitmap, quality);
    picture.m_image = bitmap.image();
    return picture;
}

JpegPicture JpegPicture::fromData(QByteArray data, QImage decoded)
{
    JpegPicture picture;
    picture.m_data = std::move(data);
    picture.m_image = std::move(decoded);
    return picture;
}

void JpegPicture::decode()
{
    // An image already held, as after compress, is kept rather than decoded again.
    if (hasImage())
        return;
    const pictures::ByteView bytes(reinterpret_cast<const std::uint8_t*>(m_data.constData()),
                                   static_cast<std::size_t>(m_data.size()));
    m_image = pictures::JpegCodec::decode(bytes).bitmap.image();
}
