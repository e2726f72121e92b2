#pragma once

#include "ByteReader.h"
#include "Palette.h"
#include "Picture.h"

namespace pictures {

/// How the uncompressed pixel rows of a device-independent bitmap are laid out.
struct DibLayout
{
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0; // 1, 4, 8, 16, 24 or 32
    Palette palette{};
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue and alpha for 16 and 32 bits; no alpha: opaque
};

/// Windows bitmaps (BMP, DIB, RLE): OS/2 and Windows headers, 1 to 32 bits per pixel, bit fields, RLE8 and
/// RLE4. Read by extension only: there is no content test. An alpha mask (bit fields of a version 3 to 5 header,
/// or alpha bit fields) lays the pixels over white.
class BmpReader
{
public:
    /// Raises PictureError for a damaged or truncated file.
    static Picture read(ByteView data, const ReadOptions& options = {});

    /// Bytes of one stored row: rows are padded to whole 32-bit words.
    static std::uint64_t rowBytes(int width, int bitCount);
    /// Decodes uncompressed rows that start at `rows` (checked to be long enough) into a new bitmap.
    static Bitmap decodeRows(ByteView rows, const DibLayout& layout);
};

} // namespace pictures
