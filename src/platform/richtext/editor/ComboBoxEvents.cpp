#include "platform/richtext/editor/ComboBoxEvents.h"

#include "platform/ui/HandlerGuard.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>

namespace richtext {

ComboBoxEvents::ComboBoxEvents(QComboBox* box, std::function<bool(int)> keyPress, std::function<void()> exit)
    : QObject(box), m_keyPress(std::move(keyPress)), m_exit(std::move(exit))
{
    box->installEventFilter(this);
}

bool ComboBoxEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        bool swallowed = false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        ui::guarded([&] { swallowed = m_keyPress(key); });
        return swallowed;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            ui::guarded([&] { m_exit(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace richtext
