/*
 * Reads an icon file by walking its directory of entries, keeping the one that better() ranks
 * highest, and decoding only that entry's bytes, either as PNG through PngReader or as a
 * headerless DIB through readDibIcon. The DIB path reuses BmpReader's row decoding for the colour
 * rows, then applies transparency on top: alpha blending when a 32-bit image has any non-zero
 * alpha byte, else the one-bit mask that follows the colour rows. The Bitmap keeps three bytes per
 * pixel, so transparency is resolved against white rather than kept.
 */
#include "IconReader.h"

#include "BmpReader.h"
#include "PictureError.h"
#include "PictureLimits.h"
#include "PngReader.h"

#include <cstdlib>

namespace pictures {

namespace {

// One directory entry, with zero sizes already widened to 256 and a missing bit count derived from
// the colour count.
struct Entry
{
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// Windows shows an icon at the system's icon size, 32 x 32: the nearest size wins, then the deepest colour.
bool better(const Entry& a, const Entry& b)
{
    // The distance sums both axes' deviations: 48 x 48 scores 32 and 16 x 16 also scores 32, so
    // the deeper of those two wins, while 32 x 32 scores 0.
    const int da = std::abs(a.width - 32) + std::abs(a.height - 32);
    const int db = std::abs(b.width - 32) + std::abs(b.height - 32);
    if (da != db)
        return da < db;
    return a.bitCount > b.bitCount;
}

// The height field counts the colour rows and the mask rows together, hence the halving below.
Bitmap readDibIcon(ByteView image)
{
    ByteReader r(image);
    const std::uint32_t headerSize = r.u32le();
    if (headerSize < 40)
        cannotRead("bad icon header");
    const std::int32_t width = r.i32le();
    const std::int32_t doubleHeight = r.i32le();
    r.skip(2);
    const int bitCount = r.u16le();
    const std::uint32_t compression = r.u32le();
    r.skip(12);
    const std::uint32_t colorsUsed = r.u32le();
    // Halving rejects a height field of 1, which leaves no colour rows; only uncompressed images
    // pass.
    if (width <= 0 || doubleHeight <= 0 || doubleHeight / 2 <= 0 || compression != 0)
        cannotRead("bad icon image");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        cannotRead("unsupported icon bit count");

    DibLayout l;
    l.width = width;
    l.height = doubleHeight / 2;
    l.bitCount = bitCount;
    checkPictureSize(l.width, l.height);
    // Fixed masks for 32-bit pixels: red in bits 16 to 23, green 8 to 15, blue 0 to 7.
    l.masks[0] = 0x00FF0000;
    l.masks[1] = 0x0000FF00;
    l.masks[2] = 0x000000FF;
    // The palette starts right after the header, whatever size that header declares.
    r.seek(headerSize);
    if (bitCount <= 8) {
        // A zero colours-used field means the full 2^bitCount palette, e.g. 16 entries at 4 bits;
        // larger counts are cut to 256. Entries are blue, green, red, reserved.
        const std::uint32_t count = std::min<std::uint32_t>(colorsUsed ? colorsUsed : (1u << bitCount), 256);
        for (std::uint32_t i = 0; i < count; ++i) {
            ByteView e = r.bytes(4);
            l.palette[i] = Rgb{e[2], e[1], e[0]};
        }
    }
    const std::uint64_t colourBytes = BmpReader::rowBytes(l.width, bitCount) * std::uint64_t(l.height);
    const ByteView colour = r.bytes(colourBytes);
    Bitmap bitmap = BmpReader::decodeRows(colour, l);

    const std::uint64_t maskStride = BmpReader::rowBytes(l.width, 1);
    // Without mask bytes, a 32-bit image still reads as opaque, while other depths fail as
    // truncated.
    const bool hasMask = r.remaining() >= maskStride * std::uint64_t(l.height);
    bool useAlpha = false;
    // Any non-zero alpha byte switches the whole image to alpha blending; an all-zero alpha
    // channel counts as no alpha, and the mask decides.
    if (bitCount == 32) {
        for (std::uint64_t i = 3; i < colourBytes && !useAlpha; i += 4)
            useAlpha = colour[std::size_t(i)] != 0;
    }
    if (!useAlpha && !hasMask) {
        if (bitCount == 32) // a 32-bit image without alpha and without mask is opaque
            return bitmap;
        cannotRead("truncated");
    }
    const ByteView mask = useAlpha ? ByteView() : r.bytes(maskStride * std::uint64_t(l.height));
    const std::uint64_t colourStride = BmpReader::rowBytes(l.width, bitCount);
    for (int row = 0; row < l.height; ++row) {
        // Stored rows run bottom-up, so stored row 0 fills the bitmap's last scan line.
        std::uint8_t* out = bitmap.scanLine(l.height - 1 - row);
        for (int x = 0; x < l.width; ++x, out += 3) {
            if (useAlpha) {
                const unsigned a = colour[std::size_t(colourStride * std::uint64_t(row)) + 4 * std::size_t(x) + 3];
                putOverWhite(out, out[0], out[1], out[2], a);
            } else {
                // Mask bits start at the most significant bit: pixel x is bit 7 - x % 8 of byte x
                // / 8, e.g. x = 10 reads bit 5 of byte 1.
                const std::uint8_t bits = mask[std::size_t(maskStride * std::uint64_t(row)) + std::size_t(x >> 3)];
                if ((bits >> (7 - (x & 7))) & 1) {
                    // A transparent pixel of a 32-bit image (every alpha 0) shows white, as alpha 0 does; in
                    // the other depths the colour inverts what lies under it: white AND mask XOR colour.
                    for (int c = 0; c < 3; ++c)
                        out[c] = bitCount == 32 ? 255u : std::uint8_t(255u ^ out[c]);
                }
            }
        }
    }
    return bitmap;
}

} // namespace

// The header holds a reserved 0 and type 1, then count entries of 16 bytes each.
Picture IconReader::read(ByteView data, const ReadOptions& options)
{
    ByteReader r(data);
    if (r.u16le() != 0 || r.u16le() != 1)
        cannotRead("not an icon file");
    const int count = r.u16le();
    if (count == 0)
        cannotRead("icon file without images");
    Entry best;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.width = r.u8();
        e.height = r.u8();
        const int colours = r.u8();
        r.skip(3);
        e.bitCount = r.u16le();
        e.size = r.u32le();
        e.offset = r.u32le();
        if (e.width == 0)
            e.width = 256;
        if (e.height == 0)
            e.height = 256;
        if (e.bitCount == 0) // older files give the colour count instead
            e.bitCount = colours == 0 ? 8 : (colours <= 2 ? 1 : (colours <= 16 ? 4 : 8));
        // better() is strict, so among equal entries the earliest one is kept.
        if (i == 0 || better(e, best))
            best = e;
    }
    // Summed in 64 bits so that offset plus size cannot wrap past the check.
    if (std::uint64_t(best.offset) + best.size > data.size())
        cannotRead("truncated");
    const ByteView image = data.subspan(best.offset, best.size);
    // The entry's bytes decide the format by signature; the read options only reach the PNG path.
    if (PngReader::canRead(image))
        return PngReader::read(image, options);
    return Picture::full(readDibIcon(image));
}

} // namespace pictures
