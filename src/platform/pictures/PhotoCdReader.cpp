#include "PhotoCdReader.h"

#include "PictureError.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pictures {

namespace {

constexpr std::size_t kSignatureAt = 2048;
constexpr std::size_t kOrientationAt = 0x0E02;
constexpr std::size_t kBaseAt = 96 * 2048;
constexpr int kWidth = 768;
constexpr int kHeight = 512;

// PhotoYCC to RGB, in fixed point with tables: Y' = 1.3584 Y, C1' = 2.2179 (C1 - 156), C2' = 1.8215 (C2 - 137);
// red Y' + C2', green Y' - 0.194 C1' - 0.509 C2', blue Y' + C1'.
struct YccTables
{
    int luma[256];
    int redFromC2[256];
    int greenFromC1[256];
    int greenFromC2[256];
    int blueFromC1[256];

    YccTables()
    {
        for (int v = 0; v < 256; ++v) {
            const double c1 = 2.2179 * (v - 156.0);
            const double c2 = 1.8215 * (v - 137.0);
            luma[v] = int(std::lround(1.3584 * v * 256));
            redFromC2[v] = int(std::lround(c2 * 256));
            greenFromC1[v] = int(std::lround(-0.194 * c1 * 256));
            greenFromC2[v] = int(std::lround(-0.509 * c2 * 256));
            blueFromC1[v] = int(std::lround(c1 * 256));
        }
    }
};

inline std::uint8_t clampByte(int fixed)
{
    return std::uint8_t(std::clamp((fixed + 128) >> 8, 0, 255));
}

} // namespace

bool PhotoCdReader::canRead(ByteView head)
{
    return head.size() >= kSignatureAt + 7 && std::memcmp(head.data() + kSignatureAt, "PCD_IPI", 7) == 0;
}

Picture PhotoCdReader::read(ByteView data, const ReadOptions&)
{
    if (!canRead(data))
        cannotRead("not a Photo CD image pack");
    // Two rows of luma, then one row each of the two chroma channels at half width, for every pair of rows.
    const std::size_t pairBytes = 2 * kWidth + kWidth;
    if (data.size() < kBaseAt + pairBytes * (kHeight / 2))
        cannotRead("truncated");
    const int orientation = data[kOrientationAt] & 3;

    static const YccTables t;
    Bitmap base(kWidth, kHeight);
    for (int pair = 0; pair < kHeight / 2; ++pair) {
        const std::uint8_t* luma = data.data() + kBaseAt + std::size_t(pair) * pairBytes;
        const std::uint8_t* c1 = luma + 2 * kWidth;
        const std::uint8_t* c2 = c1 + kWidth / 2;
        for (int k = 0; k < 2; ++k) {
            std::uint8_t* out = base.scanLine(2 * pair + k);
            for (int x = 0; x < kWidth; ++x, out += 3) {
                const int y = t.luma[luma[k * kWidth + x]];
                const int cb = c1[x / 2];
                const int cr = c2[x / 2];
                out[0] = clampByte(y + t.redFromC2[cr]);
                out[1] = clampByte(y + t.greenFromC1[cb] + t.greenFromC2[cr]);
                out[2] = clampByte(y + t.blueFromC1[cb]);
            }
        }
    }
    if (orientation == 0)
        return Picture::full(std::move(base));

    // 1: turned a quarter to the left when scanned, 2: upside down, 3: a quarter to the right.
    QImage turned = base.image().transformed(QTransform().rotate(orientation == 1 ? -90 : orientation == 2 ? 180 : 90));
    return Picture::full(Bitmap::fromImage(turned));
}

} // namespace pictures
