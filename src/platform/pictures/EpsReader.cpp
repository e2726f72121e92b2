/*
 * Reads the TIFF preview inside a binary-header EPS file. After the marker check, the preview's
 * offset and length come from header bytes 20 and 24, and that slice goes to TiffReader with the
 * caller's options.
 */
#include "EpsReader.h"

#include "PictureError.h"
#include "TiffReader.h"

namespace pictures {

bool EpsReader::canRead(ByteView head)
{
    return head.size() >= 30 && peekU32le(head, 0) == 0xC6D3D0C5u;
}

Picture EpsReader::read(ByteView data, const ReadOptions& options)
{
    if (!canRead(data))
        cannotRead("not an EPS file with a binary header");
    const std::uint64_t tiffStart = peekU32le(data, 20);
    const std::uint64_t tiffLength = peekU32le(data, 24);
    if (tiffLength == 0)
        cannotRead("EPS file without a TIFF preview");
    // The sum is taken in 64 bits, so a huge offset cannot wrap past the check.
    if (tiffStart + tiffLength > data.size())
        cannotRead("truncated");
    return TiffReader::read(data.subspan(std::size_t(tiffStart), std::size_t(tiffLength)), options);
}

} // namespace pictures
