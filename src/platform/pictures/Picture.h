#pragma once

#include "Bitmap.h"

#include <QSize>

#include <functional>

namespace pictures {

/// A picture as a reader gives it: its pixels, and the size the file gives it. The two differ only when the
/// reader decoded at a reduced scale (see ReadOptions); the size is then the full one, for exact geometry.
struct Picture
{
    Bitmap bitmap;
    QSize size;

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
    /// Given the picture's full size, the size at which it will be shown. When set, a reader may decode at a
    /// reduced scale whose pixels are still at least that many in each direction. Unset: full size.
    std::function<QSize(QSize fullSize)> shownSize;
};

} // namespace pictures
