#pragma once

namespace richtext {

/// Sets `field` to `now` when a dialog changed it from `was`, so that what the user left alone keeps each
/// style's own value when a dialog is applied over text or paragraphs of several styles.
template <class T> void takeChanged(T& field, const T& was, const T& now)
{
    if (was != now)
        field = now;
}

} // namespace richtext
