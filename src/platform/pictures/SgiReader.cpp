/*
 * Decodes an SGI image from bytes into a full-size RGB Bitmap. After the 512-byte header, a
 * run-length file holds two tables, start offsets and then lengths, with one entry per row per
 * channel, channel by channel. A verbatim file holds each channel's rows whole, one channel after
 * another. For each row, read decodes the grey or colour channels plus any alpha into a small
 * buffer. It then writes that row into the Bitmap from the bottom up, laid over white when there
 * is alpha. Only the high byte of 2-byte values is kept.
 */
#include "SgiReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <vector>

namespace pictures {

namespace {

constexpr std::size_t kHeaderSize = 512;

// One row of one channel: a count byte (or word) with the high bit set copies that many values, clear repeats
// the next value; a zero count ends the row.
void decodeRow(ByteView encoded, int bytesPerValue, std::uint8_t* out, std::size_t width)
{
    // Example: the bytes 83 a b c 05 d 00 give a b c d d d d d. The 83 copies three values, 05
    // repeats d five times and 00 ends the row.
    ByteReader r(encoded);
    std::size_t pos = 0;
    while (pos < width) {
        const unsigned code = bytesPerValue == 1 ? r.u8() : r.u16be();
        const unsigned count = code & 0x7F;
        if (count == 0)
            break;
        if (code & 0x80) {
            for (unsigned i = 0; i < count; ++i) {
                // A 2-byte value keeps only its high byte.
                const std::uint8_t v = bytesPerValue == 1 ? r.u8() : std::uint8_t(r.u16be() >> 8);
                if (pos < width)
                    out[pos++] = v;
            }
        } else {
            const std::uint8_t v = bytesPerValue == 1 ? r.u8() : std::uint8_t(r.u16be() >> 8);
            for (unsigned i = 0; i < count && pos < width; ++i)
                out[pos++] = v;
        }
    }
    // A row that ends early, by a zero count, before width values is refused.
    if (pos < width)
        cannotRead("short SGI row");
}

} // namespace

bool SgiReader::canRead(ByteView head)
{
    // The first two bytes must equal 474. Storage 0 is verbatim and 1 is run-length.
    if (head.size() < 12 || peekU16be(head, 0) != 474)
        return false;
    const int storage = head[2];
    const int bytesPerValue = head[3];
    const int dimension = peekU16be(head, 4);
    return storage <= 1 && (bytesPerValue == 1 || bytesPerValue == 2) && dimension >= 1 && dimension <= 3;
}

Picture SgiReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data) || data.size() < kHeaderSize)
        cannotRead("not an SGI file");
    const bool rle = data[2] == 1;
    const int bytesPerValue = data[3];
    const int dimension = peekU16be(data, 4);
    const int width = peekU16be(data, 6);
    // One dimension means a single row, and two means a single channel. Only three reads a channel
    // count.
    const int height = dimension >= 2 ? peekU16be(data, 8) : 1;
    const int depth = dimension == 3 ? peekU16be(data, 10) : 1;
    if (peekU32be(data, 104) != 0)
        cannotRead("unsupported SGI colour map");
    if (depth < 1)
        cannotRead("SGI file without channels");
    checkPictureSize(width, height);
    // Grey, grey and alpha, colour, colour and alpha; further channels are not shown.
    const int colours = depth >= 3 ? 3 : 1;
    const bool hasAlpha = depth == 2 || depth >= 4;
    const int used = colours + (hasAlpha ? 1 : 0);
    // Alpha is channel 1 when there is grey plus alpha, and channel 3 after the colours otherwise.
    const int alphaChannel = depth == 2 ? 1 : 3;

    ByteReader r(data, kHeaderSize);
    ByteView starts;
    ByteView lengths;
    const std::uint64_t channelBytes = std::uint64_t(width) * height * bytesPerValue;
    if (rle) {
        // Each table has height times depth 32-bit entries, so it covers even the channels that
        // are not shown.
        const std::uint64_t tableBytes = std::uint64_t(height) * depth * 4;
        starts = r.bytes(tableBytes);
        lengths = r.bytes(tableBytes);
    } else if (r.remaining() < channelBytes * used) {
        cannotRead("truncated");
    }
    // Channel c of row y; verbatim files hold each channel whole, the rows from the bottom up.
    auto decode = [&](int c, int y, std::uint8_t* out) {
        if (rle) {
            // Entries run channel by channel, so channel 1 row 0 is entry number height.
            const std::size_t entry = (std::size_t(c) * height + std::size_t(y)) * 4;
            const std::uint64_t start = peekU32be(starts, entry);
            const std::uint64_t length = peekU32be(lengths, entry);
            // The sum is taken in 64 bits, so it cannot wrap before the comparison.
            if (start + length > data.size())
                cannotRead("truncated");
            decodeRow(data.subspan(std::size_t(start), std::size_t(length)), bytesPerValue, out, std::size_t(width));
            return;
        }
        // Takes the first byte of each value, which for 2-byte values is the high one.
        const std::size_t at = kHeaderSize + std::size_t(channelBytes * c) + std::size_t(y) * width * bytesPerValue;
        for (int x = 0; x < width; ++x)
            out[x] = data[at + std::size_t(x) * bytesPerValue];
    };

    std::vector<std::uint8_t> channels(std::size_t(width) * used);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // Buffer slot number colours receives the alpha channel, so the buffer holds the colours
        // followed by alpha.
        for (int c = 0; c < used; ++c)
            decode(c == colours ? alphaChannel : c, y, &channels[std::size_t(c) * width]);
        const std::uint8_t* red = channels.data();
        // For grey, green and blue point to the same values as red.
        const std::uint8_t* green = colours == 3 ? red + width : red;
        const std::uint8_t* blue = colours == 3 ? red + 2 * width : red;
        const std::uint8_t* alpha = hasAlpha ? red + std::size_t(colours) * width : nullptr;
        std::uint8_t* out = bitmap.scanLine(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3) {
            if (alpha)
                putOverWhite(out, red[x], green[x], blue[x], alpha[x]);
            else
                putRgb(out, Rgb{red[x], green[x], blue[x]});
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
