#pragma once

#include "Bitmap.h"
#include "Picture.h"

namespace pictures {

/// `source` resampled to `size` with a Lanczos filter of three lobes, widened by the reduction factor so that a
/// reduction averages every source pixel (no aliasing). Large reductions first average whole blocks of pixels
/// (reductionBlock), which costs one addition per source byte, and leave the last factor of two to four to the
/// filter. An empty source or size gives an empty bitmap.
Bitmap scaleBitmap(const Bitmap& source, QSize size);

/// The blocks of pixels that scaleBitmap averages first when it scales a picture of `source` pixels to `size`:
/// half the reduction factor in each direction, rounded down, at least 1 (and at most 4096, so that a block's
/// sums stay within 32 bits).
QSize reductionBlock(QSize source, QSize size);

/// The picture scaled to `size`: the same pixels as scaleBitmap of the full picture when the reader averaged the
/// blocks scaleBitmap would (Picture::block), otherwise its pixels resampled as they are.
Bitmap scalePicture(const Picture& picture, QSize size);

} // namespace pictures
