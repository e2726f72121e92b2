#include "PageControl.h"

#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTabBar>

namespace widgets {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    // A click on a tab takes the focus, as a click on any other control does: a value that the control holding the
    // focus refuses keeps the focus there and the page it is on, the click doing nothing more.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::currentChanged, this, &PageControl::onCurrentChanged);
}

QWidget* PageControl::addPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    // The first page added becomes the current one; that is no change of the user's.
    QScopedValueRollback<bool> byProgram(m_byProgram, true);
    addTab(page, caption);
    return page;
}

void PageControl::setActivePage(QWidget* page)
{
    QScopedValueRollback<bool> byProgram(m_byProgram, true);
    setCurrentWidget(page);
}

void PageControl::setActivePageIndex(int index)
{
    QScopedValueRollback<bool> byProgram(m_byProgram, true);
    setCurrentIndex(index);
}

void PageControl::setTabsVisible(bool visible)
{
    tabBar()->setVisible(visible);
}

bool PageControl::focusLeavesPage()
{
    QWidget* page = currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!page || !focus || !page->isAncestorOf(focus) || !tabBar()->isVisible())
        return true;
    // As a click on the tab does: the control lets its value go, or refuses it and keeps the focus.
    tabBar()->setFocus(Qt::TabFocusReason);
    return !page->isAncestorOf(QApplication::focusWidget());
}

void PageControl::keyPressEvent(QKeyEvent* event)
try {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    const bool pageKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (ctrl && (tabKey || pageKey) && count() > 1 && !focusLeavesPage()) {
        event->accept();
        return;
    }
    // Ctrl+PgDn and Ctrl+PgUp switch pages as Ctrl+Tab and Ctrl+Shift+Tab do, wrapping at the ends.
    if (pageKey && ctrl && count() > 1) {
        const int step = event->key() == Qt::Key_PageDown ? 1 : count() - 1;
        setCurrentIndex((currentIndex() + step) % count());
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void PageControl::onCurrentChanged(int)
{
    if (!m_byProgram)
        emit changed();
}

} // namespace widgets
