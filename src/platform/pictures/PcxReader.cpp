/*
 * Decodes ZSoft PCX pictures into RGB bitmaps. canRead checks the 128-byte header; read parses it
 * again, rejects layouts the pixel loop cannot convert and applies the size limits. It then
 * unpacks the raw or run-length data into one buffer in which each line is `planes` runs of
 * bytesPerLine bytes. A colour table is taken from the block after the pixels, from the header or
 * from a default, and a last pass turns every pixel into RGB.
 */
#include "PcxReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <vector>

namespace pictures {

namespace {

// The 16 colours of the EGA, for files whose header carries no colour table.
const Rgb kEgaPalette[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                             {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                             {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                             {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

struct Header
{
    int version;
    int encoding;
    int bitsPerPixel;
    int width;
    int height;
    int planes;
    int bytesPerLine;
};

// Width and height come from the inclusive window: xmin 0 and xmax 639 give 640, while xmax below
// xmin gives zero or less, which canRead rejects. Callers check first that the view holds 128
// bytes.
Header parse(ByteView h)
{
    const int xmin = peekU16le(h, 4);
    const int ymin = peekU16le(h, 6);
    const int xmax = peekU16le(h, 8);
    const int ymax = peekU16le(h, 10);
    return Header{h[1], h[2], h[3], xmax - xmin + 1, ymax - ymin + 1, h[65], peekU16le(h, 66)};
}

// canRead lets through any of these depths with 1 to 4 planes; this narrows them to the pairs the
// conversion loop handles, so 2 bits in 3 planes ends in a layout error.
bool supported(const Header& h)
{
    switch (h.bitsPerPixel) {
    case 1:
        return h.planes >= 1 && h.planes <= 4;
    case 2:
    case 4:
        return h.planes == 1;
    case 8:
        return h.planes == 1 || h.planes == 3 || h.planes == 4;
    default:
        return false;
    }
}

} // namespace

bool PcxReader::canRead(ByteView head)
{
    if (head.size() < 128 || head[0] != 0x0A)
        return false;
    const int version = head[1];
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5)
        return false;
    const Header h = parse(head);
    const bool depthKnown = h.bitsPerPixel == 1 || h.bitsPerPixel == 2 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8;
    // bytesPerLine must cover the width, which keeps every per-plane index of the conversion loop
    // inside its line: 639 pixels of 1 bit need 80 bytes.
    return h.encoding <= 1 && depthKnown && h.width > 0 && h.height > 0 && h.planes >= 1 && h.planes <= 4 &&
           std::int64_t(h.bytesPerLine) * 8 >= std::int64_t(h.width) * h.bitsPerPixel;
}

Picture PcxReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not a PCX file");
    const Header h = parse(data);
    if (!supported(h))
        cannotRead("unsupported PCX layout");
    checkPictureSize(h.width, h.height);

    // Example: 3 planes of 640 bytes over 480 lines give 1920-byte lines and 921600 bytes in all,
    // so run-length data must hold at least 14629 bytes.
    const std::size_t lineBytes = std::size_t(h.planes) * h.bytesPerLine;
    const std::uint64_t total = std::uint64_t(lineBytes) * h.height;
    ByteReader r(data, 128);
    // A run gives at most 63 bytes, so a file holds at least one byte for each 63 of the picture.
    if (r.remaining() < (h.encoding == 1 ? (total + 62) / 63 : total))
        cannotRead("truncated");
    checkWorkBytes(total);
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(total));
    if (h.encoding == 0) {
        ByteView raw = r.bytes(total);
        std::copy(raw.begin(), raw.end(), plane.begin());
    } else {
        // Runs may cross the end of a line, so the whole picture is decoded as one stream.
        std::size_t out = 0;
        while (out < plane.size()) {
            const std::uint8_t b = r.u8();
            // Both top bits set mark a run: the low six bits count copies of the next byte, so
            // 0xC5 0x20 writes five bytes of 0x20. A count of zero writes nothing, and a run past
            // the end of the buffer is cut. Any other byte is a pixel byte itself.
            if ((b & 0xC0) == 0xC0) {
                const std::uint8_t value = r.u8();
                for (int i = b & 0x3F; i > 0 && out < plane.size(); --i)
                    plane[out++] = value;
            } else {
                plane[out++] = b;
            }
        }
    }

    Palette palette{};
    const bool trueColour = h.bitsPerPixel == 8 && h.planes >= 3;
    if (h.bitsPerPixel == 8 && h.planes == 1) {
        // The 256-colour table follows the pixels, behind the marker 12; without it the picture is grey.
        if (data.size() >= 128 + 769 && data[data.size() - 769] == 0x0C) {
            const std::size_t at = data.size() - 768;
            for (int i = 0; i < 256; ++i)
                palette[std::size_t(i)] = Rgb{data[at + 3 * i], data[at + 3 * i + 1], data[at + 3 * i + 2]};
        } else {
            palette = greyPalette();
        }
    } else if (!trueColour) {
        // Bytes 16 to 63 hold the header's 16-colour table; all zero means the file gave none.
        bool headerEmpty = true;
        for (int i = 16; i < 64; ++i)
            headerEmpty = headerEmpty && data[std::size_t(i)] == 0;
        for (int i = 0; i < 16; ++i)
            palette[std::size_t(i)] = Rgb{data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]};
        // One bit plane with no table, or with its first two colours equal, is drawn black on
        // white. Otherwise a missing table, or version 3, takes the EGA colours.
        if (h.bitsPerPixel == 1 && h.planes == 1 &&
            (headerEmpty ||
             (palette[0].r == palette[1].r && palette[0].g == palette[1].g && palette[0].b == palette[1].b))) {
            palette[0] = Rgb{0, 0, 0};
            palette[1] = Rgb{255, 255, 255};
        } else if (headerEmpty || h.version == 3) {
            for (int i = 0; i < 16; ++i)
                palette[std::size_t(i)] = kEgaPalette[i];
        }
    }

    Bitmap bitmap(h.width, h.height);
    const int bpl = h.bytesPerLine;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* line = plane.data() + std::size_t(y) * lineBytes;
        std::uint8_t* out = bitmap.scanLine(y);
        for (int x = 0; x < h.width; ++x, out += 3) {
            if (trueColour && h.planes == 4) {
                putOverWhite(out, line[x], line[bpl + x], line[2 * bpl + x], line[3 * bpl + x]);
            } else if (trueColour) {
                out[0] = line[x];
                out[1] = line[bpl + x];
                out[2] = line[2 * bpl + x];
            } else if (h.bitsPerPixel == 8) {
                putRgb(out, palette[line[x]]);
            } else if (h.bitsPerPixel == 1) {
                // Plane p gives bit p of the colour index, leftmost pixel in the high bit, so x =
                // 10 reads bit 5 of byte 1 in each plane.
                int index = 0;
                for (int p = 0; p < h.planes; ++p)
                    index |= ((line[p * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
                putRgb(out, palette[std::size_t(index)]);
            } else {
                // Packed pixels, leftmost in the high bits: at 4 bits x = 3 starts at bit 12, so
                // byte 1 with shift 0, its low nibble.
                const int bit = x * h.bitsPerPixel;
                const int shift = 8 - h.bitsPerPixel - (bit & 7);
                putRgb(out, palette[std::size_t((line[bit >> 3] >> shift) & ((1 << h.bitsPerPixel) - 1))]);
            }
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
