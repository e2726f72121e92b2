#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>

namespace pictures {

/// A 24-bit bitmap: width x height pixels of red, green and blue bytes (QImage::Format_RGB888). Copies share
/// their pixels until one of them is written.
class Bitmap
{
public:
    /// An empty bitmap (no pixels).
    Bitmap() = default;
    /// A black bitmap of the given size; 0 x 0 gives an empty one. Raises PictureError for a negative size or
    /// one past the picture limits.
    Bitmap(int width, int height);

    /// A copy of `image` in 24 bits; an alpha channel is dropped.
    static Bitmap fromImage(const QImage& image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    bool isEmpty() const { return m_image.isNull(); }

    /// The pixels as a QImage in QImage::Format_RGB888 (null when empty).
    const QImage& image() const { return m_image; }

    /// Row `y`: width() pixels of three bytes, red first.
    std::uint8_t* scanLine(int y) { return m_image.scanLine(y); }
    const std::uint8_t* scanLine(int y) const { return m_image.constScanLine(y); }

    QRgb pixel(int x, int y) const { return m_image.pixel(x, y); }
    void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::uint8_t* p = scanLine(y) + 3 * x;
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }

    /// Fills every pixel with `color`.
    void fill(const QColor& color);

    /// Copies `source` pixel for pixel with its top-left corner at `topLeft`; what falls outside is clipped.
    void drawUnscaled(const Bitmap& source, QPoint topLeft);
    /// Resamples `source` to the size of `dest` and draws it there; what falls outside is clipped.
    void drawStretched(const Bitmap& source, const QRect& dest);

    bool operator==(const Bitmap& other) const { return m_image == other.m_image; }

private:
    QImage m_image;
};

} // namespace pictures
