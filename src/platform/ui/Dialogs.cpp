#include "Dialogs.h"

#include "QtDialogs.h"

namespace ui {

namespace {
Dialogs* g_installed = nullptr;
} // namespace

Dialogs::~Dialogs() = default;

std::optional<std::pair<QFont, QColor>> Dialogs::chooseFontAndColor(const QFont& initial, const QColor& color)
{
    const std::optional<QFont> font = chooseFont(initial);
    if (!font)
        return std::nullopt;
    return std::make_pair(*font, color);
}

Dialogs& dialogs()
{
    if (g_installed)
        return *g_installed;
    static QtDialogs real;
    return real;
}

Dialogs* installDialogs(Dialogs* dialogs)
{
    Dialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

} // namespace ui
