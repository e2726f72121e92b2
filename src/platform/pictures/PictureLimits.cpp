#include "PictureLimits.h"

#include "PictureError.h"

namespace pictures {

namespace {
PictureLimits g_limits;
} // namespace

const PictureLimits& pictureLimits()
{
    return g_limits;
}

void setPictureLimits(const PictureLimits& limits)
{
    g_limits = limits;
}

bool withinPictureLimits(std::int64_t width, std::int64_t height)
{
    // Both factors are below 2^32 in every format, so the product cannot overflow once each is bounded.
    return width <= g_limits.maxPixels && height <= g_limits.maxPixels && width * height <= g_limits.maxPixels;
}

void checkPictureSize(std::int64_t width, std::int64_t height)
{
    if (width < 1 || height < 1)
        cannotRead("picture has no pixels");
    if (!withinPictureLimits(width, height))
        cannotRead("picture is too large");
}

void checkWorkBytes(std::uint64_t bytes)
{
    if (bytes > std::uint64_t(g_limits.maxWorkBytes))
        cannotRead("picture needs too much memory");
}

} // namespace pictures
