#pragma once

#include "DataSet.h"

#include <QPointer>

namespace db {
namespace fb {
class Statement;
}

class DataSource;
struct TableStatements;

/// Every column of one table in stored order. Optional order by one column, a master-detail link
/// and a simple filter `FIELD='text'`. Tables have no keys: rows are written back by RDB$DB_KEY.
/// Rows are fetched as needed; locating by the order column reads through its index.
class Table : public DataSet
{
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    void setTableName(const QString& name) { m_tableName = name.toUpper(); }
    QString tableName() const { return m_tableName; }
    /// Orders the rows by one column (an indexed column keeps opening and locating cheap).
    void setOrderBy(const QString& column) { m_orderBy = column.toUpper(); }
    QString orderBy() const { return m_orderBy; }

    /// Makes this a detail of `master`: it shows the rows whose detailFields equal the masterFields of
    /// the master's current row, and a row inserted takes those values. Fields are separated by ";".
    void setMasterSource(DataSource* master, const QString& masterFields, const QString& detailFields);
    DataSource* masterSource() const { return m_master; }

    /// A filter of the form FIELD='text' (the only form the program uses); applied while filtered.
    void setFilter(const QString& filter);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on) { m_filtered = on; }
    bool filtered() const { return m_filtered; }

    /// Declares a persistent field: it exists before the table opens, keeps its object across opens,
    /// and opening fails when the table lacks the column.
    Field* declareField(const QString& column, FieldKind kind, int size = 0, bool required = false);

    bool locate(const QString& fieldName, const QVariant& value) override;
    /// Re-reads the rows from the database, keeping the current row where it can.
    void refresh();

protected:
    void openCursor() override;
    void releaseCursor() override;
    bool readOnly() const override { return false; }
    void writeRow(Row& row, bool inserting, const std::vector<bool>& changed) override;
    void deleteRow(const Row& row) override;
    void initNewRow(Row& row) override;
    bool jumpTo(const QString& fieldName, const QVariant& value, bool& found) override;
    bool jumpToLast() override;
    std::vector<Row> fetchBefore(int count) override;

private:
    void masterChanged();
    void openLinkedCursor();
    QString baseSelect() const;
    QString whereClause(const QString& extra) const;
    std::vector<QVariant> linkValues() const;
    void prepareIfNeeded(fb::Statement& stmt, const QString& sql);
    void releaseStatements();

    QString m_tableName;
    QString m_orderBy;
    QPointer<DataSource> m_master;
    QStringList m_masterFields;
    QStringList m_detailFields;
    QString m_filterText;
    QString m_filterField;
    QString m_filterValue;
    bool m_filtered = false;
    std::vector<QString> m_columns;
    bool m_opening = false;
    std::unique_ptr<TableStatements> m_stmts;
};

} // namespace db
