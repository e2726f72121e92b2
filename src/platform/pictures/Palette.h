#pragma once

#include "Bitmap.h"

#include <array>
#include <cstdint>

namespace pictures {

/// One colour of a colour table.
struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

/// A colour table of up to 256 colours; entries a file does not give are black.
using Palette = std::array<Rgb, 256>;

/// `levels` greys from black to white in the first entries (2 <= levels <= 256).
inline Palette greyPalette(int levels = 256)
{
    Palette p{};
    for (int i = 0; i < levels && i < 256; ++i) {
        const auto v = std::uint8_t(i * 255 / (levels - 1));
        p[std::size_t(i)] = Rgb{v, v, v};
    }
    return p;
}

inline void putRgb(std::uint8_t* pixel, const Rgb& c)
{
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
}

/// A colour value laid over white by its alpha (0 transparent, 255 opaque).
inline std::uint8_t overWhite(unsigned value, unsigned alpha)
{
    return std::uint8_t((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}
/// The same for a value already multiplied by its alpha.
inline std::uint8_t premultipliedOverWhite(unsigned value, unsigned alpha)
{
    return std::uint8_t(value + 255u - alpha > 255u ? 255u : value + 255u - alpha);
}
/// A pixel of red, green and blue laid over white.
inline void putOverWhite(std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, unsigned alpha)
{
    pixel[0] = overWhite(r, alpha);
    pixel[1] = overWhite(g, alpha);
    pixel[2] = overWhite(b, alpha);
}

/// Scales a value of 0..max to 0..255 (max >= 1).
inline std::uint8_t scaleToByte(std::uint32_t value, std::uint32_t max)
{
    if (value >= max)
        return 255;
    return std::uint8_t((std::uint64_t(value) * 255 + max / 2) / max);
}

/// A bitmap of `width` x `height` colour indices, a row after the other from the top, in the colours of `palette`.
inline Bitmap indexedBitmap(const std::uint8_t* indices, int width, int height, const Palette& palette)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.scanLine(y);
        const std::uint8_t* in = indices + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x, out += 3)
            putRgb(out, palette[in[x]]);
    }
    return bitmap;
}

} // namespace pictures
