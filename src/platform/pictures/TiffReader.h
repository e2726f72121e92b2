#pragma once

#include "ByteReader.h"
#include "Picture.h"

class QIODevice;

namespace pictures {

/// Tagged Image File Format on libtiff: the first image of the file, in any photometric kind and compression the
/// library reads, and also grey with alpha, 16-bit CMYK and floating-point samples (0 to 1), which the library's
/// RGBA reading leaves out or gets wrong. Turned upright by its orientation tag (all eight). Transparent parts
/// are laid over white.
class TiffReader
{
public:
    /// True for the byte-order mark and version of classic and big TIFF.
    static bool canRead(ByteView head);
    /// Raises PictureError for a file the library refuses.
    static Picture read(ByteView data, const ReadOptions& options = {});
    /// Reads from a device that can seek, a band of strips or tiles after the other: the picture is never held
    /// whole at full size, and is reduced as it is read when options allow (see PictureRows).
    static Picture read(QIODevice& device, const ReadOptions& options = {});
};

} // namespace pictures
