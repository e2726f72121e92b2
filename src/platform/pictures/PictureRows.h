#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace pictures {

/// Collects a picture's rows as a reader decodes them, so that no reader needs to hold the whole picture at full
/// size: it turns the rows upright by the file's orientation, and when the picture is going to be shown smaller
/// (ReadOptions::shownSize) it averages them at once into the blocks that scaleBitmap would average first, so
/// that scaling the result (scalePicture) gives the very pixels of scaling the full picture.
class PictureRows
{
public:
    /// A picture stored as `width` x `height` pixels in `orientation` (see pictures::orientation). Raises
    /// PictureError for a size past the picture limits.
    PictureRows(int width, int height, const ReadOptions& options, int orientation = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Takes stored row `y` (0 is the first row of the file): width() pixels of red, green and blue bytes. Rows
    /// may come in any order; a row that never comes stays black.
    void put(int y, const std::uint8_t* rgb);

    /// The picture of the rows put: its size is the full upright size, its pixels are reduced when the shown
    /// size allowed it.
    Picture take();

private:
    int m_width;
    int m_height;
    int m_orientation;
    QSize m_shown; // upright full size
    QSize m_block;
    // Where stored column x lands: an offset added to the row's base (bytes of m_bitmap, or elements of m_sums).
    std::vector<std::size_t> m_columnOffset;
    Bitmap m_bitmap;                   // upright full pixels, when nothing is reduced
    std::vector<std::uint32_t> m_sums; // three per reduced pixel, when blocks are averaged
    QSize m_reduced;
};

} // namespace pictures
