#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Portable pixel, grey and bit maps (PPM, PGM, PBM), plain (text) and raw, maximum values up to 65535.
class PnmReader
{
public:
    /// True for "P1" to "P6" followed by white space or a comment.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
