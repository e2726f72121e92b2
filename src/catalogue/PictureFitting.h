#pragma once

#include "platform/pictures/Picture.h"

#include <QColor>
#include <QRect>
#include <QSize>

/// a * b / c with a 64-bit intermediate, rounded to the nearest integer with halves away from zero, as the
/// Windows MulDiv computes it; -1 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

/// Where picture fitting draws a source of `source` pixels on a target of `target` pixels: centred unscaled
/// when it fits, otherwise scaled down with its aspect kept to the full width or the full height (the full
/// height when the target is relatively wider). Right and bottom edges exclusive. Empty when either size is.
QRect fitRectangle(QSize target, QSize source);

/// A bitmap of `target` size filled with `fill`, with the picture drawn into fitRectangle(target, picture.size),
/// scaled as pictures::scalePicture scales it (its pixels may be reduced while it was read).
pictures::Bitmap fitPicture(const pictures::Picture& picture, QSize target, const QColor& fill);
