#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Tagged Image File Format on libtiff: the first image of the file, in any photometric kind and
/// compression the library reads. Transparent parts are laid over white.
class TiffReader
{
public:
    /// True for the byte-order mark and version of classic and big TIFF.
    static bool canRead(ByteView head);
    /// Raises PictureError for a file the library refuses.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
