#pragma once

#include "ByteReader.h"
#include "Picture.h"

#include <QByteArray>

namespace pictures {

/// JPEG streams on libjpeg-turbo.
class JpegCodec
{
public:
    /// A baseline JFIF stream of `bitmap`: the library's default compression settings except the floating-point
    /// DCT, baseline quantisation tables scaled to `quality` (clamped to 1..100), colour, not progressive.
    /// Raises PictureError for an empty bitmap.
    static QByteArray encode(const Bitmap& bitmap, int quality);

    /// Decodes a JPEG stream (greyscale, colour or CMYK). With options.shownSize set, the library's DCT
    /// scaling decodes at the smallest of the scales 1/8 .. 8/8 that still gives at least the shown size; the
    /// picture's size stays the full one. Raises PictureError for a stream the library refuses.
    static Picture decode(ByteView data, const ReadOptions& options = {});

    /// True when the bytes start like a JPEG stream (start-of-image marker).
    static bool canRead(ByteView head);
};

} // namespace pictures
