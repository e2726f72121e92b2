#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Autodesk Animator cels and pictures (CEL, PIC): 8-bit indexed pixels after a 256-colour table of 6-bit
/// values.
class AutodeskReader
{
public:
    /// True for the identifier 0x9119 with a size, 8 bits per pixel and no compression.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
