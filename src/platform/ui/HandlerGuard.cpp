#include "HandlerGuard.h"

#include "GuardedApplication.h"

namespace ui {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

void handleException(const std::exception& error) noexcept
{
    try {
        showErrorBox(errorText(error));
    } catch (...) {
        // Showing the error failed as well; the loop goes on without a box.
    }
}

} // namespace ui
