#include "PngReader.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include <png.h>

namespace pictures {

namespace {

struct ReadState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ByteView data;
    std::size_t pos = 0;
    std::string message;
    Bitmap bitmap;
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;

    ~ReadState()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->data.size() - state->pos)
        png_error(png, "truncated");
    std::copy_n(state->data.begin() + std::ptrdiff_t(state->pos), length, out);
    state->pos += length;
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

Picture PngReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        throw PictureError("not a PNG file");
    auto state = std::make_unique<ReadState>();
    state->data = data;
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
    png_set_chunk_malloc_max(png, png_alloc_size_t(std::max<std::size_t>(data.size(), 4096)));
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
    state->bitmap = Bitmap(int(width), int(height));
    state->rows.resize(height);
    if (channels == 4) {
        checkWorkBytes(std::uint64_t(width) * height * 4);
        state->rgba.resize(std::size_t(width) * height * 4);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = &state->rgba[std::size_t(y) * width * 4];
    } else {
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = state->bitmap.scanLine(int(y));
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, state->rows[y], nullptr);
    png_read_end(png, nullptr);

    if (channels == 4) {
        for (png_uint_32 y = 0; y < height; ++y) {
            const std::uint8_t* in = state->rows[y];
            std::uint8_t* out = state->bitmap.scanLine(int(y));
            for (png_uint_32 x = 0; x < width; ++x, in += 4, out += 3) {
                const unsigned a = in[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t((in[c] * a + 255u * (255u - a) + 127u) / 255u);
            }
        }
    }
    return Picture::full(std::move(state->bitmap));
}

} // namespace pictures
