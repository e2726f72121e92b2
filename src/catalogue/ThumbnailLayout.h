#pragma once

#include <QPoint>
#include <QSize>

#include <array>

namespace catalogue {

/// Where the next tile of a thumbnail browser goes, inside its scroll box. Both 0 when a refill starts; each
/// refill keeps its own.
struct ThumbnailCursor
{
    int x = 0;
    int y = 0;
};

/// What one size box ("x2", "x4", "x8") means: the side of a square tile and the step to the next tile.
struct ThumbnailSize
{
    int side;
    int step;
};

/// The size boxes in their order "x2", "x4", "x8": 2, 4 or 8 tiles per row.
inline constexpr std::array<ThumbnailSize, 3> kThumbnailSizes{{{250, 252}, {125, 127}, {62, 64}}};

/// A row is full once the cursor has passed this x.
inline constexpr int kThumbnailRowEnd = 500;

/// Where one tile lies and how big it is.
struct ThumbnailPlacement
{
    QPoint position;
    QSize size; ///< 0 x 0 when no box is checked
};

/// Places one tile at the cursor and advances the cursor, given which of the boxes "x2", "x4", "x8" are
/// checked. Each checked box, in that order, sets the tile's side and moves the cursor on by its step, opening a
/// new row (x = 0, y + step) when x has passed kThumbnailRowEnd. One box checked gives rows of 2, 4 or 8 tiles;
/// with none the tile stays 0 x 0 and the cursor stays; with several the last sets the side and every one
/// advances the cursor with its own wrap test.
ThumbnailPlacement PlaceThumbnail(const std::array<bool, 3>& checked, ThumbnailCursor& cursor);

} // namespace catalogue
