#include "PngReader.h"

#include "MemoryDevice.h"
#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"
#include "PictureRows.h"

#include <QIODevice>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

namespace pictures {

namespace {

struct ReadState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QIODevice* device = nullptr;
    std::string message;
    std::optional<PictureRows> rows;
    std::vector<std::uint8_t> decoded; // one row, or every row of an interlaced picture
    std::vector<std::uint8_t> rgb;     // one row laid over white

    ~ReadState()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    std::size_t done = 0;
    while (done < length) {
        const qint64 got = state->device->read(reinterpret_cast<char*>(out) + done,
                                               qint64(std::min<std::size_t>(length - done, 1 << 30)));
        if (got <= 0)
            png_error(png, got < 0 ? "cannot read the file" : "truncated");
        done += std::size_t(got);
    }
}

// One decoded row of `channels` bytes per pixel as red, green and blue over white.
const std::uint8_t* overWhite(const std::uint8_t* in, int channels, png_uint_32 width, std::vector<std::uint8_t>& rgb)
{
    if (channels == 3)
        return in;
    std::uint8_t* out = rgb.data();
    for (png_uint_32 x = 0; x < width; ++x, in += 4, out += 3)
        putOverWhite(out, in[0], in[1], in[2], in[3]);
    return rgb.data();
}

void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    state->message = message ? message : "damaged";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

} // namespace

bool PngReader::canRead(ByteView head)
{
    return head.size() >= 8 && png_sig_cmp(head.data(), 0, 8) == 0;
}

Picture PngReader::read(ByteView data, const ReadOptions& options)
{
    return readFromMemory(data, options, &PngReader::read);
}

Picture PngReader::read(QIODevice& device, const ReadOptions& options)
{
    if (!nextBytesPass(device, 8, &canRead))
        throw PictureError("not a PNG file");
    auto state = std::make_unique<ReadState>();
    state->device = &device;
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), onError, onWarning);
    if (!state->png)
        throw PictureError("out of memory");
    state->info = png_create_info_struct(state->png);
    if (!state->info)
        throw PictureError("out of memory");
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png)))
        throw PictureError("PNG error: " + state->message);

    png_set_read_fn(png, state.get(), readBytes);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // The library takes a chunk's stated length as the size of its buffer, and for text and profile chunks it
    // does not check that length against any limit: a small file could make it allocate 2 GB. Those chunks are
    // not needed for the pixels, so they are skipped unread; no other chunk may be longer than the file.
    static const png_byte skipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped, int(sizeof skipped / 5));
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_chunk_malloc_max(png, png_alloc_size_t(std::max<qint64>(device.size(), 4096)));
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    checkPictureSize(width, height);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);

    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4))
        throw PictureError("unsupported PNG layout");
    state->rows.emplace(int(width), int(height), options);
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    state->rgb.resize(std::size_t(width) * 3);
    if (passes == 1) {
        state->decoded.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, state->decoded.data(), nullptr);
            state->rows->put(int(y), overWhite(state->decoded.data(), channels, width, state->rgb));
        }
    } else {
        // Each pass adds pixels to every row: the rows are complete only after the last.
        checkWorkBytes(std::uint64_t(rowBytes) * height);
        state->decoded.resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, &state->decoded[rowBytes * y], nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows->put(int(y), overWhite(&state->decoded[rowBytes * y], channels, width, state->rgb));
    }
    png_read_end(png, nullptr);
    return state->rows->take();
}

} // namespace pictures
