#include "GuardedApplication.h"

#include "HandlerGuard.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace ui {

namespace {

bool isPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // A press of the user's gives the focus to the widget it hits before the widget sees it.
    Press press;
    QScopedValueRollback<Press*> pressing(m_press, m_press);
    if (event->spontaneous() && receiver->isWidgetType() && isPress(event))
        m_press = &press;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(error);
        return false;
    }
}

bool GuardedApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (m_press && m_press->refused && isPress(event))
        return true;
    return QApplication::eventFilter(watched, event);
}

void keepFocus(QWidget* control)
{
    control->setFocus();
    if (auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance()); app && app->m_press)
        app->m_press->refused = true;
}

} // namespace ui
