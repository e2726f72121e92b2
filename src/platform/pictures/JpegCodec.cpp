#include "JpegCodec.h"

#include "Orientation.h"
#include "PictureError.h"
#include "PictureLimits.h"
#include "PictureRows.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace pictures {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: we jump back to the call that set
// `jump` and raise PictureError there. Every C++ object that lives across the jump is created before it.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void silentMessage(j_common_ptr, int) {}

// Errors jump back to the caller's setjmp; warnings and traces are dropped.
jpeg_error_mgr* errorsTo(ErrorManager& err)
{
    jpeg_error_mgr* result = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = silentMessage;
    return result;
}

// Progressive streams may carry thousands of tiny scans that take minutes to decode; real ones have about ten.
constexpr int kMaxScans = 500;

void limitScans(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "too many scans in a JPEG stream");
            std::longjmp(err->jump, 1);
        }
    }
}

struct DecodeState
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    bool created = false;
    std::optional<PictureRows> rows;
    std::vector<std::uint8_t> decoded; // one row as the library gives it
    std::vector<std::uint8_t> rgb;     // that row in red, green and blue

    ~DecodeState()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

struct EncodeState
{
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    ~EncodeState()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

// Chooses the scale M/8 for the shown size: the smallest M whose output, turned upright, is at least that size.
void chooseScale(jpeg_decompress_struct& cinfo, const ReadOptions& options, int orientation)
{
    cinfo.scale_num = 8;
    cinfo.scale_denom = 8;
    if (!options.shownSize)
        return;
    const QSize shown =
        options.shownSize(orientation::shownSize(QSize(int(cinfo.image_width), int(cinfo.image_height)), orientation));
    for (unsigned m = 1; m < 8; ++m) {
        cinfo.scale_num = m;
        jpeg_calc_output_dimensions(&cinfo);
        const QSize output =
            orientation::shownSize(QSize(int(cinfo.output_width), int(cinfo.output_height)), orientation);
        if (output.width() >= shown.width() && output.height() >= shown.height())
            return;
    }
    cinfo.scale_num = 8;
}

// The orientation that the stream's EXIF data gives, among the markers kept by jpeg_save_markers.
int exifOrientation(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1)
            if (const int found = orientation::fromExif(ByteView(marker->data, marker->data_length));
                found != orientation::kUpright)
                return found;
    return orientation::kUpright;
}

} // namespace

bool JpegCodec::canRead(ByteView head)
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

QByteArray JpegCodec::encode(const Bitmap& bitmap, int quality)
{
    if (bitmap.isEmpty())
        throw PictureError("cannot encode an empty bitmap");
    auto state = std::make_unique<EncodeState>();
    jpeg_compress_struct& cinfo = state->cinfo;
    cinfo.err = errorsTo(state->err);
    if (setjmp(state->err.jump))
        throw PictureError(std::string("JPEG encoding failed: ") + state->err.message);

    jpeg_create_compress(&cinfo);
    state->created = true;
    jpeg_mem_dest(&cinfo, &state->buffer, &state->size);
    cinfo.image_width = JDIMENSION(bitmap.width());
    cinfo.image_height = JDIMENSION(bitmap.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.scanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return QByteArray(reinterpret_cast<const char*>(state->buffer), qsizetype(state->size));
}

Picture JpegCodec::decode(ByteView data, const ReadOptions& options)
{
    auto state = std::make_unique<DecodeState>();
    jpeg_decompress_struct& cinfo = state->cinfo;
    cinfo.err = errorsTo(state->err);
    if (setjmp(state->err.jump))
        throw PictureError(std::string("JPEG error: ") + state->err.message);

    jpeg_create_decompress(&cinfo);
    state->created = true;
    // Working memory beyond the limit (the coefficient buffer of a huge progressive stream) is an error:
    // there is no backing store.
    cinfo.mem->max_memory_to_use = long(std::min<std::int64_t>(pictureLimits().maxWorkBytes, 1L << 40));
    state->progress.progress_monitor = limitScans;
    cinfo.progress = &state->progress;
    if (data.empty())
        throw PictureError("empty JPEG stream");
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // Cameras store a portrait photograph sideways and say so in the EXIF data: it is shown turned upright.
    const int orientation = exifOrientation(cinfo);
    const QSize fullSize = orientation::shownSize(QSize(int(cinfo.image_width), int(cinfo.image_height)), orientation);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
    chooseScale(cinfo, options, orientation);
    jpeg_calc_output_dimensions(&cinfo);
    // The library's scaling is the only reduction: the rows are only turned upright.
    state->rows.emplace(int(cinfo.output_width), int(cinfo.output_height), ReadOptions{}, orientation);
    state->decoded.resize(std::size_t(cinfo.output_width) * (cmyk ? 4 : 3));
    state->rgb.resize(std::size_t(cinfo.output_width) * 3);

    jpeg_start_decompress(&cinfo);
    // Adobe writes CMYK inverted (0 = full ink); other writers do not.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = state->decoded.data();
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            throw PictureError("JPEG stream ended early");
        if (cmyk) {
            const std::uint8_t* in = state->decoded.data();
            std::uint8_t* out = state->rgb.data();
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 3) {
                const unsigned k = inverted ? in[3] : 255u - in[3];
                for (int c = 0; c < 3; ++c) {
                    const unsigned v = inverted ? in[c] : 255u - in[c];
                    out[c] = std::uint8_t((v * k + 127) / 255);
                }
            }
        }
        state->rows->put(y, cmyk ? state->rgb.data() : state->decoded.data());
    }
    jpeg_finish_decompress(&cinfo);
    Picture picture = state->rows->take();
    picture.size = fullSize;
    return picture;
}

} // namespace pictures
