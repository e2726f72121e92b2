/*
 * Decodes the merged image of a Photoshop file from bytes in memory into a full-size RGB Bitmap.
 * read walks the header and the colour mode data, which is kept for the indexed palette. It skips
 * the image resources and looks into the layer section only for a merged transparency channel. It
 * then loads the planes it needs, raw or PackBits-unpacked, one after another into one buffer. A
 * second pass turns each pixel into RGB by colour mode from those planes and, when there is merged
 * transparency, lays it over white.
 */
#include "PsdReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pictures {

namespace {

// These are the colour mode numbers found in the header. Modes 5 and 6 are not among them, so
// canRead refuses them.
enum Mode
{
    Bitmap1 = 0,
    Grey = 1,
    Indexed = 2,
    RgbMode = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9
};

// Gives how many planes make up the colours of a mode. Bitmap, grey, indexed, multichannel and
// duotone each use only the first plane.
int channelsFor(int mode)
{
    switch (mode) {
    case RgbMode:
    case Lab:
        return 3;
    case Cmyk:
        return 4;
    default:
        return 1;
    }
}

// PackBits: n in 0..127 copies n + 1 bytes, n in -127..-1 repeats the next byte 1 - n times, -128 is nothing.
void unpackBits(ByteView encoded, std::uint8_t* out, std::size_t length)
{
    ByteReader r(encoded);
    std::size_t pos = 0;
    // Example: the bytes 02 a b c FD x give a b c x x x x, because 2 copies three bytes and FD
    // (-3) repeats x four times. A run that would pass length is cut short.
    while (pos < length) {
        const auto n = std::int8_t(r.u8());
        if (n >= 0) {
            ByteView literal = r.bytes(std::uint64_t(n) + 1);
            for (std::size_t i = 0; i < literal.size() && pos < length; ++i)
                out[pos++] = literal[i];
        } else if (n != -128) {
            const std::uint8_t value = r.u8();
            for (int i = 0; i < 1 - n && pos < length; ++i)
                out[pos++] = value;
        }
    }
}

// Clamps a linear value to 0..1 and applies the sRGB curve. For example, 0.5 becomes about 0.735,
// which is stored as 188.
std::uint8_t toSrgb(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(v * 255));
}

// CIE L*a*b* (D50, as Photoshop stores it) to sRGB.
Rgb fromLab(std::uint8_t l8, std::uint8_t a8, std::uint8_t b8)
{
    // L is stored as 0..255 for 0..100, and a and b are offset by 128. So 255, 128, 128 gives X
    // 0.9642, Y 1 and Z 0.8249, which the matrix turns into about 1, 1, 1, that is white.
    const double l = l8 * 100.0 / 255.0;
    const double a = a8 - 128.0;
    const double b = b8 - 128.0;
    const double fy = (l + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    auto inverse = [](double f) { return f > 6.0 / 29 ? f * f * f : 3 * (6.0 / 29) * (6.0 / 29) * (f - 4.0 / 29); };
    const double x = 0.9642 * inverse(fx);
    const double y = 1.0 * inverse(fy);
    const double z = 0.8249 * inverse(fz);
    // XYZ (D50) to linear sRGB, Bradford-adapted.
    return Rgb{toSrgb(3.1339 * x - 1.6169 * y - 0.4906 * z), toSrgb(-0.9785 * x + 1.9160 * y + 0.0334 * z),
               toSrgb(0.0720 * x - 0.2290 * y + 1.4057 * z)};
}

} // namespace

bool PsdReader::canRead(ByteView head)
{
    // The first 26 bytes cover the signature, version, channel count, height, width, depth and
    // mode.
    if (head.size() < 26 || std::memcmp(head.data(), "8BPS", 4) != 0 || peekU16be(head, 4) != 1)
        return false;
    const int channels = peekU16be(head, 12);
    const int depth = peekU16be(head, 22);
    const int mode = peekU16be(head, 24);
    const bool modeKnown = mode == Bitmap1 || mode == Grey || mode == Indexed || mode == RgbMode || mode == Cmyk ||
                           mode == Multichannel || mode == Duotone || mode == Lab;
    return channels >= 1 && channels <= 56 && (depth == 1 || depth == 8 || depth == 16 || depth == 32) && modeKnown;
}

Picture PsdReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not a Photoshop file");
    // Offset 12 skips the signature, the version and the six bytes before the channel count.
    ByteReader r(data, 12);
    const int channels = r.u16be();
    const std::uint32_t height = r.u32be();
    const std::uint32_t width = r.u32be();
    const int depth = r.u16be();
    const int mode = r.u16be();
    checkPictureSize(width, height);
    // Depth 32 is refused. Depth 1 goes with bitmap mode and nothing else, and indexed mode must
    // be 8 bits.
    if (depth == 32 || (mode == Bitmap1) != (depth == 1) || (mode == Indexed && depth != 8))
        cannotRead("unsupported Photoshop depth");
    const int needed = channelsFor(mode);
    if (channels < needed)
        cannotRead("too few channels");

    const std::uint32_t modeDataLength = r.u32be();
    ByteView modeData = r.bytes(modeDataLength);
    r.skip(r.u32be()); // image resources
    // Layers and masks: a negative layer count says that the first channel after the colours holds the merged
    // image's transparency (further channels are saved selections or spot colours, which are not shown).
    const ByteView layers = r.bytes(r.u32be());
    // The section starts with the 4-byte length of the layer info and then a signed 16-bit layer
    // count, so at least 2 bytes of layer info are needed to read it. Bit maps never take the
    // transparency plane.
    const bool mergedAlpha = layers.size() >= 6 && peekU32be(layers, 0) >= 2 &&
                             std::int16_t(peekU16be(layers, 4)) < 0 && channels > needed && depth != 1;
    const int read = needed + (mergedAlpha ? 1 : 0);

    const int compression = r.u16be();
    // 1-bit rows round up to whole bytes, so 10 pixels need 2 bytes. 16-bit rows take 2 bytes a
    // pixel.
    const std::uint64_t rowBytes = depth == 1 ? (std::uint64_t(width) + 7) / 8 : std::uint64_t(width) * (depth / 8);
    const std::uint64_t planeBytes = rowBytes * height;
    checkWorkBytes(planeBytes * read);
    std::vector<std::uint8_t> planes;
    if (compression == 0) {
        if (r.remaining() < planeBytes * read)
            cannotRead("truncated");
        planes.resize(std::size_t(planeBytes * read));
        ByteView raw = r.bytes(planeBytes * read);
        std::copy(raw.begin(), raw.end(), planes.begin());
    } else if (compression == 1) {
        // The count table lists every channel's rows, channel by channel. Only the first read
        // channels are unpacked, and their counts come first.
        ByteView counts = r.bytes(std::uint64_t(channels) * height * 2);
        // Each packed row takes at least one byte per 128 bytes it gives.
        if (r.remaining() < (rowBytes + 127) / 128 * height * read)
            cannotRead("truncated");
        planes.resize(std::size_t(planeBytes * read));
        // The rows of all read planes lie end to end, so the row index also places the output at
        // row * rowBytes.
        for (std::uint64_t row = 0; row < std::uint64_t(read) * height; ++row) {
            const std::uint16_t count = peekU16be(counts, std::size_t(row) * 2);
            unpackBits(r.bytes(count), &planes[std::size_t(row * rowBytes)], std::size_t(rowBytes));
        }
    } else {
        cannotRead("unsupported Photoshop compression");
    }

    Palette palette = greyPalette();
    // The colour mode data holds 256 reds, then 256 greens, then 256 blues. A shorter block keeps
    // the greyPalette entries.
    if (mode == Indexed && modeData.size() >= 768) {
        for (int i = 0; i < 256; ++i)
            palette[std::size_t(i)] =
                Rgb{modeData[std::size_t(i)], modeData[std::size_t(256 + i)], modeData[std::size_t(512 + i)]};
    }

    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    const int step = depth == 16 ? 2 : 1; // 16-bit values are big-endian: their first byte is the high one
    // Reads plane channel at pixel x, y. For 16 bits this takes the first byte of each value.
    auto sample = [&](int channel, std::uint32_t x, std::uint32_t y) {
        return planes[std::size_t(planeBytes * channel + rowBytes * y + std::uint64_t(x) * step)];
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.scanLine(int(y));
        for (std::uint32_t x = 0; x < width; ++x, out += 3) {
            switch (mode) {
            case Bitmap1: {
                // Bitmap mode reads its packed plane directly. A set bit is black, most
                // significant bit first.
                const bool black = (planes[std::size_t(rowBytes * y + x / 8)] >> (7 - (x & 7))) & 1;
                out[0] = out[1] = out[2] = black ? 0 : 255;
                break;
            }
            case Indexed:
                putRgb(out, palette[sample(0, x, y)]);
                break;
            case RgbMode:
                out[0] = sample(0, x, y);
                out[1] = sample(1, x, y);
                out[2] = sample(2, x, y);
                break;
            case Cmyk: { // stored inverted: 255 is no ink
                const unsigned k = sample(3, x, y);
                // Each colour is multiplied by K over 255 and rounded. Cyan 128 gives 128 with K
                // 255 and 0 with K 0.
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t((sample(c, x, y) * k + 127) / 255);
                break;
            }
            case Lab:
                putRgb(out, fromLab(sample(0, x, y), sample(1, x, y), sample(2, x, y)));
                break;
            default:
                // Grey, duotone and multichannel show their first plane as grey.
                out[0] = out[1] = out[2] = sample(0, x, y);
            }
            // The transparency plane is the one right after the colour planes, at index needed.
            if (mergedAlpha)
                putOverWhite(out, out[0], out[1], out[2], sample(needed, x, y));
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
