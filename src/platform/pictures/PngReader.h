#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Portable Network Graphics on libpng. Transparent parts are laid over white.
class PngReader
{
public:
    /// True when the bytes start with the PNG signature.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
