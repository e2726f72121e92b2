#include "platform/richtext/editor/ComboBoxEvents.h"

#include "platform/ui/HandlerGuard.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace richtext {

ComboBoxEvents::ComboBoxEvents(QComboBox* box, std::function<bool(int)> keyPress, std::function<void()> exit)
    : QObject(box), m_keyPress(std::move(keyPress)), m_exit(std::move(exit))
{
    box->installEventFilter(this);
    // Every change of the text clears the mark, and an edit of the user's sets it again: it comes after the change.
    connect(box, &QComboBox::editTextChanged, this, [this] { m_typed = false; });
    if (QLineEdit* line = box->lineEdit())
        connect(line, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(box, &QComboBox::activated, this, [this] { m_typed = false; });
}

bool ComboBoxEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        bool swallowed = false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        ui::guarded([&] { swallowed = m_keyPress(key); });
        if (swallowed)
            m_typed = false;
        return swallowed;
    }
    if (event->type() == QEvent::FocusOut) {
        // A handler that applied the text moves the focus on by itself (the other reason): nothing is left to apply,
        // whatever the caret's style has put into the box meanwhile.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_typed && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::OtherFocusReason) {
            m_typed = false;
            ui::guarded([&] { m_exit(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace richtext
