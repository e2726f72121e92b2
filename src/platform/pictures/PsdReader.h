#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Photoshop documents (PSD, PDD): the merged image that follows the layers, in bitmap, grey, duotone,
/// indexed, RGB, CMYK, multichannel or Lab mode, 1, 8 or 16 bits, raw or PackBits encoded. The merged image's
/// transparency lays it over white; further channels (saved selections, spot colours) are dropped.
class PsdReader
{
public:
    /// True for the signature "8BPS", version 1, and a known channel count, depth and colour mode.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
