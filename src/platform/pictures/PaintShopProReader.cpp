/*
 * Reads the main composite image of a layered image file: after the 32-byte signature and the
 * version, it walks top-level blocks to a composite bank, then that bank's composite attributes
 * blocks, skipping any whose type is not the full composite. readComposite gathers the palette,
 * the channel planes through readChannel, or an embedded JPEG stream; the first full composite
 * found becomes the result. Each plane holds width x height bytes, unpacked by raw copy, by the
 * run-length scheme in unpackRle or by zlib inflation.
 */
#include "PaintShopProReader.h"

#include "JpegCodec.h"
#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <cstring>
#include <optional>
#include <vector>

#include <zlib.h>

namespace pictures {

namespace {

// The text part of the signature; canRead requires the rest of its 32 bytes to be zero.
constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
constexpr std::size_t kSignatureSize = 32;

// Only the blocks this reader acts on; every other block is skipped by its length.
enum BlockId : std::uint16_t
{
    ColourBlock = 2,
    ChannelBlock = 5,
    CompositeBankBlock = 16,
    CompositeAttributesBlock = 17,
    JpegBlock = 18,
};
enum Compression : std::uint16_t
{
    None = 0,
    Rle = 1,
    Lz77 = 2,
    Jpeg = 3
};
enum ChannelType : std::uint16_t
{
    CompositeChannel = 0,
    Red = 1,
    Green = 2,
    Blue = 3
};
// Composite type 0 is the full image; any other type is skipped.
constexpr std::uint16_t kFullComposite = 0;

struct Block
{
    std::uint16_t id;
    // A view into the bytes passed to read, valid only as long as they are.
    ByteView body;
};

// A block: "~BK\0", its identifier and the length of everything after the ten-byte header.
Block nextBlock(ByteReader& r)
{
    ByteView mark = r.bytes(4);
    if (std::memcmp(mark.data(), "~BK\0", 4) != 0)
        cannotRead("bad Paint Shop Pro block");
    const std::uint16_t id = r.u16le();
    // The id is read on its own line first, so the length read inside the call always comes from
    // the header's last four bytes.
    return Block{id, r.bytes(r.u32le())};
}

// Run-length channel data: a count above 128 repeats the next byte count - 128 times, else copies count bytes.
void unpackRle(ByteView in, std::vector<std::uint8_t>& out)
{
    ByteReader r(in);
    std::size_t pos = 0;
    // Runs stop at the plane's end, so surplus bytes are dropped: count 131 repeats the next byte
    // 3 times, count 5 copies five bytes.
    while (pos < out.size()) {
        const unsigned count = r.u8();
        if (count == 0) // a run of nothing: the data is damaged
            cannotRead("bad Paint Shop Pro run");
        if (count > 128) {
            const std::uint8_t value = r.u8();
            for (unsigned i = 0; i < count - 128 && pos < out.size(); ++i)
                out[pos++] = value;
        } else {
            ByteView literal = r.bytes(count);
            for (std::size_t i = 0; i < literal.size() && pos < out.size(); ++i)
                out[pos++] = literal[i];
        }
    }
}

void inflateInto(ByteView in, std::vector<std::uint8_t>& out)
{
    z_stream z{};
    // inflateInit expects a zlib-wrapped stream with its header, not raw deflate data.
    if (inflateInit(&z) != Z_OK)
        cannotRead("out of memory");
    z.next_in = const_cast<Bytef*>(in.data());
    // uInt cannot hold more, so input beyond that many bytes is never offered.
    z.avail_in = uInt(std::min<std::size_t>(in.size(), 0xFFFFFFFFu));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // One call fills the whole plane; success needs only a full output, so Z_OK and Z_BUF_ERROR
    // (output full before the stream's end) also pass.
    const int status = inflate(&z, Z_FINISH);
    const bool complete = z.avail_out == 0;
    inflateEnd(&z);
    if (!complete || (status != Z_STREAM_END && status != Z_OK && status != Z_BUF_ERROR))
        cannotRead("bad Paint Shop Pro LZ77 data");
}

// At 24 bits channels[0..2] hold the red, green and blue planes; at 8 bits channels[0] alone holds
// palette indices. jpeg is set instead when a JPEG block is read.
struct Composite
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitDepth = 0;
    int compression = 0;
    // Used as is when an 8-bit composite carries no colour block, giving grey shades.
    Palette palette = greyPalette();
    std::vector<std::uint8_t> channels[3];
    std::optional<Picture> jpeg;
};

// The channel block: info chunk (its size, compressed and uncompressed length, bitmap and channel type), data.
void readChannel(ByteView body, Composite& c)
{
    ByteReader r(body);
    const std::uint32_t chunkSize = r.u32le();
    const std::uint32_t compressedLength = r.u32le();
    r.skip(4);
    r.skip(2);
    const std::uint16_t channelType = r.u16le();
    // The data starts at chunkSize, so a longer info chunk with further fields still reads;
    // shorter than the 16 bytes read above is damaged.
    if (chunkSize < 16)
        cannotRead("bad Paint Shop Pro channel");
    r.seek(chunkSize);
    ByteView packed = r.bytes(compressedLength);
    int slot = -1;
    // Types 1 to 3 map to slots 0 to 2, e.g. blue (3) to slot 2; other channels are ignored.
    if (c.bitDepth == 24 && channelType >= Red && channelType <= Blue)
        slot = channelType - Red;
    else if (c.bitDepth == 8 && channelType == CompositeChannel)
        slot = 0;
    if (slot < 0)
        return; // a transparency or other channel
    std::vector<std::uint8_t>& out = c.channels[slot];
    // A later channel of the same type replaces an earlier one.
    out.assign(std::size_t(c.width) * std::size_t(c.height), 0);
    if (c.compression == None) {
        if (packed.size() < out.size())
            cannotRead("truncated");
        std::copy_n(packed.begin(), out.size(), out.begin());
    } else if (c.compression == Rle) {
        unpackRle(packed, out);
    } else if (c.compression == Lz77) {
        inflateInto(packed, out);
    } else {
        cannotRead("unsupported Paint Shop Pro compression");
    }
}

// A composite attributes block: its info chunk, then the sub-blocks of that image.
std::optional<Composite> readComposite(ByteView body, const ReadOptions& options)
{
    ByteReader r(body);
    const std::uint32_t chunkSize = r.u32le();
    Composite c;
    c.width = r.i32le();
    c.height = r.i32le();
    c.bitDepth = r.u16le();
    c.compression = r.u16le();
    r.skip(2 + 4); // planes, colours
    const std::uint16_t type = r.u16le();
    // The info fields read above span 24 bytes.
    if (chunkSize < 24)
        cannotRead("bad Paint Shop Pro composite");
    if (type != kFullComposite)
        return std::nullopt; // a thumbnail
    checkPictureSize(c.width, c.height);
    if (c.bitDepth != 24 && c.bitDepth != 8)
        cannotRead("unsupported Paint Shop Pro depth");
    // Three bytes per pixel bounds the work for either depth, since the result is a 24-bit bitmap.
    checkWorkBytes(std::uint64_t(c.width) * std::uint64_t(c.height) * 3);
    r.seek(chunkSize);
    while (!r.atEnd()) {
        const Block block = nextBlock(r);
        // Entries follow the colour block's own header of size bytes; at most 256 are taken.
        if (block.id == ColourBlock && c.bitDepth == 8) {
            ByteReader p(block.body);
            const std::uint32_t size = p.u32le();
            const std::uint32_t count = p.u32le();
            p.seek(size);
            for (std::uint32_t i = 0; i < count && i < 256; ++i) {
                ByteView e = p.bytes(4); // blue, green, red, reserved
                c.palette[i] = Rgb{e[2], e[1], e[0]};
            }
        } else if (block.id == ChannelBlock) {
            readChannel(block.body, c);
        } else if (block.id == JpegBlock && c.compression == Jpeg) {
            ByteReader j(block.body);
            const std::uint32_t size = j.u32le();
            j.seek(size);
            c.jpeg = JpegCodec::decode(j.bytes(j.remaining()), options);
        }
    }
    return c;
}

} // namespace

bool PaintShopProReader::canRead(ByteView head)
{
    const std::size_t textSize = sizeof kSignature - 1;
    if (head.size() < kSignatureSize || std::memcmp(head.data(), kSignature, textSize) != 0)
        return false;
    for (std::size_t i = textSize; i < kSignatureSize; ++i)
        if (head[i] != 0)
            return false;
    return true;
}

Picture PaintShopProReader::read(ByteView data, const ReadOptions& options)
{
    if (!canRead(data))
        cannotRead("not a Paint Shop Pro image");
    // Reading starts after the signature: a two-byte major version, then a skipped minor version.
    ByteReader r(data, kSignatureSize);
    const std::uint16_t major = r.u16le();
    r.skip(2);
    if (major < 4)
        cannotRead("Paint Shop Pro file without a composite image");
    while (!r.atEnd()) {
        const Block block = nextBlock(r);
        if (block.id != CompositeBankBlock)
            continue;
        ByteReader bank(block.body);
        // The bank's info chunk begins with its own size, so seeking to it reaches the sub-blocks.
        bank.seek(bank.u32le());
        while (!bank.atEnd()) {
            const Block attributes = nextBlock(bank);
            if (attributes.id != CompositeAttributesBlock)
                continue;
            std::optional<Composite> c = readComposite(attributes.body, options);
            if (!c)
                continue;
            // A JPEG composite is returned as decoded, whatever its channels and depth.
            if (c->jpeg)
                return std::move(*c->jpeg);
            // An empty plane means no channel block of that type arrived.
            const int planes = c->bitDepth == 24 ? 3 : 1;
            for (int i = 0; i < planes; ++i)
                if (c->channels[i].empty())
                    cannotRead("Paint Shop Pro composite without pixels");
            Bitmap bitmap(c->width, c->height);
            for (std::int32_t y = 0; y < c->height; ++y) {
                std::uint8_t* out = bitmap.scanLine(y);
                const std::size_t row = std::size_t(y) * std::size_t(c->width);
                for (std::int32_t x = 0; x < c->width; ++x, out += 3) {
                    if (planes == 3) {
                        for (int k = 0; k < 3; ++k)
                            out[k] = c->channels[k][row + std::size_t(x)];
                    } else {
                        // Each byte indexes the 256-entry palette directly.
                        putRgb(out, c->palette[c->channels[0][row + std::size_t(x)]]);
                    }
                }
            }
            return Picture::full(std::move(bitmap));
        }
    }
    // Reached when no bank holds a full composite.
    cannotRead("Paint Shop Pro file without a composite image");
}

} // namespace pictures
