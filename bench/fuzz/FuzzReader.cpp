// One libFuzzer target per picture reader, chosen by FUZZ_<reader> at compile time, and one for the content
// lookup (the lookup over the first bytes, then the reader it finds). A reader may refuse its input with
// PictureError; anything else (a crash, an overrun, a leak, another exception, a hang) is a finding.

#include "platform/pictures/AutodeskReader.h"
#include "platform/pictures/BmpReader.h"
#include "platform/pictures/EpsReader.h"
#include "platform/pictures/GifReader.h"
#include "platform/pictures/HaloCutReader.h"
#include "platform/pictures/IconReader.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PaintShopProReader.h"
#include "platform/pictures/PcxReader.h"
#include "platform/pictures/PhotoCdReader.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLimits.h"
#include "platform/pictures/PngReader.h"
#include "platform/pictures/PnmReader.h"
#include "platform/pictures/PsdReader.h"
#include "platform/pictures/RlaReader.h"
#include "platform/pictures/SgiReader.h"
#include "platform/pictures/TargaReader.h"
#include "platform/pictures/TiffReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace pictures;

namespace {

void readWith(ByteView data)
{
    // Half the inputs are read for a thumbnail, which readers may decode at a reduced scale or reduce as they
    // read, as the loader asks.
    ReadOptions options;
    if (!data.empty() && (data.back() & 1))
        options.shownSize = [](QSize full) { return QSize(full.width() / 3, full.height() / 5); };
#if defined(FUZZ_bmp)
    BmpReader::read(data, options);
#elif defined(FUZZ_icon)
    IconReader::read(data, options);
#elif defined(FUZZ_targa)
    TargaReader::read(data, options);
#elif defined(FUZZ_pcx)
    PcxReader::read(data, options);
#elif defined(FUZZ_rla)
    RlaReader::read(data, options);
#elif defined(FUZZ_sgi)
    SgiReader::read(data, options);
#elif defined(FUZZ_psd)
    PsdReader::read(data, options);
#elif defined(FUZZ_pnm)
    PnmReader::read(data, options);
#elif defined(FUZZ_autodesk)
    AutodeskReader::read(data, options);
#elif defined(FUZZ_photocd)
    // A pack takes some 800 kB, and mutating inputs that large is slow. So the input gives the start of the file
    // (identifier, orientation) and, repeated, its pixel data; an odd input length cuts the file one byte short.
    constexpr std::size_t kPackSize = 96 * 2048 + 768 * 512 * 3 / 2;
    if (data.size() < 16) {
        PhotoCdReader::read(data, options);
        return;
    }
    std::vector<std::uint8_t> pack(kPackSize - data.size() % 2);
    for (std::size_t at = 0; at < pack.size(); at += data.size())
        std::copy_n(data.begin(), std::min(data.size(), pack.size() - at), pack.begin() + std::ptrdiff_t(at));
    PhotoCdReader::read(ByteView(pack), options);
#elif defined(FUZZ_paintshoppro)
    PaintShopProReader::read(data, options);
#elif defined(FUZZ_halocut)
    HaloCutReader::read(data, options);
#elif defined(FUZZ_eps)
    EpsReader::read(data, options);
#elif defined(FUZZ_gif)
    GifReader::read(data);
#elif defined(FUZZ_png)
    PngReader::read(data, options);
#elif defined(FUZZ_tiff)
    TiffReader::read(data, options);
#elif defined(FUZZ_jpeg)
    JpegCodec::decode(data, options);
#elif defined(FUZZ_lookup)
    const ByteView head = data.first(std::min(data.size(), PictureFormats::kHeadSize));
    if (const PictureFormat* format = PictureFormats::findByContent(head))
        format->read(data, options);
#else
#error "define FUZZ_<reader>"
#endif
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Small limits keep every input fast; the checks are the same at any size.
    setPictureLimits(PictureLimits{std::int64_t(1) << 22, std::int64_t(1) << 26});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    try {
        readWith(ByteView(bytes, size));
    } catch (const PictureError&) {
        // refused: the expected way out for a file that lies
    }
    return 0;
}
