#include "Dialogs.h"

#include "QtDialogs.h"

namespace ui {

namespace {
Dialogs* g_installed = nullptr;
} // namespace

Dialogs::~Dialogs() = default;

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
