/*
 * Decodes the portable maps P1 to P6 from bytes in memory into a full-size RGB Bitmap. Tokens
 * walks the text header and, for plain maps, every sample, skipping white space and "#" comments.
 * read takes the width, the height and, except for bit maps, the maximum value, and checks that
 * the remaining bytes could hold every sample before the Bitmap is made. It then fills each row
 * from Tokens or, for raw maps, through a ByteReader that starts where the header ends. Grey and
 * bit samples are copied to all three channels.
 */
#include "PnmReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>

namespace pictures {

namespace {

bool isSpace(std::uint8_t c)
{
    // These six bytes separate header fields and plain samples, and one of them ends a raw header.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A cursor over the data that starts at a given offset. read passes pos() on to ByteReader once
// the header is parsed.
class Tokens
{
public:
    explicit Tokens(ByteView data, std::size_t pos) : m_data(data), m_pos(pos) {}

    std::size_t pos() const { return m_pos; }

    // The next decimal number, after white space and comments. Values past `limit` are refused.
    std::uint32_t number(std::uint32_t limit)
    {
        skipSpace();
        if (m_pos >= m_data.size() || m_data[m_pos] < '0' || m_data[m_pos] > '9')
            cannotRead("bad number in portable map");
        std::uint64_t value = 0;
        // The limit is checked after every digit, so value stays within the limit before each
        // multiply and the 64-bit sum cannot wrap. With limit 65535, "65536" is refused at its
        // last digit.
        while (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
            value = value * 10 + (m_data[m_pos++] - '0');
            if (value > limit)
                cannotRead("number too large in portable map");
        }
        return std::uint32_t(value);
    }

    // One bit of a plain bit map: "0" or "1", white space between them optional.
    bool bit()
    {
        skipSpace();
        if (m_pos >= m_data.size() || (m_data[m_pos] != '0' && m_data[m_pos] != '1'))
            cannotRead("bad bit in portable map");
        // Only one byte is taken, so a plain bit map written "0110" gives four bits.
        return m_data[m_pos++] == '1';
    }

    // The single white-space byte that ends the header of a raw map.
    void endOfHeader()
    {
        // Exactly one byte is skipped because raw sample bytes may have white-space values, and
        // skipping more would eat pixels.
        if (m_pos >= m_data.size() || !isSpace(m_data[m_pos]))
            cannotRead("bad portable map header");
        ++m_pos;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_data.size()) {
            if (isSpace(m_data[m_pos])) {
                ++m_pos;
            } else if (m_data[m_pos] == '#') {
                // A comment runs to the end of its line, and the line break is then skipped as
                // white space on the next turn.
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    ByteView m_data;
    std::size_t m_pos;
};

} // namespace

bool PnmReader::canRead(ByteView head)
{
    // The third byte must already separate the magic from the width, so "P7" and "P10" are both
    // refused.
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
           (isSpace(head[2]) || head[2] == '#');
}

Picture PnmReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not a portable map");
    const int kind = data[1] - '0';
    // Kinds 1 and 4 are bit maps, 3 and 6 are colour and the rest are grey. Kinds 1 to 3 are plain
    // text and 4 to 6 are raw.
    const bool bitmap1 = kind == 1 || kind == 4;
    const bool colour = kind == 3 || kind == 6;
    const bool plain = kind <= 3;
    Tokens t(data, 2);
    const std::uint32_t width = t.number(0x7FFFFFFF);
    const std::uint32_t height = t.number(0x7FFFFFFF);
    // Bit maps have no maximum value in their header, so 1 is used.
    const std::uint32_t maxValue = bitmap1 ? 1 : t.number(65535);
    if (maxValue == 0)
        cannotRead("bad maximum value");
    checkPictureSize(width, height);
    const int channels = colour ? 3 : 1;
    const std::uint64_t samples = std::uint64_t(width) * height * channels;

    // The file must be able to hold every sample before the bitmap is made: a plain sample takes at least one
    // digit (and, but for bits, a separator), a raw one its bytes.
    const int bytesPerValue = maxValue > 255 ? 2 : 1;
    std::uint64_t atLeast = 0;
    // Worked minimums: a plain 2 x 2 grey map needs 7 bytes ("0 0 0 0"). A raw 16-bit 2 x 2 colour
    // map needs 24 bytes. A raw bit map 10 pixels wide needs 2 bytes per row.
    if (plain)
        atLeast = bitmap1 ? samples : samples * 2 - 1;
    else
        atLeast = bitmap1 ? (std::uint64_t(width) + 7) / 8 * height : samples * bytesPerValue;
    if (data.size() - t.pos() < atLeast)
        cannotRead("truncated");

    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    if (plain) {
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* out = bitmap.scanLine(int(y));
            for (std::uint32_t x = 0; x < width; ++x, out += 3) {
                if (bitmap1) {
                    // A set bit is black, so it gives 0 in every channel.
                    out[0] = out[1] = out[2] = t.bit() ? 0 : 255;
                } else if (colour) {
                    // A plain sample above maxValue is refused by number, while a raw one is
                    // clamped further down.
                    for (int c = 0; c < 3; ++c)
                        out[c] = scaleToByte(t.number(maxValue), maxValue);
                } else {
                    out[0] = out[1] = out[2] = scaleToByte(t.number(maxValue), maxValue);
                }
            }
        }
        return Picture::full(std::move(bitmap));
    }

    t.endOfHeader();
    ByteReader r(data, t.pos());
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.scanLine(int(y));
        if (bitmap1) {
            ByteView row = r.bytes((std::uint64_t(width) + 7) / 8);
            // Pixel x is bit 7 - x % 8 of byte x / 8, most significant first, so x = 9 reads byte
            // 1 shifted by 6. Every row starts on a whole byte.
            for (std::uint32_t x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = ((row[x / 8] >> (7 - (x & 7))) & 1) ? 0 : 255;
            continue;
        }
        ByteView row = r.bytes(std::uint64_t(width) * channels * bytesPerValue);
        const std::uint8_t* in = row.data();
        for (std::uint32_t x = 0; x < width; ++x, out += 3) {
            for (int c = 0; c < channels; ++c, in += bytesPerValue) {
                // Two-byte samples are big-endian, high byte first.
                const std::uint32_t v = bytesPerValue == 2 ? std::uint32_t((in[0] << 8) | in[1]) : in[0];
                out[c] = scaleToByte(std::min(v, maxValue), maxValue);
            }
            // A grey sample is copied into green and blue.
            if (channels == 1)
                out[1] = out[2] = out[0];
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
