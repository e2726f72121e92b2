#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Alias/Wavefront RLA and RPF: the colour channels (one grey or three) of the first image, 8 or 16 bits,
/// run-length encoded scan lines from the bottom up. Matte and auxiliary channels are dropped.
class RlaReader
{
public:
    /// True when the 740-byte header is consistent: windows, channel counts, channel type and revision.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
