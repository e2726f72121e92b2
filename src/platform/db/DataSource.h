#pragma once

#include <QObject>
#include <QPointer>

namespace db {

class DataSet;
class Field;

/// The link between a dataset and the controls bound to it. Controls listen to its signals and
/// never need to know the dataset's kind.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

signals:
    /// The dataset was opened or closed.
    void activeChanged();
    /// The current row moved, or the rows were read anew: every bound control shows the row again.
    void dataChanged();
    /// One field of the current row changed (by code or by another control).
    void fieldChanged(db::Field* field);
    /// Browse, edit or insert state changed.
    void stateChanged();
    /// Sent before a post: controls write their pending edits into the fields now.
    void updateRecord();
    /// Sent before the dataset moves, closes its edit or inserts: the datasets linked to it as details post
    /// or drop their own pending edits first, so that a post they cannot make stops the move.
    void checkBrowseMode();

private:
    friend class DataSet;
    QPointer<DataSet> m_dataSet;
};

} // namespace db
