/*
 * Gathers a picture that arrives one stored row at a time and lays it out upright. The constructor
 * works out the shown size and a reduction block, and precomputes where each stored column lands;
 * put writes or sums one row; take hands over the result. At block 1 x 1 the pixels go straight
 * into a Bitmap; otherwise each channel is summed into 32-bit counters per reduced pixel, and take
 * divides each sum by the pixels its block really covered.
 */
#include "PictureRows.h"

#include "BitmapScaling.h"
#include "Orientation.h"
#include "PictureLimits.h"

#include <cstring>

namespace pictures {

PictureRows::PictureRows(int width, int height, const ReadOptions& options, int orientation)
    : m_width(width), m_height(height), m_orientation(orientation::valid(orientation))
{
    checkPictureSize(width, height);
    m_shown = orientation::shownSize(QSize(width, height), m_orientation);
    // Without shownSize the block is 1 x 1, and pixels are kept at full size.
    m_block = options.shownSize ? reductionBlock(m_shown, options.shownSize(m_shown)) : QSize(1, 1);

    // Shown position of stored pixel (x, y): the column comes from x in orientations 1 to 4 and from y in 5 to 8.
    const bool swaps = orientation::swapsAxes(m_orientation);
    const bool mirrorX = m_orientation == 2 || m_orientation == 3 || m_orientation == 7 || m_orientation == 8;
    std::size_t pixelStep = 3;
    std::size_t lineStep = 0;
    // At full size the bitmap's own bytes per line is the step, since its lines may be padded; a
    // reduced picture keeps three packed counters per pixel.
    if (m_block == QSize(1, 1)) {
        m_bitmap = Bitmap(m_shown.width(), m_shown.height());
        lineStep = std::size_t(m_bitmap.image().bytesPerLine());
    } else {
        // Rounded up: a shown width of 1000 in blocks of 3 gives 334 columns, the last of them
        // covering one pixel.
        m_reduced = QSize((m_shown.width() + m_block.width() - 1) / m_block.width(),
                          (m_shown.height() + m_block.height() - 1) / m_block.height());
        checkWorkBytes(std::uint64_t(m_reduced.width()) * std::uint64_t(m_reduced.height()) * 3 * 4);
        m_sums.assign(std::size_t(m_reduced.width()) * std::size_t(m_reduced.height()) * 3, 0);
        lineStep = std::size_t(m_reduced.width()) * 3;
    }
    // Along a stored row the position runs over the shown row (1 to 4) or down the shown column (5 to 8).
    m_columnOffset.resize(std::size_t(width));
    // At block 1, stored x = 5 lands 15 bytes along the shown row, or, with swapped axes, 5 lines
    // down the shown column.
    for (int x = 0; x < width; ++x) {
        const int along = mirrorX ? width - 1 - x : x;
        if (!swaps) {
            const int column = m_block.width() > 1 ? along / m_block.width() : along;
            m_columnOffset[std::size_t(x)] = std::size_t(column) * pixelStep;
        } else {
            const int row = m_block.height() > 1 ? along / m_block.height() : along;
            m_columnOffset[std::size_t(x)] = std::size_t(row) * lineStep;
        }
    }
}

void PictureRows::put(int y, const std::uint8_t* rgb)
{
    if (y < 0 || y >= m_height)
        return;
    const bool swaps = orientation::swapsAxes(m_orientation);
    const bool mirrorY = m_orientation == 3 || m_orientation == 4 || m_orientation == 6 || m_orientation == 7;
    // The stored row number becomes the shown row, or with swapped axes the shown column, reversed
    // for orientations 3, 4, 6 and 7.
    const int across = mirrorY ? m_height - 1 - y : y;
    if (m_sums.empty()) {
        const std::size_t lineStep = std::size_t(m_bitmap.image().bytesPerLine());
        std::uint8_t* bits = m_bitmap.scanLine(0);
        // These two keep the pixel order of the stored row, so the row is copied whole.
        if (m_orientation == orientation::kUpright || m_orientation == 4) {
            std::memcpy(bits + std::size_t(across) * lineStep, rgb, std::size_t(m_width) * 3);
            return;
        }
        const std::size_t base = swaps ? std::size_t(across) * 3 : std::size_t(across) * lineStep;
        for (int x = 0; x < m_width; ++x, rgb += 3) {
            std::uint8_t* out = bits + base + m_columnOffset[std::size_t(x)];
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
        }
        return;
    }
    const std::size_t lineStep = std::size_t(m_reduced.width()) * 3;
    const std::size_t base =
        swaps ? std::size_t(across / m_block.width()) * 3 : std::size_t(across / m_block.height()) * lineStep;
    std::uint32_t* sums = m_sums.data() + base;
    for (int x = 0; x < m_width; ++x, rgb += 3) {
        std::uint32_t* out = sums + m_columnOffset[std::size_t(x)];
        out[0] += rgb[0];
        out[1] += rgb[1];
        out[2] += rgb[2];
    }
}

Picture PictureRows::take()
{
    if (m_sums.empty())
        return Picture{std::move(m_bitmap), m_shown};
    Bitmap reduced(m_reduced.width(), m_reduced.height());
    const int kx = m_block.width();
    const int ky = m_block.height();
    const std::uint32_t* sums = m_sums.data();
    for (int y = 0; y < m_reduced.height(); ++y) {
        // Blocks of the last row may be cut by the edge: a shown height of 1000 with ky 3 leaves
        // reduced row 333 one row high.
        const std::uint32_t rows = std::uint32_t(std::min(m_shown.height(), (y + 1) * ky) - y * ky);
        std::uint8_t* out = reduced.scanLine(y);
        for (int x = 0; x < m_reduced.width(); ++x, sums += 3, out += 3) {
            // n counts only the pixels the block covers, and adding n / 2 rounds the average to
            // the nearest value.
            const std::uint32_t n = rows * std::uint32_t(std::min(m_shown.width(), (x + 1) * kx) - x * kx);
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t((sums[c] + n / 2) / n);
        }
    }
    // Frees the counters; the returned picture carries the block, so scalePicture can finish the
    // scaling.
    m_sums = {};
    return Picture{std::move(reduced), m_shown, m_block};
}

} // namespace pictures
