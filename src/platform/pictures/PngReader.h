#pragma once

#include "ByteReader.h"
#include "Picture.h"

class QIODevice;

namespace pictures {

/// Portable Network Graphics on libpng. Transparent parts are laid over white.
class PngReader
{
public:
    /// True when the bytes start with the PNG signature.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
    /// Reads from the device's current position to the end of the picture, row by row: a picture that is not
    /// interlaced is never held whole, and is reduced as it is read when options allow (see PictureRows).
    static Picture read(QIODevice& device, const ReadOptions& options = {});
};

} // namespace pictures
