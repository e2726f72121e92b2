#pragma once

#include <cstdint>

namespace pictures {

/// Upper bounds on what reading one picture may allocate. A file that needs more cannot be read.
struct PictureLimits
{
    /// Pixels of one decoded bitmap (width times height).
    std::int64_t maxPixels = std::int64_t(1) << 28;
    /// Bytes of one working buffer of a reader or library (planes, coefficient buffers, raster copies).
    std::int64_t maxWorkBytes = std::int64_t(1) << 31;
};

/// The limits in force; the defaults above unless changed.
const PictureLimits& pictureLimits();
/// Replaces the limits in force (fuzzing and tests lower them).
void setPictureLimits(const PictureLimits& limits);

/// Whether a picture of width x height pixels (each at least 1) is within the pixel limit.
bool withinPictureLimits(std::int64_t width, std::int64_t height);
/// Raises PictureError unless 1 <= width, 1 <= height and width * height is within the pixel limit.
void checkPictureSize(std::int64_t width, std::int64_t height);
/// Raises PictureError unless a working buffer of `bytes` bytes is within the limit.
void checkWorkBytes(std::uint64_t bytes);

} // namespace pictures
