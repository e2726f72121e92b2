#include "RlaReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <vector>

namespace pictures {

namespace {

constexpr std::size_t kHeaderSize = 740;

struct Header
{
    int width;
    int height;
    int colourChannels;
    int channelType;
    int channelBits;
};

std::int16_t s16(ByteView h, std::size_t at)
{
    return std::int16_t(peekU16be(h, at));
}

// canRead accepts four channel types, but read takes only 0 and 1.
bool consistent(ByteView h)
{
    if (h.size() < kHeaderSize)
        return false;
    const int windowLeft = s16(h, 0), windowRight = s16(h, 2), windowBottom = s16(h, 4), windowTop = s16(h, 6);
    const int left = s16(h, 8), right = s16(h, 10), bottom = s16(h, 12), top = s16(h, 14);
    const int colour = s16(h, 20), matte = s16(h, 22), aux = s16(h, 24), revision = s16(h, 26);
    const int type = s16(h, 18);
    return windowRight >= windowLeft && windowTop >= windowBottom && right >= left && top >= bottom && colour >= 1 &&
           colour <= 16 && matte >= 0 && matte <= 16 && aux >= 0 && aux <= 16 && (revision == -2 || revision == -3) &&
           (type == 0 || type == 1 || type == 2 || type == 4);
}

// One channel of one scan line: a run byte n >= 0 repeats the next byte n + 1 times, n < 0 copies -n bytes.
void decodeChannel(ByteReader& r, std::uint8_t* out, std::size_t length)
{
    // Each channel starts with its encoded byte count and is decoded only within those bytes, so r
    // is left at the start of the next channel.
    const std::size_t encoded = r.u16be();
    ByteReader run(r.bytes(encoded));
    std::size_t pos = 0;
    while (pos < length) {
        const auto n = std::int8_t(run.u8());
        if (n >= 0) {
            const std::uint8_t value = run.u8();
            // Example: the bytes 02 x FD a b c give x x x a b c, because 2 repeats x three times
            // and FD (-3) copies three bytes.
            for (int i = 0; i <= n && pos < length; ++i)
                out[pos++] = value;
        } else {
            ByteView literal = run.bytes(std::uint64_t(-n));
            for (std::size_t i = 0; i < literal.size() && pos < length; ++i)
                out[pos++] = literal[i];
        }
    }
}

} // namespace

bool RlaReader::canRead(ByteView head)
{
    return consistent(head);
}

Picture RlaReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not an RLA file");
    // Width and height come from the active window and count both ends, so left 0 and right 639
    // make 640 pixels.
    Header h{s16(data, 10) - s16(data, 8) + 1, s16(data, 14) - s16(data, 12) + 1, s16(data, 20), s16(data, 18),
             s16(data, 658)};
    if (h.channelType != 0 && h.channelType != 1)
        cannotRead("unsupported RLA channel type");
    checkPictureSize(h.width, h.height);
    ByteReader r(data, kHeaderSize);
    // The table of scan-line offsets must be in the file before anything is allocated for the lines.
    ByteView offsets = r.bytes(std::uint64_t(h.height) * 4);

    const int bytesPerSample = h.channelType == 1 ? 2 : 1;
    // Type 0 samples with 1 to 7 bits are scaled from their top value, so 5 bits means 31. Every
    // other case is scaled from 255.
    const std::uint32_t maxValue =
        h.channelType == 0 && h.channelBits >= 1 && h.channelBits < 8 ? (1u << h.channelBits) - 1 : 255;
    // One or two colour channels are shown as grey from the first one. Three or more use the first
    // three.
    const int used = h.colourChannels >= 3 ? 3 : 1;
    const std::size_t length = std::size_t(h.width) * bytesPerSample;
    std::vector<std::uint8_t> samples(length * used);
    Bitmap bitmap(h.width, h.height);
    for (int row = 0; row < h.height; ++row) {
        ByteReader line(data);
        // Line offsets count from the start of the file, so lines may lie in any order.
        line.seek(peekU32be(offsets, std::size_t(row) * 4));
        for (int c = 0; c < used; ++c)
            decodeChannel(line, &samples[length * c], length);
        // Wider samples store all high bytes of the line first.
        std::uint8_t* out = bitmap.scanLine(h.height - 1 - row);
        for (int x = 0; x < h.width; ++x, out += 3) {
            // Reading the first width bytes of each channel takes the high bytes of 16-bit
            // samples.
            for (int c = 0; c < 3; ++c)
                out[c] = scaleToByte(samples[length * (used == 3 ? c : 0) + x], maxValue);
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
