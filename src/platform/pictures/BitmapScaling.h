#pragma once

#include "Bitmap.h"

namespace pictures {

/// `source` resampled to `size` with a Lanczos filter of three lobes, widened by the reduction factor so that a
/// reduction averages every source pixel (no aliasing). Large reductions first average whole blocks of pixels,
/// which costs one addition per source byte, and leave the last factor of two to four to the filter.
/// An empty source or size gives an empty bitmap.
Bitmap scaleBitmap(const Bitmap& source, QSize size);

} // namespace pictures
