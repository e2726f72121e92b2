#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Kodak Photo CD image packs (PCD): the base image of 768 x 512 in PhotoYCC, turned upright as the pack's
/// orientation says. The higher resolutions are not read.
class PhotoCdReader
{
public:
    /// True for the identifier "PCD_IPI" at offset 2048.
    static bool canRead(ByteView head);
    /// Raises PictureError for a truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
