#pragma once

#include "BoundControl.h"

#include <QComboBox>
#include <QPointer>

namespace widgets {

/// A box that edits an identifier field by offering the texts of a list of choices. The list is the rows
/// of the list data source's dataset as that dataset was last opened: the text of each is its list field,
/// its value the key field. The box shows the text of the first row whose key equals the field's value,
/// and an empty text when no row has it; picking a text writes that row's key into the field at once.
class DBLookupComboBox : public QComboBox, public BoundControl
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return m_listSource; }
    void setListField(const QString& name);
    void setKeyField(const QString& name);

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

private:
    void reloadList();
    void onActivated(int index);

    QPointer<db::DataSource> m_listSource;
    QString m_listField;
    QString m_keyField;
};

} // namespace widgets
