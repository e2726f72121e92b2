/*
 * Advances a thumbnail browser's cursor across rows of tiles whose size the checked boxes choose.
 */
#include "ThumbnailLayout.h"

namespace catalogue {

ThumbnailPlacement PlaceThumbnail(const std::array<bool, 3>& checked, ThumbnailCursor& cursor)
{
    ThumbnailPlacement placement{QPoint(cursor.x, cursor.y), QSize(0, 0)};
    for (std::size_t i = 0; i < kThumbnailSizes.size(); ++i) {
        if (!checked[i])
            continue;
        const ThumbnailSize& size = kThumbnailSizes[i];
        placement.size = QSize(size.side, size.side);
        cursor.x += size.step;
        // With only "x4" checked the step is 127, so tiles go at x 0, 127, 254 and 381. After the
        // fourth tile x is 508, which is past 500, so the cursor wraps to x 0 and y 127.
        if (cursor.x > kThumbnailRowEnd) {
            cursor.x = 0;
            cursor.y += size.step;
        }
    }
    return placement;
}

} // namespace catalogue
