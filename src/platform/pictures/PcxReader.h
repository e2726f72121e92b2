#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// ZSoft Paintbrush (PCX, PCC): 1 to 4 planes of 1 bit, 2 and 4 bits, 8 bits with a 256-colour table, and 8 bits
/// in three or four planes (true colour; a fourth plane is alpha, which lays the pixels over white), raw or
/// run-length encoded.
class PcxReader
{
public:
    /// True when the 128-byte header is consistent: marker 10, a known version, encoding, depth and window.
    static bool canRead(ByteView head);
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
