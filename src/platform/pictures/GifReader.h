#pragma once

#include "ByteReader.h"
#include "Bitmap.h"

namespace pictures {

/// A GIF file as read: its frame count and its first frame on the logical screen.
struct GifPicture
{
    /// The first frame drawn on the logical screen (at least as large as the frame); parts that the frame does
    /// not cover and transparent pixels are white.
    Bitmap bitmap;
    int frameCount = 0;
};

/// Graphics Interchange Format on giflib. Every frame is walked to count them; only the first is decoded.
class GifReader
{
public:
    /// True for the "GIF87a" and "GIF89a" signatures.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file or one without frames.
    static GifPicture read(ByteView data);
};

} // namespace pictures
