/*
 * Computes where a picture lands when it is fitted into a fixed-size target, and draws it there on
 * a filled background. fitRectangle uses MulDiv for the scaled side.
 */
#include "PictureFitting.h"

#include "platform/pictures/BitmapScaling.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t divisor = std::llabs(c);
    // Rounding works on magnitudes and restores the sign afterwards: MulDiv(3, 1, 2) gives (3 + 1)
    // / 2 = 2, and MulDiv(-3, 1, 2) gives -2.
    std::int64_t quotient = (std::llabs(product) + divisor / 2) / divisor;
    if ((product < 0) != (c < 0))
        quotient = -quotient;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return int(quotient);
}

QRect fitRectangle(QSize target, QSize source)
{
    const int W = target.width();
    const int H = target.height();
    const int w = source.width();
    const int h = source.height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return QRect();
    if (w <= W && h <= H)
        return QRect((W - w) / 2, (H - h) / 2, w, h);
    // A relatively wider target lets the height limit the fit. For a 300 x 100 target and a 400 x
    // 400 source, 3 > 1, so c = 100 and left = 100, giving (100, 0, 100, 100).
    if (double(W) / double(H) > double(w) / double(h)) {
        const int c = MulDiv(H, w, h);
        const int left = (W - c) / 2;
        return QRect(left, 0, c, H);
    }
    const int c = MulDiv(W, h, w);
    const int top = (H - c) / 2;
    return QRect(0, top, W, c);
}

pictures::Bitmap fitPicture(const pictures::Picture& picture, QSize target, const QColor& fill)
{
    pictures::Bitmap result(target.width(), target.height());
    result.fill(fill);
    const QRect dest = fitRectangle(target, picture.size);
    // The rectangle is empty only when a size is not positive; the result is then just the fill.
    if (!dest.isEmpty())
        result.drawUnscaled(pictures::scalePicture(picture, dest.size()), dest.topLeft());
    return result;
}
