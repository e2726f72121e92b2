/*
 * Ties one data-aware control to a named field of a data source's dataset and keeps the two in
 * step. The source's activation, data and field signals redisplay the field through displayField,
 * and updateRecord writes a pending user edit back through storeField. The control reports edits
 * through userChanged, which puts a browsing dataset into edit and marks the link modified. The
 * displaying, storing and starting-edit flags stop the link's own display, store and edit start
 * from coming back as new edits or resets.
 */
#include "FieldDataLink.h"

#include "DataAwareControl.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QScopedValueRollback>

namespace widgets {

FieldDataLink::FieldDataLink(DataAwareControl* control, QObject* parent) : QObject(parent), m_control(control) {}

void FieldDataLink::setDataSource(db::DataSource* source)
{
    // The same source again keeps its connections and skips the reset, so a pending edit survives.
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::activeChanged, this, &FieldDataLink::onDataChanged);
        connect(m_source, &db::DataSource::dataChanged, this, &FieldDataLink::onDataChanged);
        connect(m_source, &db::DataSource::fieldChanged, this, &FieldDataLink::onFieldChanged);
        connect(m_source, &db::DataSource::stateChanged, this, &FieldDataLink::onStateChanged);
        connect(m_source, &db::DataSource::updateRecord, this, &FieldDataLink::updateRecord);
    }
    // Drops any pending edit and shows the new source's field, or nullptr when there is none.
    reset();
}

void FieldDataLink::setDataField(const QString& name)
{
    m_fieldName = name;
    reset();
}

db::DataSet* FieldDataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field* FieldDataLink::field() const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldDataLink::userChanged()
{
    // Change signals raised while the link displays are the program's own; with no field there is
    // nothing to edit.
    if (m_displaying || !field())
        return false;
    db::DataSet* ds = dataSet();
    if (ds->state() == db::DataSetState::Browse) {
        try {
            // Entering insert state on an empty dataset announces a new row; this control keeps what
            // the user typed rather than showing the new row's empty value over it.
            QScopedValueRollback<bool> starting(m_startingEdit, true);
            ds->edit();
        } catch (...) {
            // A refused edit shows the field's stored value again, and the error still reaches the
            // control.
            reset();
            throw;
        }
    }
    m_modified = true;
    return true;
}

void FieldDataLink::reset()
{
    m_modified = false;
    display();
}

void FieldDataLink::updateRecord()
{
    db::Field* f = field();
    // Only a control the user changed writes; otherwise the field keeps its value.
    if (!m_modified || !f)
        return;
    QScopedValueRollback<bool> storing(m_storing, true);
    m_control->storeField(f);
    m_modified = false;
}

void FieldDataLink::display()
{
    QScopedValueRollback<bool> displaying(m_displaying, true);
    m_control->displayField(field());
}

void FieldDataLink::onDataChanged()
{
    if (!m_startingEdit)
        reset();
}

void FieldDataLink::onFieldChanged(db::Field* changed)
{
    // The link's own store or edit start must not redisplay over what the user typed.
    if (!m_storing && !m_startingEdit && changed && changed == field())
        reset();
}

void FieldDataLink::onStateChanged()
{
    db::DataSet* ds = dataSet();
    bool editing = ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
    // Once the dataset leaves edit and insert state with an edit still pending, the control shows
    // the field again.
    if (m_modified && !editing)
        reset();
}

} // namespace widgets
