#include "HaloCutReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <vector>

namespace pictures {

Picture HaloCutReader::read(ByteView data, const ReadOptions&)
{
    ByteReader r(data);
    const int width = r.u16le();
    const int height = r.u16le();
    r.skip(2);
    checkPictureSize(width, height);
    // Every row takes at least its two-byte length and the byte that ends it.
    if (r.remaining() < std::uint64_t(height) * 3)
        cannotRead("truncated");
    checkWorkBytes(std::uint64_t(width) * height);
    std::vector<std::uint8_t> index(std::size_t(width) * height, 0);
    int largest = 0;
    for (int y = 0; y < height; ++y) {
        r.skip(2); // the row's length, which the codes below make redundant
        std::uint8_t* row = &index[std::size_t(y) * width];
        int x = 0;
        // A code with a zero count ends the row; the high bit marks a run of the next byte, else a literal.
        for (std::uint8_t code = r.u8(); code & 0x7F; code = r.u8()) {
            const int count = code & 0x7F;
            if (code & 0x80) {
                const std::uint8_t value = r.u8();
                for (int i = 0; i < count; ++i, ++x)
                    if (x < width)
                        row[x] = value;
            } else {
                ByteView literal = r.bytes(std::uint64_t(count));
                for (int i = 0; i < count; ++i, ++x)
                    if (x < width)
                        row[x] = literal[std::size_t(i)];
            }
        }
        largest = std::max<int>(largest, *std::max_element(row, row + width));
    }
    const Palette palette = greyPalette(std::max(largest + 1, 2));
    return Picture::full(indexedBitmap(index.data(), width, height, palette));
}

} // namespace pictures
