/*
 * Decodes Truevision Targa images into an RGB Bitmap. parse copies the fixed 18-byte header and
 * consistent decides whether it describes a kind handled here. read then skips the image ID and
 * builds a 256-entry palette from any colour map. It takes the pixel bytes verbatim, or expands
 * run-length packets into a buffer, and writes each stored row into the bitmap, flipping rows and
 * columns as the descriptor asks. alphaOf decides once how the alpha of 32-bit true-colour pixels
 * is treated, consulting the TGA 2.0 footer and extension area when present.
 */
#include "TargaReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <vector>

namespace pictures {

namespace {

// The header fields widened to int; the four bytes at offsets 8 to 11 are not kept.
struct Header
{
    int idLength;
    int mapType;
    int imageType;
    int mapFirst;
    int mapLength;
    int mapDepth;
    int width;
    int height;
    int depth;
    int descriptor;
};

// Single bytes come straight from their offsets and 16-bit fields are read little-endian; h must
// hold at least 18 bytes, which canRead checks before any call.
Header parse(ByteView h)
{
    return Header{h[0],  h[1], h[2], peekU16le(h, 3), peekU16le(h, 5), h[7], peekU16le(h, 12), peekU16le(h, 14),
                  h[16], h[17]};
}

bool isColourDepth(int d)
{
    return d == 15 || d == 16 || d == 24 || d == 32;
}

// Types 1 and 9 are colour-mapped and need a map and 8-bit indices, 2 and 10 are true colour, and
// 3 and 11 are grey; 9 to 11 are the run-length forms of 1 to 3. A map type above 1, a zero width
// or height, or either top descriptor bit set is refused.
bool consistent(const Header& h)
{
    if (h.mapType > 1 || h.width == 0 || h.height == 0 || (h.descriptor & 0xC0))
        return false;
    if (h.mapType == 1 && (h.mapLength == 0 || !isColourDepth(h.mapDepth)))
        return false;
    switch (h.imageType) {
    case 1:
    case 9:
        return h.mapType == 1 && h.depth == 8;
    case 2:
    case 10:
        return isColourDepth(h.depth);
    case 3:
    case 11:
        return h.depth == 8 || h.depth == 16;
    default:
        return false;
    }
}

// A 15- or 16-bit colour: five bits each of red, green and blue, little-endian.
Rgb fromWord(const std::uint8_t* p)
{
    // Bits 10 to 14 are red, 5 to 9 green and 0 to 4 blue, and the top bit is not read; 0x7C00
    // gives a red field of 31 and zero green and blue, each field scaled by scaleToByte against
    // 31.
    const unsigned v = p[0] | (p[1] << 8);
    return Rgb{scaleToByte((v >> 10) & 31, 31), scaleToByte((v >> 5) & 31, 31), scaleToByte(v & 31, 31)};
}

Rgb colourOf(const std::uint8_t* p, int depth)
{
    // 24- and 32-bit values are stored blue, green, red; a fourth byte is not read here.
    if (depth <= 16)
        return fromWord(p);
    return Rgb{p[2], p[1], p[0]};
}

// What the alpha bits of 32-bit pixels hold. The descriptor counts them; a TGA 2.0 extension area may add that
// they are to be ignored, or that the colour is premultiplied.
enum class Alpha
{
    None,
    Straight,
    Premultiplied
};

// Alpha is possible only for 32-bit pixels whose descriptor low four bits are non-zero. Without
// the footer signature, with an extension offset of zero, or with one that puts the
// attributes-type byte at or past the footer, it is taken as straight. Attribute types 0 to 2 give
// none, 4 gives premultiplied, and 3 or any other value gives straight.
Alpha alphaOf(ByteView data, const Header& h)
{
    if (h.depth != 32 || (h.descriptor & 0x0F) == 0)
        return Alpha::None;
    constexpr std::size_t kFooter = 26;
    constexpr std::size_t kAttributesType = 494; // within the extension area
    // The last 18 bytes are compared with the signature including its terminating NUL; the
    // extension area's offset is the first four bytes of the 26-byte footer.
    if (data.size() >= kFooter && std::equal(data.end() - 18, data.end(), "TRUEVISION-XFILE.\0")) {
        const std::uint64_t extension = peekU32le(data, data.size() - kFooter);
        // The sum is formed in 64 bits, so a huge offset cannot wrap round and pass the bound.
        if (extension != 0 && extension + kAttributesType < data.size() - kFooter) {
            switch (data[std::size_t(extension) + kAttributesType]) {
            case 0: // no alpha
            case 1: // undefined: ignore
            case 2: // undefined: keep, but not shown
                return Alpha::None;
            case 4:
                return Alpha::Premultiplied;
            default:
                break;
            }
        }
    }
    return Alpha::Straight;
}

} // namespace

bool TargaReader::canRead(ByteView head)
{
    // Only the header is checked, so a file that passes canRead can still fail in read as
    // truncated.
    return head.size() >= 18 && consistent(parse(head));
}

Picture TargaReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not a Targa file");
    const Header h = parse(data);
    // The size is checked before any palette or pixel memory is taken.
    checkPictureSize(h.width, h.height);
    ByteReader r(data, 18);
    r.skip(std::uint64_t(h.idLength));

    Palette palette{};
    if (h.mapType == 1) {
        // Entry size rounds the bit depth up to whole bytes: 15- and 16-bit entries take 2 bytes,
        // 24-bit take 3.
        const int entryBytes = (h.mapDepth + 7) / 8;
        ByteView map = r.bytes(std::uint64_t(h.mapLength) * entryBytes);
        for (int i = 0; i < h.mapLength; ++i) {
            const int index = h.mapFirst + i;
            // Entries whose index, counted from mapFirst, reaches 256 are read past but dropped;
            // palette entries the map does not set keep their default value.
            if (index < 256)
                palette[std::size_t(index)] = colourOf(map.data() + std::size_t(i) * entryBytes, h.mapDepth);
        }
    }

    const int pixelBytes = (h.depth + 7) / 8;
    const std::uint64_t total = std::uint64_t(h.width) * h.height * pixelBytes;
    ByteView pixels;
    std::vector<std::uint8_t> expanded;
    // Types 1 to 3 are raw and are viewed in place with no copy; r.bytes fails if the file is
    // shorter than width × height × pixelBytes.
    if (h.imageType < 9) {
        pixels = r.bytes(total);
    } else {
        // Every packet holds at least one pixel in at most 1 + pixelBytes bytes; a shorter file cannot hold them.
        const std::uint64_t pixelCount = std::uint64_t(h.width) * h.height;
        // A packet holds at most 128 pixels, so 1000 pixels of 3 bytes need at least (1000 + 127)
        // / 128 = 8 packets of 4 bytes, 32 bytes, before decoding starts.
        if (r.remaining() < (pixelCount + 127) / 128 * std::uint64_t(1 + pixelBytes))
            cannotRead("truncated");
        checkWorkBytes(total);
        expanded.resize(std::size_t(total));
        std::size_t out = 0;
        while (out < expanded.size()) {
            const std::uint8_t packet = r.u8();
            // Counts run from 1 to 128: 0x83 repeats the next pixelBytes bytes 4 times, while 0x03
            // copies the 4 literal pixels that follow.
            const std::size_t count = std::size_t(packet & 0x7F) + 1;
            if (packet & 0x80) {
                ByteView value = r.bytes(std::uint64_t(pixelBytes));
                // Writing stops at the end of the buffer, so a last packet that claims more pixels
                // than remain is cut short.
                for (std::size_t i = 0; i < count && out < expanded.size(); ++i)
                    for (int b = 0; b < pixelBytes; ++b)
                        expanded[out++] = value[std::size_t(b)];
            } else {
                ByteView run = r.bytes(std::uint64_t(count) * pixelBytes);
                for (std::size_t i = 0; i < run.size() && out < expanded.size(); ++i)
                    expanded[out++] = run[i];
            }
        }
        pixels = expanded;
    }

    // With bit 0x20 clear the first stored row is the bottom one and lands on the last scan line;
    // bit 0x10 mirrors each row.
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    const bool mapped = h.imageType == 1 || h.imageType == 9;
    const bool grey = h.imageType == 3 || h.imageType == 11;
    // Only true-colour pixels can carry alpha; mapped and grey pixels never ask alphaOf.
    const Alpha alpha = mapped || grey ? Alpha::None : alphaOf(data, h);
    Bitmap bitmap(h.width, h.height);
    for (int row = 0; row < h.height; ++row) {
        const std::uint8_t* in = pixels.data() + std::size_t(row) * h.width * pixelBytes;
        std::uint8_t* line = bitmap.scanLine(topDown ? row : h.height - 1 - row);
        for (int col = 0; col < h.width; ++col, in += pixelBytes) {
            // The bitmap holds three bytes per pixel, red first.
            std::uint8_t* out = line + 3 * (rightToLeft ? h.width - 1 - col : col);
            // Mapped pixels use their single byte as palette index and grey ones their first byte.
            // Straight alpha passes the stored blue, green, red, alpha bytes as red, green, blue
            // and alpha. Premultiplied output channel c reads byte 2 − c. Anything else goes
            // through colourOf.
            if (mapped)
                putRgb(out, palette[in[0]]);
            else if (grey)
                out[0] = out[1] = out[2] = in[0];
            else if (alpha == Alpha::Straight)
                putOverWhite(out, in[2], in[1], in[0], in[3]);
            else if (alpha == Alpha::Premultiplied)
                for (int c = 0; c < 3; ++c)
                    out[c] = premultipliedOverWhite(in[2 - c], in[3]);
            else
                putRgb(out, colourOf(in, h.depth));
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
