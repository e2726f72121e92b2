/*
 * Maps EXIF orientation codes to shown sizes and reads the code from an APP1 body by walking only
 * the first image directory of its TIFF data, in either byte order. Every unreadable or missing
 * case yields upright.
 */
#include "Orientation.h"

#include <cstring>

namespace pictures::orientation {

int valid(long value)
{
    return value >= 1 && value <= 8 ? int(value) : kUpright;
}

bool swapsAxes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize shownSize(QSize stored, int orientation)
{
    return swapsAxes(orientation) ? stored.transposed() : stored;
}

int fromExif(ByteView app1)
{
    constexpr std::size_t kTiff = 6; // after "Exif\0\0"
    // At least fourteen bytes are needed: the six-byte prefix plus the eight-byte TIFF header of
    // byte order, the value 42 and the directory offset.
    if (app1.size() < kTiff + 8 || std::memcmp(app1.data(), "Exif\0\0", kTiff) != 0)
        return kUpright;
    const ByteView tiff = app1.subspan(kTiff);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return kUpright;
    auto u16 = [&](std::size_t at) { return little ? peekU16le(tiff, at) : peekU16be(tiff, at); };
    auto u32 = [&](std::size_t at) { return little ? peekU32le(tiff, at) : peekU32be(tiff, at); };
    if (u16(2) != 42)
        return kUpright;
    // The first directory (that of the main picture) carries the orientation.
    const std::uint64_t directory = u32(4);
    if (directory + 2 > tiff.size())
        return kUpright;
    const unsigned entries = u16(std::size_t(directory));
    for (unsigned i = 0; i < entries; ++i) {
        // Entries are 12 bytes each after a two-byte count; e.g. a directory at 8 puts entry 1 at
        // 22. An entry running past the data ends the search.
        const std::uint64_t entry = directory + 2 + std::uint64_t(i) * 12;
        if (entry + 12 > tiff.size())
            break;
        constexpr unsigned kOrientationTag = 0x0112;
        constexpr unsigned kShort = 3;
        // The tag counts only as a SHORT with at least one value; that value sits in the first two
        // bytes of the value field at entry + 8.
        if (u16(std::size_t(entry)) == kOrientationTag)
            return u16(std::size_t(entry) + 2) == kShort && u32(std::size_t(entry) + 4) >= 1
                       ? valid(u16(std::size_t(entry) + 8))
                       : kUpright;
    }
    return kUpright;
}

} // namespace pictures::orientation
