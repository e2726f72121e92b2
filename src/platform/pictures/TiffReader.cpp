/*
 * Reads the first image of a TIFF file through libtiff, feeding the library from a QIODevice by
 * way of client procedures that share a DeviceFile. DeviceFile holds the device, its own read
 * position and the first error text. read opens the file with a cap on single allocations and
 * reads size and orientation into a PictureRows. samplesOf then chooses between readSamples, which
 * converts sample kinds the library's RGBA reading does not handle, and readRgba for all others.
 * Both deliver rows band by band to PictureRows, and on failure readError decides whether the file
 * ends inside the rows asked for.
 */
#include "TiffReader.h"

#include "MemoryDevice.h"
#include "Palette.h"
#include "PictureError.h"
#include "PictureLimits.h"
#include "PictureRows.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cmath>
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

// The library reads through these procedures; the position is kept here, so that a seek past the end (a damaged
// offset) fails at the read that follows, as on a file.
struct DeviceFile
{
    // Not owned; closeProc leaves it open, so the caller keeps it alive until the TIFF is closed.
    QIODevice* device = nullptr;
    // The position libtiff believes it is at, moved only by seekProc and readProc, and allowed
    // past the end.
    toff_t pos = 0;
    // The first error text the library reported; later ones are dropped.
    std::string message;
};

// Returns 0 at or past the end, which the library takes as end of file. The device is seeked only
// when its own position differs from pos, and a read is clamped to the bytes left before the end.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* f = static_cast<DeviceFile*>(handle);
    const auto end = toff_t(f->device->size());
    if (size <= 0 || f->pos >= end)
        return 0;
    if (toff_t(f->device->pos()) != f->pos && !f->device->seek(qint64(f->pos)))
        return -1;
    const qint64 got =
        f->device->read(static_cast<char*>(buffer), qint64(std::min<toff_t>(toff_t(size), end - f->pos)));
    if (got < 0)
        return -1;
    f->pos += toff_t(got);
    return tmsize_t(got);
}

// The file is opened for reading only, so every write fails.
tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1;
}

// SEEK_SET counts from 0, SEEK_CUR from pos and SEEK_END from the device size. A sum that would
// overflow toff_t returns all ones, which the library treats as a failed seek. No check against
// the size is made.
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<DeviceFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = toff_t(f->device->size());
    if (offset > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    f->pos = base + offset;
    return f->pos;
}

// Closing the TIFF leaves the device open.
int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return toff_t(static_cast<DeviceFile*>(handle)->device->size());
}

// No mapping: the library then reads one strip or tile at a time instead of the whole file.
int mapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

// Only the first message is kept, cut to 255 characters by vsnprintf. Returning non-zero tells
// libtiff the error has been handled, so its global handler is not called.
int onError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* f = static_cast<DeviceFile*>(user);
    if (f->message.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        f->message = text;
    }
    return 1;
}

// Warnings are dropped in the same way.
int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// Bytes of one band of rows handed to the library's RGBA reading at once, when a strip or tile row is larger.
constexpr std::uint64_t kBandBytes = std::uint64_t(16) << 20;

// ---------------------------------------------------------------- the library's RGBA reading

/// The error of a failed read of rows `row` to `row + count - 1`. A strip or tile of them whose bytes run past the
/// end of the file is told by the rows it holds, since the library's own text then names a row it has not set
/// (4294967295 for the first strip); any other failure by the library's text.
PictureError readError(TIFF* tif, const DeviceFile& file, std::uint32_t row, std::uint32_t count, const char* what)
{
    // Walks each strip or tile that covers the failed rows, from the start of the band holding
    // row, in every plane and across every tile column. The first one whose offset plus byte count
    // exceeds the file size names that band's rows. Example: band 8, row 20, count 10 checks
    // strips from row 16 and 24, and a short one at 16 yields rows 16 to 23.
    const std::uint64_t end = std::uint64_t(file.device->size());
    const bool tiled = TIFFIsTiled(tif);
    std::uint32_t width = 0, height = 0, tileWidth = 0, band = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    }
    // Clamped to at least 1 so that row % band cannot divide by zero.
    band = std::clamp<std::uint32_t>(band, 1, std::max<std::uint32_t>(height, 1));
    std::uint16_t planes = 1;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (planar == PLANARCONFIG_SEPARATE)
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &planes);
    const std::uint32_t last = std::min(height, row + count);
    for (std::uint32_t first = row - row % band; first < last; first += band)
        for (std::uint16_t plane = 0; plane < planes; ++plane)
            for (std::uint32_t x = 0; x < std::max<std::uint32_t>(width, 1);
                 x += tiled && tileWidth ? tileWidth : width + 1) {
                const std::uint32_t strile =
                    tiled ? TIFFComputeTile(tif, x, first, 0, plane) : TIFFComputeStrip(tif, first, plane);
                const std::uint64_t offset = TIFFGetStrileOffset(tif, strile);
                const std::uint64_t bytes = TIFFGetStrileByteCount(tif, strile);
                if (offset > end || bytes > end - offset)
                    return PictureError("TIFF error: the file ends within rows " + std::to_string(first) + " to " +
                                        std::to_string(std::min(height, first + band) - 1));
            }
    return PictureError("TIFF error: " + (file.message.empty() ? std::string(what) : file.message));
}

struct RgbaImageEnd
{
    void operator()(TIFFRGBAImage* img) const { TIFFRGBAImageEnd(img); }
};

// Converts through the library's own RGBA reading, one band of rows at a time, into premultiplied
// colour laid over white.
void readRgba(TIFF* tif, DeviceFile& file, PictureRows& rows)
{
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif, reason))
        throw PictureError(std::string("unsupported TIFF: ") + reason);
    TIFFRGBAImage img{};
    // stopOnError is 1, so the first error ends TIFFRGBAImageGet with failure instead of leaving
    // holes.
    if (!TIFFRGBAImageBegin(&img, tif, 1, reason))
        throw PictureError(std::string("unsupported TIFF: ") + reason);
    // Ends the RGBA image on every exit, including the throws below.
    std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&img);
    // Rows as stored, first to last: PictureRows turns them upright.
    img.orientation = ORIENTATION_TOPLEFT;
    img.req_orientation = ORIENTATION_TOPLEFT;

    const std::uint32_t width = img.width;
    const std::uint32_t height = img.height;
    std::uint32_t band = height;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::clamp<std::uint32_t>(band, 1, height);
    // A strip of the whole picture is read in parts: the library decodes it again from its start for each part,
    // which costs time but keeps memory within the band.
    const std::uint64_t largest = std::max<std::uint64_t>(16, kBandBytes / (std::uint64_t(width) * 4) / 16 * 16);
    if (band > largest)
        band = std::uint32_t(largest);
    // The raster size is checked against the work limit before it is allocated.
    checkWorkBytes(std::uint64_t(width) * band * 4);
    std::vector<std::uint32_t> raster(std::size_t(width) * band);
    std::vector<std::uint8_t> rgb(std::size_t(width) * 3);
    for (std::uint32_t row = 0; row < height; row += band) {
        const std::uint32_t count = std::min(band, height - row);
        // Each call decodes rows row to row + count − 1 into the top of raster.
        img.row_offset = int(row);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), width, count))
            throw readError(tif, file, row, count, "cannot read the picture");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t* in = raster.data() + std::size_t(i) * width;
            std::uint8_t* out = rgb.data();
            for (std::uint32_t x = 0; x < width; ++x, ++in, out += 3) {
                // The library gives premultiplied colour (for grey with alpha it does not: that is read below).
                const unsigned alpha = TIFFGetA(*in);
                out[0] = premultipliedOverWhite(TIFFGetR(*in), alpha);
                out[1] = premultipliedOverWhite(TIFFGetG(*in), alpha);
                out[2] = premultipliedOverWhite(TIFFGetB(*in), alpha);
            }
            rows.put(int(row + i), rgb.data());
        }
    }
}

// ---------------------------------------------------------------- samples read and converted here

struct Samples
{
    // Bits per sample, 8 unless the file says otherwise.
    std::uint16_t bits = 8;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t perPixel = 1;
    // True only for planar configuration separate with more than one sample, so a single-sample
    // file is treated as contiguous.
    bool separate = false;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    int colours = 1; // 1 grey, 3 RGB, 4 CMYK
    int alpha = -1;  // the sample that holds alpha, or none
    // Set for associated alpha, which is then undone by premultipliedOverWhite instead of
    // overWhite.
    bool premultiplied = false;
    bool ownConversion = false; // the kinds the library's RGBA reading refuses or gets wrong
};

// Gathers the sample layout and decides whether readSamples must be used. colours stays 0 for
// photometric kinds other than grey, RGB and CMYK ink, which always go to the library's RGBA
// reading.
Samples samplesOf(TIFF* tif)
{
    Samples s;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.perPixel);
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    s.separate = planar == PLANARCONFIG_SEPARATE && s.perPixel > 1;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric))
        s.photometric = s.perPixel - extraCount >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    std::uint16_t inks = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
    switch (s.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        s.colours = 1;
        break;
    case PHOTOMETRIC_RGB:
        s.colours = 3;
        break;
    case PHOTOMETRIC_SEPARATED:
        s.colours = inks == INKSET_CMYK ? 4 : 0;
        break;
    default:
        s.colours = 0;
    }
    // The first extra sample is alpha when it says so; an unspecified one is taken for premultiplied alpha
    // beside three or more colours, as the library does.
    if (extraCount >= 1 && extra && s.colours > 0 && s.perPixel > s.colours) {
        if (extra[0] == EXTRASAMPLE_ASSOCALPHA || (extra[0] == EXTRASAMPLE_UNSPECIFIED && s.perPixel > 3)) {
            s.alpha = s.colours;
            s.premultiplied = true;
        } else if (extra[0] == EXTRASAMPLE_UNASSALPHA) {
            s.alpha = s.colours;
        }
    }
    // Floating-point samples, 16-bit CMYK, and grey with alpha at 8 or 16 bits are read here;
    // everything else goes to the RGBA reading.
    s.ownConversion = s.colours > 0 && (s.format == SAMPLEFORMAT_IEEEFP || (s.colours == 4 && s.bits == 16) ||
                                        (s.colours == 1 && s.alpha >= 0 && (s.bits == 8 || s.bits == 16)));
    return s;
}

// Half-precision: 5 exponent bits and 10 mantissa bits. Subnormals give mantissa × 2^-24 and
// normal values (1024 + mantissa) × 2^(exponent − 25). Example: 0x3C00 has exponent 15 and
// mantissa 0, giving 1024 × 2^-10 = 1.0; exponent 31 gives infinity or NaN.
float fromHalf(std::uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    float value = 0;
    if (exponent == 0)
        value = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        value = std::ldexp(float(mantissa + 1024), exponent - 25);
    return (h & 0x8000) ? -value : value;
}

// Clamps to 0 to 1 and rounds: 0.5 gives lround(127.5) = 128, while 1.5 gives 255 and NaN gives 0.
inline std::uint8_t fromUnit(double v)
{
    if (!(v > 0)) // NaN included
        return 0;
    if (v >= 1)
        return 255;
    return std::uint8_t(std::lround(v * 255));
}

// One sample as a byte: integers scaled from their range, floating point from 0 to 1 (the library gives every
// sample in the machine's byte order).
std::uint8_t sampleByte(const std::uint8_t* p, const Samples& s)
{
    // memcpy reads the value regardless of the buffer's alignment; 64-bit floats are the remaining
    // case, since readSamples accepts only 16, 32 and 64.
    if (s.format == SAMPLEFORMAT_IEEEFP) {
        if (s.bits == 16) {
            std::uint16_t h;
            std::memcpy(&h, p, 2);
            return fromUnit(fromHalf(h));
        }
        if (s.bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return fromUnit(f);
        }
        double d;
        std::memcpy(&d, p, 8);
        return fromUnit(d);
    }
    if (s.bits == 16) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        // Rounds to nearest: 65535 gives 255, and 32768 gives (8355840 + 32767) / 65535 = 128.
        return std::uint8_t((unsigned(v) * 255u + 32767u) / 65535u);
    }
    return *p;
}

// Reads strips or tiles decoded by the library into one buffer per plane, a band of rows at a
// time. Each pixel's used samples are converted to bytes, then to RGB: grey, RGB, or CMYK by
// subtracting from white. Any alpha lays the pixel over white before the row goes to rows.
void readSamples(TIFF* tif, DeviceFile& file, const Samples& s, PictureRows& rows)
{
    const bool floating = s.format == SAMPLEFORMAT_IEEEFP;
    if (floating ? (s.bits != 16 && s.bits != 32 && s.bits != 64) : (s.bits != 8 && s.bits != 16))
        throw PictureError("unsupported TIFF: " + std::to_string(s.bits) + "-bit samples");
    if (s.format != SAMPLEFORMAT_UINT && !floating)
        throw PictureError("unsupported TIFF: signed samples");
    if (s.perPixel < s.colours)
        throw PictureError("unsupported TIFF: too few samples");

    const auto width = std::uint32_t(rows.width());
    const auto height = std::uint32_t(rows.height());
    const std::size_t sampleBytes = s.bits / 8;
    // In separate planes each buffer holds one sample per pixel; otherwise a pixel holds all
    // perPixel samples, including extras that are never read.
    const std::size_t pixelBytes = sampleBytes * (s.separate ? 1 : s.perPixel);
    const std::uint64_t rowBytes = std::uint64_t(width) * pixelBytes;
    const bool tiled = TIFFIsTiled(tif);
    std::uint32_t band = height;
    std::uint32_t tileWidth = 0;
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
        if (tileWidth == 0 || band == 0)
            throw PictureError("TIFF tiles without a size");
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    }
    // With a band equal to the strip or tile height, every band starts on a strip or tile
    // boundary, which fill relies on.
    band = std::clamp<std::uint32_t>(band, 1, height);

    // One buffer of a band of rows per plane read: the colour samples and alpha.
    const int used = s.colours + (s.alpha >= 0 ? 1 : 0);
    // Only the planes of the colours and alpha are read; later extra planes are skipped.
    const int planes = s.separate ? used : 1;
    std::vector<std::vector<std::uint8_t>> buffers(static_cast<std::size_t>(planes));
    checkWorkBytes(rowBytes * band * std::uint64_t(planes));
    for (auto& buffer : buffers)
        buffer.resize(std::size_t(rowBytes * band));
    std::vector<std::uint8_t> tile;
    if (tiled) {
        // A whole tile is decoded at once, so one tile-sized buffer is also checked against the
        // work limit.
        checkWorkBytes(std::uint64_t(TIFFTileSize64(tif)));
        tile.resize(std::size_t(TIFFTileSize64(tif)));
    }

    auto fill = [&](std::vector<std::uint8_t>& buffer, std::uint32_t row, std::uint32_t count, std::uint16_t plane) {
        if (!tiled) {
            // The last strip may hold fewer rows, so only count rows are asked for, and fewer
            // bytes than that is an error.
            const tmsize_t wanted = tmsize_t(rowBytes * count);
            const std::uint32_t strip = TIFFComputeStrip(tif, row, plane);
            if (TIFFReadEncodedStrip(tif, strip, buffer.data(), wanted) < wanted)
                throw readError(tif, file, row, count, "short strip");
            return;
        }
        const std::uint64_t tileRowBytes = std::uint64_t(tileWidth) * pixelBytes;
        for (std::uint32_t x = 0; x < width; x += tileWidth) {
            const std::uint32_t tileNumber = TIFFComputeTile(tif, x, row, 0, plane);
            if (TIFFReadEncodedTile(tif, tileNumber, tile.data(), tmsize_t(tile.size())) < 0)
                throw readError(tif, file, row, count, "short tile");
            // Tiles at the right edge extend past the width; only the pixels inside it are copied.
            const std::size_t pixels = std::min(tileWidth, width - x);
            for (std::uint32_t r = 0; r < count; ++r)
                std::memcpy(&buffer[std::size_t(rowBytes * r + x * pixelBytes)], &tile[std::size_t(tileRowBytes * r)],
                            pixels * pixelBytes);
        }
    };

    std::vector<std::uint8_t> rgb(std::size_t(width) * 3);
    // At most four colours plus alpha.
    std::uint8_t sample[5];
    for (std::uint32_t row = 0; row < height; row += band) {
        const std::uint32_t count = std::min(band, height - row);
        for (int p = 0; p < planes; ++p)
            fill(buffers[std::size_t(p)], row, count, std::uint16_t(p));
        for (std::uint32_t r = 0; r < count; ++r) {
            std::uint8_t* out = rgb.data();
            for (std::uint32_t x = 0; x < width; ++x, out += 3) {
                for (int c = 0; c < used; ++c) {
                    const std::uint8_t* at =
                        s.separate ? &buffers[std::size_t(c)][std::size_t(rowBytes * r + x * sampleBytes)]
                                   : &buffers[0][std::size_t(rowBytes * r + x * pixelBytes + c * sampleBytes)];
                    sample[c] = sampleByte(at, s);
                }
                if (s.colours == 1) {
                    const std::uint8_t grey = s.photometric == PHOTOMETRIC_MINISWHITE ? 255 - sample[0] : sample[0];
                    out[0] = out[1] = out[2] = grey;
                } else if (s.colours == 3) {
                    out[0] = sample[0];
                    out[1] = sample[1];
                    out[2] = sample[2];
                } else {
                    // Each colour is (255 − ink) × (255 − black) / 255, rounded: cyan 0 with black
                    // 128 gives (255 × 127 + 127) / 255 = 127.
                    const unsigned black = 255u - sample[3];
                    for (int c = 0; c < 3; ++c)
                        out[c] = std::uint8_t(((255u - sample[c]) * black + 127u) / 255u);
                }
                if (s.alpha >= 0)
                    for (int c = 0; c < 3; ++c)
                        out[c] = s.premultiplied ? premultipliedOverWhite(out[c], sample[s.colours])
                                                 : overWhite(out[c], sample[s.colours]);
            }
            rows.put(int(row + r), rgb.data());
        }
    }
}

} // namespace

// Accepts "II" for little-endian and "MM" for big-endian, followed by version 42 for classic TIFF
// or 43 for BigTIFF.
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

Picture TiffReader::read(ByteView data, const ReadOptions& options)
{
    return readFromMemory(data, options, &TiffReader::read);
}

Picture TiffReader::read(QIODevice& device, const ReadOptions& options)
{
    // The first four bytes of the device must pass canRead.
    if (!nextBytesPass(device, 4, &canRead))
        throw PictureError("not a TIFF file");
    DeviceFile file;
    file.device = &device;
    // Reading starts from wherever the device stands.
    file.pos = toff_t(device.pos());
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        throw PictureError("out of memory");
    // Any single allocation the library attempts above the work limit fails, so a damaged header
    // cannot claim unbounded memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(pictureLimits().maxWorkBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, nullptr);
    // Mode "r" reads and "m" turns memory mapping off. An open failure leaves the first error in
    // file.message.
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "rm", &file, readProc, writeProc, seekProc,
                                                            closeProc, sizeProc, mapProc, unmapProc, opts));
    // The options are freed right after the open, whether it succeeded or not.
    TIFFOpenOptionsFree(opts);
    if (!tif)
        throw PictureError("TIFF error: " + file.message);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        throw PictureError("TIFF file without a size");
    // The size is checked before PictureRows allocates anything.
    checkPictureSize(width, height);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    // PictureRows receives rows in stored order and applies the orientation tag itself.
    PictureRows rows(int(width), int(height), options, orientation);
    const Samples samples = samplesOf(tif.get());
    if (samples.ownConversion)
        readSamples(tif.get(), file, samples, rows);
    else
        readRgba(tif.get(), file, rows);
    return rows.take();
}

} // namespace pictures
