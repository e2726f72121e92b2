#include "GuardedApplication.h"

#include "Dialogs.h"
#include "HandlerGuard.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace ui {

namespace {

bool isPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

GuardedApplication* guardedApp()
{
    return qobject_cast<GuardedApplication*>(QCoreApplication::instance());
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // A press of the user's gives the focus to the widget it hits before the widget sees it.
    if (!event->spontaneous() || !receiver->isWidgetType() || !isPress(event)) {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            handleException(error);
            return false;
        }
    }
    Press press;
    press.event = event;
    press.modal = QApplication::activeModalWidget();
    bool handled = false;
    {
        QScopedValueRollback<Press*> pressing(m_press, &press);
        try {
            handled = QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            handleException(error);
        }
    }
    for (const QString& text : std::as_const(press.errors)) {
        try {
            dialogs().showError(text);
        } catch (...) {
            // Showing the error failed as well; the loop goes on without a box.
        }
    }
    return handled;
}

bool GuardedApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Only the press that was refused: a press delivered meanwhile (on a box shown during it) is the user's next.
    if (m_press && m_press->refused && event == m_press->event)
        return true;
    return QApplication::eventFilter(watched, event);
}

void keepFocus(QWidget* control)
{
    control->setFocus();
    if (GuardedApplication* app = guardedApp(); app && app->m_press)
        app->m_press->refused = true;
}

void showErrorBox(const QString& text)
{
    GuardedApplication* app = guardedApp();
    if (app && app->m_press && app->m_press->modal == QApplication::activeModalWidget()) {
        app->m_press->errors << text;
        return;
    }
    dialogs().showError(text);
}

} // namespace ui
