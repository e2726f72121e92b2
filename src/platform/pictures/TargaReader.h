#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Truevision Targa (TGA, VST, ICB, VDA, WIN): colour-mapped, true-colour and grey, raw or run-length
/// encoded, any origin corner. The alpha of 32-bit pixels lays them over white, unless a TGA 2.0 extension area
/// says it holds no alpha.
class TargaReader
{
public:
    /// True when the 18-byte header is consistent: a known image type, colour map and pixel depth that fit it.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
