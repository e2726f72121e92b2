#pragma once

#include <QPointer>
#include <QString>
#include <QTableView>

#include <vector>

namespace db {
class DataSet;
class DataSource;
class Field;
} // namespace db

namespace widgets {

class DBGridModel;

/// A grid of the rows of a data source: one row per record, one column per listed field, headed by its
/// title (the field's name when it has none). The current row is the dataset's: moving in the grid moves
/// the dataset (which posts a modified record first), and moving the dataset moves the grid. Rows are read
/// as the grid scrolls, so a dataset of many rows opens quickly; after a jump of the dataset (locating or
/// going last through its order column) the grid shows the rows from there on, and the rows before come in
/// as the dataset moves back. Cells are edited in place: the first change typed into a cell puts the
/// dataset into edit state, and leaving the cell, or any post of the dataset, writes the text into the field;
/// a text the field refuses raises the data layer's error and the cell stays open (an error box or a popup taking the
/// focus meanwhile leaves the cell as it is). A text field's declared size limits what the user makes of a cell; a
/// longer text the field holds is shown whole. Once the dataset has posted,
/// dropped or left the cell's row, the cell closes and the grid keeps the focus on the dataset's row.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
        int width = -1;
    };

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    /// Appends a column showing `field`, headed by `title` (the field's name when empty), `width` pixels
    /// wide (the default width when negative).
    void addColumn(const QString& field, const QString& title = QString(), int width = -1);
    const std::vector<Column>& columns() const { return m_columns; }
    /// A read-only grid opens no cell for editing.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    /// The text a cell shows.
    QString cellText(int row, int column) const;
    /// The rows the grid holds now (read so far).
    int rowCount() const;

    db::DataSet* dataSet() const;
    /// The field of a column in the open dataset, or nullptr.
    db::Field* columnField(int column) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DBGridModel;
    void onSourceChanged();
    /// Closes the open cell when the dataset no longer edits its row or the grid's rows change.
    void closeCellLeftBehind();
    void onFieldChanged();
    void updateRecord();
    void followDataSet();
    void fillView();
    void moveDataSetTo(int row);

    QPointer<db::DataSource> m_source;
    std::vector<Column> m_columns;
    DBGridModel* m_model;
    bool m_readOnly = false;
    bool m_following = false;
    bool m_moving = false;
    bool m_resyncQueued = false;
};

} // namespace widgets
