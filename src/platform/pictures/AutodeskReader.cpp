/*
 * Reads Autodesk Animator pictures from bytes already in memory. canRead checks the 32-byte
 * header. read checks it again, takes the width and height from it, and then reads two things in
 * order through a ByteReader that raises on truncation: a 768-byte table of 256 colours, then one
 * palette index for each pixel.
 */
#include "AutodeskReader.h"

#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

namespace pictures {

namespace {
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kPaletteSize = 768;
} // namespace

bool AutodeskReader::canRead(ByteView head)
{
    return head.size() >= kHeaderSize && peekU16le(head, 0) == 0x9119 && peekU16le(head, 2) > 0 &&
           peekU16le(head, 4) > 0 && head[10] == 8 && head[11] == 0;
}

Picture AutodeskReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not an Autodesk picture");
    const int width = peekU16le(data, 2);
    const int height = peekU16le(data, 4);
    checkPictureSize(width, height);
    // The reader starts right after the header, so the colour table and the pixels are read back
    // to back from byte 32.
    ByteReader r(data, kHeaderSize);
    ByteView colours = r.bytes(kPaletteSize);
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        // Six bits a channel, as the VGA takes them; larger values are read as full.
        palette[std::size_t(i)] =
            Rgb{scaleToByte(colours[std::size_t(3 * i)], 63), scaleToByte(colours[std::size_t(3 * i + 1)], 63),
                scaleToByte(colours[std::size_t(3 * i + 2)], 63)};
    }
    // The product is taken in 64 bits so it cannot overflow int: 320 x 200 asks for 64000 bytes. A
    // shorter file raises "truncated"; bytes past the pixels are ignored.
    ByteView pixels = r.bytes(std::uint64_t(width) * height);
    return Picture::full(indexedBitmap(pixels.data(), width, height, palette));
}

} // namespace pictures
