#include "PageControl.h"

#include "platform/ui/HandlerGuard.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTabBar>

namespace widgets {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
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

void PageControl::keyPressEvent(QKeyEvent* event)
try {
    // Ctrl+PgDn and Ctrl+PgUp switch pages as Ctrl+Tab and Ctrl+Shift+Tab do, wrapping at the ends.
    const bool pageKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (pageKey && (event->modifiers() & Qt::ControlModifier) && count() > 1) {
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
