#pragma once

#include "platform/pictures/Bitmap.h"

#include <QByteArray>
#include <QImage>

/// A JPEG picture as a thumbnail tile holds it: the compressed stream and its decoded bitmap. Copies share both.
/// The decoded form may come with the stream (the bitmap it was compressed from, or one a data-aware image
/// already decoded) or be made later by decode().
class JpegPicture
{
public:
    JpegPicture() = default;
    /// The stream of `bitmap` compressed at `quality` (1 to 100); `bitmap` itself is kept as the decoded form,
    /// so a tile shows exactly those pixels. Raises pictures::PictureError for an empty bitmap.
    static JpegPicture compress(const pictures::Bitmap& bitmap, int quality);
    /// A picture of `data`, with `decoded` as its decoded form when that is not null.
    static JpegPicture fromData(QByteArray data, QImage decoded = QImage());

    const QByteArray& data() const { return m_data; }
    /// The decoded bitmap; null until decode() or when the picture came without one.
    const QImage& image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

    /// Makes sure the decoded bitmap exists, decoding the stream now when there is none. Raises
    /// pictures::PictureError for a stream that cannot be decoded (an empty one included).
    void decode();

private:
    QByteArray m_data;
    QImage m_image;
};
