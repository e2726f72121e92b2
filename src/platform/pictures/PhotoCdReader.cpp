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

std::uint8_t clampByte(double v)
{
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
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

    Bitmap base(kWidth, kHeight);
    for (int pair = 0; pair < kHeight / 2; ++pair) {
        const std::uint8_t* luma = data.data() + kBaseAt + std::size_t(pair) * pairBytes;
        const std::uint8_t* c1 = luma + 2 * kWidth;
        const std::uint8_t* c2 = c1 + kWidth / 2;
        for (int k = 0; k < 2; ++k) {
            std::uint8_t* out = base.scanLine(2 * pair + k);
            for (int x = 0; x < kWidth; ++x, out += 3) {
                const double y = 1.3584 * luma[k * kWidth + x];
                const double cb = 2.2179 * (c1[x / 2] - 156.0);
                const double cr = 1.8215 * (c2[x / 2] - 137.0);
                out[0] = clampByte(y + cr);
                out[1] = clampByte(y - 0.194 * cb - 0.509 * cr);
                out[2] = clampByte(y + cb);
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
