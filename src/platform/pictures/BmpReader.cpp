/*
 * Reads Windows and OS/2 bitmaps. read checks the "BM" signature, reads one of several info-header
 * sizes into a DibLayout, and then finds the bit-field masks and loads the colour table. It then
 * sends the pixels either to decodeRle, for RLE8 and RLE4, or to decodeRows, for uncompressed and
 * bit-field data. All offsets and lengths come from the file and pass through ByteReader or
 * explicit size checks, which raise PictureError.
 */
#include "BmpReader.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <bit>
#include <vector>

namespace pictures {

namespace {

// Values of the header's compression field; read refuses any value not listed here.
enum Compression : std::uint32_t
{
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitFields = 3,
    BiAlphaBitFields = 6
};

// One colour channel of a packed pixel. shift is the position of the mask's lowest set bit, and
// max is the largest value of the shifted field. For example, 0x7C00 gives shift 10 and max 31.
struct Channel
{
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
};

Channel channelOf(std::uint32_t mask)
{
    Channel c;
    c.mask = mask;
    if (mask) {
        c.shift = std::countr_zero(mask);
        c.max = mask >> c.shift;
    }
    return c;
}

inline std::uint8_t extract(std::uint32_t value, const Channel& c)
{
    // A zero mask yields 0 for that channel; otherwise the field is scaled from 0..max to a byte.
    return c.mask ? scaleToByte((value & c.mask) >> c.shift, c.max) : 0;
}

// RLE8 and RLE4: runs and escapes over rows that go from the bottom up. Pixels that no code sets keep
// colour 0, as after a delta.
Bitmap decodeRle(ByteView data, int width, int height, bool fourBits, const Palette& palette)
{
    // The index buffer holds a byte for every pixel, so its size is checked against the work limit
    // before it is allocated.
    checkWorkBytes(std::uint64_t(width) * height);
    std::vector<std::uint8_t> index(std::size_t(width) * height, 0);
    ByteReader r(data);
    // x and y are 64-bit so that long runs and repeated deltas cannot overflow them.
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto put = [&](std::uint8_t value) {
        // Pixels past the end of a row or above the top are dropped, but x still moves on.
        if (x < width && y < height)
            index[std::size_t(height - 1 - y) * width + std::size_t(x)] = value; // y counts from the bottom
        ++x;
    };
    while (y < height) {
        if (r.remaining() < 2) // the end-of-bitmap code is missing: the file is cut short
            cannotRead("truncated");
        const std::uint8_t count = r.u8();
        const std::uint8_t value = r.u8();
        if (count > 0) {
            // Encoded run: count pixels of one value. With four bits the two nibbles alternate,
            // high one first, so count 5 and value 0x12 give 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(fourBits ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            // End of line: back to the left edge of the next row up.
            x = 0;
            ++y;
        } else if (value == 1) {
            // End of bitmap: rows not reached keep colour 0.
            break;
        } else if (value == 2) {
            // Delta: moves right and up by two unsigned bytes, leaving the pixels it skips at 0.
            x += r.u8();
            y += r.u8();
        } else {
            // Absolute run of value pixels stored literally, padded to an even byte count. RLE4
            // with 5 pixels takes 3 bytes plus 1 padding byte; RLE8 with 4 takes 4 bytes and no
            // padding.
            const int bytes = fourBits ? (value + 1) / 2 : value;
            ByteView run = r.bytes(std::uint64_t(bytes));
            for (int i = 0; i < value; ++i)
                put(fourBits ? ((i & 1) ? run[std::size_t(i / 2)] & 0x0F : run[std::size_t(i / 2)] >> 4)
                             : run[std::size_t(i)]);
            if (bytes & 1)
                r.skip(1);
        }
    }
    return indexedBitmap(index.data(), width, height, palette);
}

} // namespace

std::uint64_t BmpReader::rowBytes(int width, int bitCount)
{
    // Bits per row rounded up to a multiple of 32. Width 5 at 4 bits gives 20 bits and so 4 bytes;
    // width 3 at 24 bits gives 72 bits and so 12 bytes.
    return (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4;
}

Bitmap BmpReader::decodeRows(ByteView rows, const DibLayout& l)
{
    const std::uint64_t stride = rowBytes(l.width, l.bitCount);
    // All rows are checked in 64 bits before the bitmap is allocated, so the loop below reads
    // without further checks.
    if (rows.size() < stride * std::uint64_t(l.height))
        cannotRead("truncated");
    Bitmap bitmap(l.width, l.height);
    const Channel red = channelOf(l.masks[0]);
    const Channel green = channelOf(l.masks[1]);
    const Channel blue = channelOf(l.masks[2]);
    const Channel alpha = channelOf(l.masks[3]);
    for (int row = 0; row < l.height; ++row) {
        const std::uint8_t* in = rows.data() + stride * std::uint64_t(row);
        // Stored rows run bottom to top unless the header's height was negative.
        std::uint8_t* out = bitmap.scanLine(l.topDown ? row : l.height - 1 - row);
        for (int x = 0; x < l.width; ++x, out += 3) {
            switch (l.bitCount) {
            case 1:
                // With one bit per pixel, the leftmost pixel is the byte's most significant bit.
                putRgb(out, l.palette[(in[x >> 3] >> (7 - (x & 7))) & 1]);
                break;
            case 4:
                putRgb(out, l.palette[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4]);
                break;
            case 8:
                putRgb(out, l.palette[in[x]]);
                break;
            case 16: {
                // 16-bit pixels are little-endian words, split by the masks.
                const std::uint32_t v = std::uint32_t(in[2 * x] | (in[2 * x + 1] << 8));
                if (alpha.mask)
                    putOverWhite(out, extract(v, red), extract(v, green), extract(v, blue), extract(v, alpha));
                else
                    putRgb(out, Rgb{extract(v, red), extract(v, green), extract(v, blue)});
                break;
            }
            case 24:
                // Stored order is blue, green, red; it is swapped to red first.
                out[0] = in[3 * x + 2];
                out[1] = in[3 * x + 1];
                out[2] = in[3 * x];
                break;
            case 32: {
                const std::uint32_t v = peekU32le(ByteView(in + 4 * x, 4), 0);
                if (alpha.mask)
                    putOverWhite(out, extract(v, red), extract(v, green), extract(v, blue), extract(v, alpha));
                else
                    putRgb(out, Rgb{extract(v, red), extract(v, green), extract(v, blue)});
                break;
            }
            default:
                cannotRead("unsupported bit count");
            }
        }
    }
    return bitmap;
}

Picture BmpReader::read(ByteView data, const ReadOptions&)
{
    ByteReader r(data);
    if (r.u8() != 'B' || r.u8() != 'M')
        cannotRead("not a Windows bitmap");
    // Skips the file size and the two reserved words, which are not used.
    r.skip(8);
    const std::uint32_t pixelOffset = r.u32le();
    const std::size_t headerStart = r.pos();
    // The header size picks the header variant; bytes of the header past the fields read here are
    // not interpreted.
    const std::uint32_t headerSize = r.u32le();

    DibLayout l;
    std::int64_t height = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t colorsUsed = 0;
    int paletteEntryBytes = 4;
    bool os2Header = false;
    // 12-byte core header: unsigned 16-bit width and height, so it is never top-down, and its
    // colour table has 3-byte entries; the planes field is skipped.
    if (headerSize == 12) {
        l.width = r.u16le();
        height = r.u16le();
        r.skip(2);
        l.bitCount = r.u16le();
        paletteEntryBytes = 3;
    } else if ((headerSize >= 16 && headerSize <= 64) || headerSize == 108 || headerSize == 124) {
        // Sizes 16 and 64 are OS/2 2.x headers; 40, 52, 56, 108 and 124 are Windows ones. A header
        // too short for the compression field stays uncompressed.
        os2Header = headerSize == 16 || headerSize == 64;
        const std::int32_t w = r.i32le();
        height = r.i32le();
        r.skip(2);
        l.bitCount = r.u16le();
        if (w <= 0)
            cannotRead("bad width");
        l.width = w;
        if (headerSize >= 20)
            compression = r.u32le();
        if (headerSize >= 36) {
            // The colours-used count lies 32 bytes into the header.
            r.seek(headerStart + 32);
            colorsUsed = r.u32le();
        }
    } else {
        cannotRead("unknown bitmap header");
    }
    // INT32_MIN is refused because its negation, 2^31, does not fit in int.
    if (height == 0 || height == std::int64_t(INT32_MIN))
        cannotRead("bad height");
    l.topDown = height < 0;
    l.height = int(height < 0 ? -height : height);
    checkPictureSize(l.width, l.height);
    // Only uncompressed, RLE8 and RLE4 are accepted from an OS/2 header.
    if (os2Header && compression != BiRgb && compression != BiRle8 && compression != BiRle4)
        cannotRead("unsupported OS/2 compression");

    // Bit-field masks follow a 40-byte header, or lie inside a longer one.
    std::size_t paletteStart = headerStart + headerSize;
    if (compression == BiBitFields || compression == BiAlphaBitFields) {
        if (l.bitCount != 16 && l.bitCount != 32)
            cannotRead("bit fields need 16 or 32 bits");
        // The masks sit 40 bytes from the header start: inside a longer header, or directly after
        // a 40-byte one.
        r.seek(headerStart + 40);
        l.masks[0] = r.u32le();
        l.masks[1] = r.u32le();
        l.masks[2] = r.u32le();
        // The alpha mask follows in headers of version 3 and later, and after a 40-byte one with alpha bit fields.
        if ((headerSize >= 56 && !os2Header) || compression == BiAlphaBitFields)
            l.masks[3] = r.u32le();
        // Only after a 40-byte header do the masks push the colour table back, by 12 bytes or by
        // 16 with alpha; longer headers already contain them.
        if (headerSize == 40)
            paletteStart += compression == BiAlphaBitFields ? 16 : 12;
    } else if (l.bitCount == 16) {
        // Without bit fields, 16 bits means 5 bits each of red, green and blue, and 32 bits means
        // 8 each; with no alpha mask the pixels are opaque.
        l.masks[0] = 0x7C00;
        l.masks[1] = 0x03E0;
        l.masks[2] = 0x001F;
    } else if (l.bitCount == 32) {
        l.masks[0] = 0x00FF0000;
        l.masks[1] = 0x0000FF00;
        l.masks[2] = 0x000000FF;
    }

    if (l.bitCount == 1 || l.bitCount == 4 || l.bitCount == 8) {
        // A count of zero means the full 2^bitCount colours, and the table holds at most 256. For
        // example, 8 bits with a zero count gives 256, cut to 16 when only 64 bytes of 4-byte
        // entries lie before the pixels.
        std::uint64_t count = colorsUsed ? colorsUsed : (1u << l.bitCount);
        count = std::min<std::uint64_t>(count, 256);
        // A colour table that claims to run into the pixels is cut there.
        if (pixelOffset > paletteStart)
            count = std::min<std::uint64_t>(count, (pixelOffset - paletteStart) / paletteEntryBytes);
        r.seek(paletteStart);
        // Entries are stored blue, green, red (with a fourth spare byte except in core headers).
        // Palette entries that are not read keep their value-initialised colour.
        for (std::uint64_t i = 0; i < count; ++i) {
            ByteView e = r.bytes(std::uint64_t(paletteEntryBytes));
            l.palette[i] = Rgb{e[2], e[1], e[0]};
        }
    } else if (l.bitCount != 16 && l.bitCount != 24 && l.bitCount != 32) {
        cannotRead("unsupported bit count");
    }

    // The pixel data must start before the end of the file; one that starts at the end is refused
    // too.
    if (pixelOffset >= data.size())
        cannotRead("truncated");
    const ByteView pixels = data.subspan(pixelOffset);
    if (compression == BiRle8 || compression == BiRle4) {
        // Run-length data must be bottom-up, and its bit count must match: 8 for RLE8, 4 for RLE4.
        if (l.topDown || l.bitCount != (compression == BiRle8 ? 8 : 4))
            cannotRead("bad run-length bitmap");
        return Picture::full(decodeRle(pixels, l.width, l.height, compression == BiRle4, l.palette));
    }
    if (compression != BiRgb && compression != BiBitFields && compression != BiAlphaBitFields)
        cannotRead("unsupported compression");
    return Picture::full(decodeRows(pixels, l));
}

} // namespace pictures
