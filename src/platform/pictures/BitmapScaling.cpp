#include "BitmapScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace pictures {

namespace {

constexpr int kWeightBits = 14;
constexpr double kLobes = 3.0;

double lanczos(double x)
{
    x = std::fabs(x);
    if (x < 1e-8)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output sample: the first input sample it reads, how many, and their fixed-point weights.
struct Taps
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int32_t> weights; // `stride` per output sample
    int stride = 0;
};

// Output sample i is centred on input position (i + 0.5) * scale, where `scale` is input samples per output
// sample; the input has `inputLength` samples.
Taps makeTaps(int inputLength, int outputLength, double scale)
{
    const double filterScale = std::max(scale, 1.0);
    const double support = kLobes * filterScale;
    Taps taps;
    taps.stride = int(std::ceil(support)) * 2 + 2;
    taps.first.resize(outputLength);
    taps.count.resize(outputLength);
    taps.weights.assign(std::size_t(outputLength) * taps.stride, 0);
    std::vector<double> w(taps.stride);
    for (int i = 0; i < outputLength; ++i) {
        const double centre = (i + 0.5) * scale;
        int lo = std::max(0, int(std::floor(centre - support)));
        int hi = std::min(inputLength, int(std::ceil(centre + support)));
        if (hi - lo > taps.stride)
            hi = lo + taps.stride;
        if (hi <= lo) { // the centre lies past the input: take its last sample
            lo = std::clamp(int(centre), 0, inputLength - 1);
            hi = lo + 1;
        }
        double sum = 0.0;
        for (int j = lo; j < hi; ++j) {
            w[j - lo] = lanczos((j + 0.5 - centre) / filterScale);
            sum += w[j - lo];
        }
        if (sum == 0.0) {
            lo = std::clamp(int(centre), 0, inputLength - 1);
            hi = lo + 1;
            w[0] = sum = 1.0;
        }
        std::int32_t* out = &taps.weights[std::size_t(i) * taps.stride];
        std::int32_t total = 0;
        int largest = 0;
        for (int j = 0; j < hi - lo; ++j) {
            out[j] = std::int32_t(std::lround(w[j] / sum * (1 << kWeightBits)));
            total += out[j];
            if (out[j] > out[largest])
                largest = j;
        }
        out[largest] += (1 << kWeightBits) - total; // weights sum to exactly one
        taps.first[i] = lo;
        taps.count[i] = hi - lo;
    }
    return taps;
}

inline std::uint8_t clampToByte(std::int32_t fixed)
{
    const std::int32_t v = (fixed + (1 << (kWeightBits - 1))) >> kWeightBits;
    return std::uint8_t(std::clamp(v, 0, 255));
}

// Averages blocks of kx x ky pixels; blocks at the right and bottom edges may be smaller.
Bitmap boxReduce(const Bitmap& source, int kx, int ky)
{
    const int sw = source.width();
    const int sh = source.height();
    const int w = (sw + kx - 1) / kx;
    const int h = (sh + ky - 1) / ky;
    Bitmap result(w, h);
    std::vector<std::uint32_t> sums(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int rowFrom = y * ky;
        const int rowTo = std::min(sh, rowFrom + ky);
        for (int sy = rowFrom; sy < rowTo; ++sy) {
            const std::uint8_t* in = source.scanLine(sy);
            int sx = 0;
            for (int x = 0; x < w; ++x) {
                const int end = std::min(sw, sx + kx);
                std::uint32_t r = 0, g = 0, b = 0;
                for (; sx < end; ++sx) {
                    r += in[3 * sx];
                    g += in[3 * sx + 1];
                    b += in[3 * sx + 2];
                }
                sums[3 * x] += r;
                sums[3 * x + 1] += g;
                sums[3 * x + 2] += b;
            }
        }
        std::uint8_t* out = result.scanLine(y);
        const std::uint32_t rows = std::uint32_t(rowTo - rowFrom);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t n = rows * std::uint32_t(std::min(sw, (x + 1) * kx) - x * kx);
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = std::uint8_t((sums[3 * x + c] + n / 2) / n);
        }
    }
    return result;
}

// The filter over `reduced`, the blocks of `block` pixels of a picture of `fullSize`. Positions stay in the scale
// of the full picture: block k covers its pixels [k*kx, k*kx+kx).
Bitmap filterReduced(const Bitmap& reduced, QSize fullSize, QSize block, QSize size)
{
    const int dw = size.width();
    const int dh = size.height();
    const int rw = reduced.width();
    const int rh = reduced.height();
    const double scaleX = double(fullSize.width()) / block.width() / dw;
    const double scaleY = double(fullSize.height()) / block.height() / dh;

    // Horizontal pass: rh rows of dw pixels.
    const Taps tx = makeTaps(rw, dw, scaleX);
    std::vector<std::uint8_t> wide(std::size_t(rh) * dw * 3);
    for (int y = 0; y < rh; ++y) {
        const std::uint8_t* in = reduced.scanLine(y);
        std::uint8_t* out = &wide[std::size_t(y) * dw * 3];
        for (int x = 0; x < dw; ++x) {
            const std::int32_t* w = &tx.weights[std::size_t(x) * tx.stride];
            const std::uint8_t* p = in + 3 * tx.first[x];
            std::int32_t r = 0, g = 0, b = 0;
            for (int j = 0; j < tx.count[x]; ++j) {
                r += w[j] * p[3 * j];
                g += w[j] * p[3 * j + 1];
                b += w[j] * p[3 * j + 2];
            }
            out[3 * x] = clampToByte(r);
            out[3 * x + 1] = clampToByte(g);
            out[3 * x + 2] = clampToByte(b);
        }
    }

    // Vertical pass into the result.
    const Taps ty = makeTaps(rh, dh, scaleY);
    Bitmap result(dw, dh);
    std::vector<std::int32_t> acc(std::size_t(dw) * 3);
    const std::size_t rowBytes = std::size_t(dw) * 3;
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const std::int32_t* w = &ty.weights[std::size_t(y) * ty.stride];
        for (int j = 0; j < ty.count[y]; ++j) {
            const std::uint8_t* in = &wide[std::size_t(ty.first[y] + j) * rowBytes];
            const std::int32_t weight = w[j];
            for (std::size_t i = 0; i < rowBytes; ++i)
                acc[i] += weight * in[i];
        }
        std::uint8_t* out = result.scanLine(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i] = clampToByte(acc[i]);
    }
    return result;
}

} // namespace

QSize reductionBlock(QSize source, QSize size)
{
    constexpr int kLargest = 4096;
    const int kx = std::clamp(source.width() / std::max(1, size.width()) / 2, 1, kLargest);
    const int ky = std::clamp(source.height() / std::max(1, size.height()) / 2, 1, kLargest);
    return QSize(kx, ky);
}

Bitmap scaleBitmap(const Bitmap& source, QSize size)
{
    if (source.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return Bitmap();
    // Whole blocks first while the reduction is large; the filter then works on two to four input pixels per
    // output pixel.
    const QSize block = reductionBlock(source.size(), size);
    if (block == QSize(1, 1))
        return filterReduced(source, source.size(), block, size);
    return filterReduced(boxReduce(source, block.width(), block.height()), source.size(), block, size);
}

Bitmap scalePicture(const Picture& picture, QSize size)
{
    if (picture.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return Bitmap();
    if (picture.block != QSize(1, 1))
        return filterReduced(picture.bitmap, picture.size, picture.block, size);
    if (picture.bitmap.size() == size)
        return picture.bitmap;
    return scaleBitmap(picture.bitmap, size);
}

} // namespace pictures
