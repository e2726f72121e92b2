#include "TiffReader.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <tiffio.h>

namespace pictures {

namespace {

struct MemoryFile
{
    ByteView data;
    toff_t pos = 0;
    std::string message;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (size <= 0 || f->pos >= f->data.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(std::size_t(size), f->data.size() - std::size_t(f->pos));
    std::memcpy(buffer, f->data.data() + f->pos, n);
    f->pos += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = f->data.size();
    if (offset > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    f->pos = base + offset;
    return f->pos;
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->data.size();
}

int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(f->data.data());
    *size = f->data.size();
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* f = static_cast<MemoryFile*>(user);
    if (f->message.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        f->message = text;
    }
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

} // namespace

bool TiffReader::canRead(ByteView head)
{
    if (head.size() < 4)
        return false;
    const bool little = head[0] == 'I' && head[1] == 'I';
    const bool big = head[0] == 'M' && head[1] == 'M';
    if (!little && !big)
        return false;
    const unsigned version = little ? peekU16le(head, 2) : peekU16be(head, 2);
    return version == 42 || version == 43;
}

Picture TiffReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        throw PictureError("not a TIFF file");
    MemoryFile file;
    file.data = data;
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        throw PictureError("out of memory");
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(pictureLimits().maxWorkBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "r", &file, readProc, writeProc, seekProc,
                                                            closeProc, sizeProc, mapProc, unmapProc, opts));
    TIFFOpenOptionsFree(opts);
    if (!tif)
        throw PictureError("TIFF error: " + file.message);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        throw PictureError("TIFF file without a size");
    checkPictureSize(width, height);
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), reason))
        throw PictureError(std::string("unsupported TIFF: ") + reason);
    checkWorkBytes(std::uint64_t(width) * height * 4);
    std::vector<std::uint32_t> raster(std::size_t(width) * height);
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
        throw PictureError("TIFF error: " + file.message);

    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    const std::uint32_t* in = raster.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.scanLine(int(y));
        for (std::uint32_t x = 0; x < width; ++x, ++in, out += 3) {
            // The library gives premultiplied colour; over white each channel gains what alpha leaves open.
            const unsigned open = 255u - TIFFGetA(*in);
            out[0] = std::uint8_t(std::min(255u, TIFFGetR(*in) + open));
            out[1] = std::uint8_t(std::min(255u, TIFFGetG(*in) + open));
            out[2] = std::uint8_t(std::min(255u, TIFFGetB(*in) + open));
        }
    }
    return Picture::full(std::move(bitmap));
}

} // namespace pictures
