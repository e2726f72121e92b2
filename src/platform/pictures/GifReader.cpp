/*
 * Decodes the first frame of a GIF through giflib, reading from memory, and counts the frames.
 * read opens the decoder with readGif, which feeds it bytes from a MemorySource. It then walks the
 * records: the first image is drawn onto a white screen-sized bitmap, later images are stepped
 * over, and a graphic control extension seen before the first image sets its transparent index.
 * Every giflib failure becomes a PictureError, and GifCloser closes the handle on each exit.
 */
#include "GifReader.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace pictures {

namespace {

// The bytes and the read position that giflib gets back through UserData.
struct MemorySource
{
    ByteView data;
    std::size_t pos = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int length)
{
    auto* src = static_cast<MemorySource*>(gif->UserData);
    if (length <= 0)
        return 0;
    // Gives fewer bytes than asked at the end of the data, and none once all have been read.
    const std::size_t n = std::min<std::size_t>(std::size_t(length), src->data.size() - src->pos);
    std::memcpy(out, src->data.data() + src->pos, n);
    src->pos += n;
    return int(n);
}

struct GifCloser
{
    // Used as the unique_ptr deleter, so the handle is closed on normal return and on a throw
    // alike; a close error is ignored.
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void gifFailed(const GifFileType* gif)
{
    const char* text = GifErrorString(gif ? gif->Error : 0);
    throw PictureError(std::string("GIF error: ") + (text ? text : "damaged"));
}

// Rows of an interlaced frame arrive in four passes.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> order;
    order.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // Interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. For a height of 5 the
    // rows come as 0, 4, 2, 1, 3.
    static const int start[] = {0, 4, 2, 1};
    static const int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            order.push_back(y);
    return order;
}

} // namespace

bool GifReader::canRead(ByteView head)
{
    return head.size() >= 6 &&
           (std::memcmp(head.data(), "GIF87a", 6) == 0 || std::memcmp(head.data(), "GIF89a", 6) == 0);
}

GifPicture GifReader::read(ByteView data)
{
    MemorySource source{data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readGif, &error));
    if (!gif) {
        const char* text = GifErrorString(error);
        throw PictureError(std::string("GIF error: ") + (text ? text : "damaged"));
    }

    GifPicture result;
    // -1 matches no pixel index, so without a graphic control extension every pixel is drawn.
    int transparent = -1;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            gifFailed(gif.get());
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                gifFailed(gif.get());
            ++result.frameCount;
            const GifImageDesc& desc = gif->Image;
            if (result.frameCount == 1) {
                const std::int64_t left = desc.Left;
                const std::int64_t top = desc.Top;
                const std::int64_t w = desc.Width;
                const std::int64_t h = desc.Height;
                checkPictureSize(w, h);
                // The screen grows to hold a frame that lies past it, so the writes below stay in
                // the bitmap. A 100-wide screen with a frame at left 90 and width 20 becomes 110
                // wide.
                const std::int64_t screenW = std::max<std::int64_t>(gif->SWidth, left + w);
                const std::int64_t screenH = std::max<std::int64_t>(gif->SHeight, top + h);
                checkPictureSize(screenW, screenH);
                result.bitmap = Bitmap(int(screenW), int(screenH));
                // White shows where the frame does not cover the screen and where pixels are
                // transparent.
                result.bitmap.fill(Qt::white);
                // The frame's own colour table comes first, then the global one.
                const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
                std::vector<std::uint8_t> line(static_cast<std::size_t>(w));
                for (int y : rowOrder(int(h), desc.Interlace)) {
                    if (DGifGetLine(gif.get(), line.data(), int(w)) == GIF_ERROR)
                        gifFailed(gif.get());
                    std::uint8_t* out = result.bitmap.scanLine(int(top) + y) + 3 * left;
                    for (std::int64_t x = 0; x < w; ++x, out += 3) {
                        const int index = line[std::size_t(x)];
                        // Transparent pixels keep the white background.
                        if (index == transparent)
                            continue;
                        if (map && index < map->ColorCount) {
                            out[0] = map->Colors[index].Red;
                            out[1] = map->Colors[index].Green;
                            out[2] = map->Colors[index].Blue;
                        } else if (!map) { // no colour table at all: a grey ramp
                            out[0] = out[1] = out[2] = std::uint8_t(index);
                        } else {
                            // An index past the end of the colour table is drawn black.
                            out[0] = out[1] = out[2] = 0;
                        }
                    }
                }
            } else {
                // Later frames are only counted: their data is stepped over without decoding.
                int codeSize = 0;
                GifByteType* block = nullptr;
                // Each data sub-block must be consumed before the next record can be read.
                if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR)
                    gifFailed(gif.get());
                while (block) {
                    if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR)
                        gifFailed(gif.get());
                }
            }
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR)
                gifFailed(gif.get());
            // Only a graphic control extension that comes before the first frame counts. Its data
            // must be at least 4 bytes long, and bit 0 of its flags must be set; the transparent
            // index is then its fourth data byte.
            if (code == GRAPHICS_EXT_FUNC_CODE && result.frameCount == 0 && ext && ext[0] >= 4 && (ext[1] & 1))
                transparent = ext[4];
            // The remaining sub-blocks of any extension are read and dropped so that the decoder
            // reaches the next record.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    gifFailed(gif.get());
            }
        }
    } while (record != TERMINATE_RECORD_TYPE);

    // A file that ends without any image is refused.
    if (result.frameCount == 0)
        throw PictureError("GIF file without frames");
    return result;
}

} // namespace pictures
