/*
 * Lets the user pick a field's value from a list read out of another dataset. reloadList fills the
 * items with the list field's text as the label and the key field's text as the item data.
 * displayField selects the item whose data equals the bound field's string, and storeField writes
 * the selected item's data back. Changing the source or either field name reloads the list, and so
 * does the source's activeChanged signal.
 */
#include "DBLookupComboBox.h"

#include "FieldDataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/HandlerGuard.h"

namespace widgets {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), BoundControl(this)
{
    setEditable(false);
    // activated follows the user's picks only (mouse, keys, wheel), never setCurrentIndex().
    connect(this, &QComboBox::activated, this, ui::guardedSlot(this, &DBLookupComboBox::onActivated));
}

void DBLookupComboBox::setListSource(db::DataSource* source)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (m_listSource)
        connect(m_listSource, &db::DataSource::activeChanged, this, &DBLookupComboBox::reloadList);
    reloadList();
}

void DBLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    reloadList();
}

void DBLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    // Clearing first means an inactive source, or a field name that matches nothing, leaves the
    // list empty.
    clear();
    db::DataSet* list = m_listSource ? m_listSource->dataSet() : nullptr;
    db::Field* text = list && list->active() ? list->findField(m_listField) : nullptr;
    db::Field* key = list && list->active() ? list->findField(m_keyField) : nullptr;
    if (text && key) {
        // The buffered rows, read to the end: the list dataset's current row does not move.
        while (list->canFetchMore())
            list->fetchMore();
        // Rows are read by index from the buffer, so a list of many rows is read whole before any
        // item is added.
        for (int row = 0; row < list->bufferedCount(); ++row)
            addItem(text->toText(list->bufferedValue(row, text->index())),
                    key->toText(list->bufferedValue(row, key->index())));
    }
    link()->reset();
}

void DBLookupComboBox::displayField(db::Field* field)
{
    const QString value = field && !field->isNull() ? field->asString() : QString();
    // A null or empty value, or one that no item holds, gives -1 and selects nothing; with keys
    // "5" and "7", the value "7" selects index 1.
    setCurrentIndex(value.isEmpty() ? -1 : findData(value));
}

void DBLookupComboBox::storeField(db::Field* field)
{
    // With nothing selected, the field receives an empty string.
    field->setAsString(currentIndex() < 0 ? QString() : currentData().toString());
}

void DBLookupComboBox::onActivated(int)
{
    // The change is marked first, and only then does storePending run for the pick.
    contentsChangedByUser();
    storePending();
}

} // namespace widgets
