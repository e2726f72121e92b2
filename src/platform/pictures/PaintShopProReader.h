#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Paint Shop Pro images (PSP, file format 4 and later): the composite image of the composite image bank, in
/// 24 or 8 bits (with its colour table), its channels raw, run-length or LZ77 (zlib) compressed, or stored as
/// a JPEG stream. Files without a composite image (older versions keep only layers) cannot be read.
class PaintShopProReader
{
public:
    /// True for the 32-byte signature "Paint Shop Pro Image File\n\x1a" padded with zeros.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
