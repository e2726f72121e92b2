/*
 * Forwards the control's data-source and field settings to a FieldDataLink, which it creates with
 * `owner` as the link's owner. The two moments a control hands over, a user edit and the focus
 * leaving, are turned into the link's edit and update calls.
 */
#include "BoundControl.h"

#include "FieldDataLink.h"

#include "platform/ui/GuardedApplication.h"

#include <QFocusEvent>
#include <QWidget>

namespace widgets {

BoundControl::BoundControl(QObject* owner) : m_link(new FieldDataLink(this, owner)) {}

BoundControl::~BoundControl() = default;

void BoundControl::setDataSource(db::DataSource* source)
{
    m_link->setDataSource(source);
}

db::DataSource* BoundControl::dataSource() const
{
    return m_link->dataSource();
}

void BoundControl::setDataField(const QString& name)
{
    m_link->setDataField(name);
}

QString BoundControl::dataField() const
{
    return m_link->dataField();
}

void BoundControl::contentsChangedByUser()
{
    // While the link is displaying, the change comes from the program showing the field, so no
    // edit starts.
    if (m_link->displaying())
        return;
    // When the link cannot take the change, reset() shows the field again, undoing the input.
    if (!m_link->userChanged())
        m_link->reset();
}

void BoundControl::storePending()
{
    m_link->updateRecord();
}

void BoundControl::storeOnLeaving(QWidget* box, const QFocusEvent* event)
{
    // A focus taken by a popup or an error box stores nothing, and an unmodified value is not
    // written again.
    if (!focusMovedOn(event) || !m_link->modified())
        return;
    try {
        m_link->updateRecord();
    } catch (...) {
        // The value stays in the box for the user to correct, and so does the focus; the click that took it
        // away does nothing more.
        ui::keepFocus(box);
        // The focus is back before the error is rethrown for the caller's guard to show.
        throw;
    }
}

bool focusMovedOn(const QFocusEvent* event)
{
    // ActiveWindowFocusReason and PopupFocusReason are left out, so they give false.
    const Qt::FocusReason reason = event->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

} // namespace widgets
