/*
 * Supplies the default font-and-colour choice, built on chooseFont alone, and the lookup of the
 * installed dialogs, which falls back to QtDialogs.
 */
#include "Dialogs.h"

#include "QtDialogs.h"

namespace ui {

Dialogs::~Dialogs() = default;

std::optional<std::pair<QFont, QColor>> Dialogs::chooseFontAndColor(const QFont& initial, const QColor& color)
{
    const std::optional<QFont> font = chooseFont(initial);
    if (!font)
        return std::nullopt;
    // The colour passes through unchanged.
    return std::make_pair(*font, color);
}

Dialogs& dialogs()
{
    return platform::Installed<Dialogs>::current<QtDialogs>();
}

Dialogs* installDialogs(Dialogs* dialogs)
{
    return platform::Installed<Dialogs>::install(dialogs);
}

} // namespace ui
