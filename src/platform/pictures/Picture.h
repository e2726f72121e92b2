#pragma once

#include "Bitmap.h"

#include <QSize>

#include <functional>

namespace pictures {

/// A picture as a reader gives it: its pixels, and the size the file gives it (upright, as shown). The two differ
/// only when the reader decoded at a reduced scale (see ReadOptions); the size is then the full one, for exact
/// geometry.
struct Picture
{
    Bitmap bitmap;
    QSize size;
    /// When larger than 1 x 1, each pixel is the average of a block of that many pixels of the full picture (the
    /// blocks of the last column and row may be cut by the picture's edge), as scaleBitmap reduces a picture
    /// before it filters it; scalePicture then finishes the same scaling.
    QSize block{1, 1};

    /// A picture whose pixels are at full size.
    static Picture full(Bitmap bitmap)
    {
        const QSize size = bitmap.size();
        return Picture{std::move(bitmap), size};
    }
    bool isEmpty() const { return bitmap.isEmpty(); }
};

/// How a picture is going to be used, so that a reader can save work.
struct ReadOptions
{
    /// Given the picture's full size (upright), the size at which it will be shown. When set, a reader may decode
    /// at a reduced scale whose pixels are still at least that many in each direction, or average blocks of
    /// pixels while it reads as scaleBitmap would for that size. Unset: full size.
    std::function<QSize(QSize fullSize)> shownSize;
};

} // namespace pictures
