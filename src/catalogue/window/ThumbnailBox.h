#pragma once

#include "catalogue/ThumbnailLayout.h"

class JpegPicture;
class QAbstractButton;
class QScrollArea;
class tbi_thumb;

/// The two operations with which every thumbnail browser fills its scroll box. The tiles are children of the
/// scroll box's content widget (QScrollArea::widget()), which grows to hold them; the browser's window owns
/// them through it.

/// Destroys every control in the scroll box's content widget, at once, and shrinks the content to nothing.
void ClearThumbnailBox(QScrollArea* box);

/// Makes a tile showing `picture` in the scroll box at the cursor, sizes it by the size boxes b2, b4, b8 ("x2",
/// "x4", "x8"; see catalogue::PlaceThumbnail), advances the cursor, and then lets all pending window messages
/// run, so that the window repaints and serves the user between tiles. While the messages run the user may start
/// another refill of the same browser, which clears the box: a caller must not touch the returned tile after
/// this returns, and should check whether its own refill was interrupted (ThumbnailBrowserFrame::Refill).
/// Raises pictures::PictureError, before making a tile, for a picture that cannot be decoded.
void PlaceThumbnailTile(QScrollArea* box, const JpegPicture& picture, QAbstractButton* b2, QAbstractButton* b4,
                        QAbstractButton* b8, catalogue::ThumbnailCursor& cursor);
