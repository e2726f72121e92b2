#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace widgets {

class DataAwareControl;

/// The binding of one control to one field of a data source. It shows the current row's value in the
/// control whenever the data source reports a change, and keeps those displays of the program's own
/// from starting an edit (a guard flag, as in a field widget's setText()). A change of the user's puts
/// the dataset into edit state, or insert state when it holds no row; the control's text goes into the
/// field when the dataset asks for pending edits before a post.
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    /// `control` must outlive the link (a control owns its link).
    explicit FieldDataLink(DataAwareControl* control, QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    void setDataField(const QString& name);
    QString dataField() const { return m_fieldName; }

    /// The dataset of the data source, or nullptr.
    db::DataSet* dataSet() const;
    /// The bound field of the open dataset, or nullptr.
    db::Field* field() const;

    /// True while the link shows the field in its control: change signals then come from the program.
    bool displaying() const { return m_displaying; }

    /// The user changed the control's contents. Puts the dataset into edit state (insert state when it
    /// holds no row) and keeps the change pending until the dataset asks for it. Ignored, returning
    /// false, while the link displays a value or when there is no open dataset or field. An error of
    /// the dataset (a read-only dataset, say) shows the field again and propagates.
    bool userChanged();
    /// True while the control holds a change its field has not received.
    bool modified() const { return m_modified; }

    /// Shows the field again, dropping a pending change.
    void reset();
    /// Writes a pending change into the field now (when the control loses the focus, say).
    void updateRecord();

private:
    void display();
    void onDataChanged();
    void onFieldChanged(db::Field* changed);
    void onStateChanged();

    DataAwareControl* m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    bool m_displaying = false;
    bool m_startingEdit = false;
    bool m_storing = false;
    bool m_modified = false;
};

} // namespace widgets
