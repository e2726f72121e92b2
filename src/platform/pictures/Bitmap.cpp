/*
 * Builds and draws 24-bit bitmaps held in a QImage. The constructor checks the size against the
 * picture limits and starts the bitmap black. drawStretched skips work when nothing would show,
 * otherwise resamples through scaleBitmap, and then hands the result to drawUnscaled, which clips
 * and copies whole row segments.
 */
#include "Bitmap.h"

#include "BitmapScaling.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <algorithm>
#include <cstring>

namespace pictures {

Bitmap::Bitmap(int width, int height)
{
    if (width < 0 || height < 0)
        cannotRead("negative bitmap size");
    // A zero side gives the empty bitmap, a null QImage, without a limit check.
    if (width == 0 || height == 0)
        return;
    checkPictureSize(width, height);
    m_image = QImage(width, height, QImage::Format_RGB888);
    if (m_image.isNull())
        cannotRead("out of memory for a bitmap");
    m_image.fill(Qt::black);
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    Bitmap result;
    if (!image.isNull())
        result.m_image = image.convertToFormat(QImage::Format_RGB888);
    return result;
}

void Bitmap::fill(const QColor& color)
{
    if (!m_image.isNull())
        m_image.fill(color);
}

void Bitmap::drawUnscaled(const Bitmap& source, QPoint topLeft)
{
    // Clipping example: a 10 x 10 source at (-3, 5) on a 20 x 8 bitmap gives target (0, 5) of 7 x
    // 3, and it is read from source column 3, row 0.
    const QRect target = QRect(topLeft, source.size()) & QRect(QPoint(0, 0), size());
    if (target.isEmpty())
        return;
    const int fromX = target.left() - topLeft.x();
    const int fromY = target.top() - topLeft.y();
    for (int y = 0; y < target.height(); ++y)
        std::memcpy(scanLine(target.top() + y) + 3 * target.left(), source.scanLine(fromY + y) + 3 * fromX,
                    std::size_t(3) * target.width());
}

void Bitmap::drawStretched(const Bitmap& source, const QRect& dest)
{
    if (source.isEmpty() || dest.width() <= 0 || dest.height() <= 0 || isEmpty())
        return;
    // A destination wholly outside the bitmap returns before the costly resampling.
    if (!dest.intersects(QRect(QPoint(0, 0), size())))
        return;
    if (source.size() == dest.size()) {
        drawUnscaled(source, dest.topLeft());
        return;
    }
    drawUnscaled(scaleBitmap(source, dest.size()), dest.topLeft());
}

} // namespace pictures
