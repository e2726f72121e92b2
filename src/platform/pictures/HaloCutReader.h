#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Dr. Halo cut-outs (CUT): 8-bit indexed, run-length encoded rows. Their colours live in a separate palette
/// file that is not read: index 0 is black and the largest index used is white, with greys between. Read by
/// extension only: there is no content test.
class HaloCutReader
{
public:
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
