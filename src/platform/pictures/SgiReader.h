#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Silicon Graphics images (SGI, RGB, RGBA, BW): grey or colour, 8 or 16 bits per channel, verbatim or
/// run-length encoded, rows from the bottom up. An alpha channel (the second of two, the fourth of four) lays the
/// pixels over white.
class SgiReader
{
public:
    /// True for the magic number 474 with a known storage, channel size and dimension.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
