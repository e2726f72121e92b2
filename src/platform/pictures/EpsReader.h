#pragma once

#include "ByteReader.h"
#include "Picture.h"

namespace pictures {

/// Encapsulated PostScript with a binary header (DOS EPS): its TIFF preview. The PostScript itself is not
/// rendered, and a file whose only preview is a Windows metafile cannot be read.
class EpsReader
{
public:
    /// True for the binary EPS marker C5 D0 D3 C6.
    static bool canRead(ByteView head);
    /// Raises PictureError for a file without a readable TIFF preview.
    static Picture read(ByteView data, const ReadOptions& options = {});
};

} // namespace pictures
