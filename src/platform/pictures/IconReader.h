#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Windows icons (ICO). Of the images in the file, the one nearest to 32 x 32 is read (the most colours among
/// equals), at its own size, and drawn on white: the transparent parts show white, inverting parts show the
/// inverse of white, alpha is blended over white. Read by extension only: there is no content test.
class IconReader
{
public:
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
