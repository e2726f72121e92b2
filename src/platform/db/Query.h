#pragma once

#include "DataSet.h"

#include <utility>
#include <vector>

namespace db {

/// A statement with named parameters (`:name`). Opening a select fetches its rows as needed;
/// opening any other statement executes it. Rows are read-only.
class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    /// Sets the statement text; closes the query and forgets the prepared statement and parameters.
    void setSql(const QString& sql);
    /// Sets a statement whose parameters are the plain placeholders "?", given by setParamValues; its text is
    /// passed on as it stands (":name" inside it is no parameter: a block's variable, for instance).
    void setPositionalSql(const QString& sql);
    QString sql() const { return m_sql; }
    void clearSql() { setSql(QString()); }
    /// Keeps only the current row while reading (a one-way cursor).
    void setUnidirectional(bool on) { unidirectional = on; }

    /// A parameter of the statement by name (without the colon); values may be set before preparing.
    /// Accepted values: null, integers, doubles, text, QByteArray (blob or binary text), QDate.
    void setParam(const QString& name, const QVariant& value);
    /// Sets every parameter at once: one value per placeholder, in the order of the statement text (a name
    /// met twice takes the value of its first place). For statements with many parameters, and the only
    /// way to set those of a positional statement.
    void setParamValues(const std::vector<QVariant>& values);
    QVariant param(const QString& name) const;
    QStringList paramNames() const { return m_paramNames; }

    void prepare();
    bool prepared() const { return m_prepared; }
    /// Executes a statement that returns no cursor; returns the rows it changed where known.
    void execSql();
    /// The number of rows affected by the last execution.
    int rowsAffected() const;

protected:
    void openCursor() override;
    void releaseCursor() override;

private:
    void parseParams();
    void releaseStatement();
    std::vector<QVariant> paramValues() const;

    QString m_sql;
    QString m_parsedSql;
    QStringList m_paramNames;          // one per placeholder, in order
    std::vector<std::pair<QString, QVariant>> m_params; // upper-case name and value
    bool m_prepared = false;
    bool m_positional = false;
    std::vector<QVariant> m_positionalValues;
    int m_rowsAffected = 0;
    bool m_countKnown = true;
    struct Prepared;
    std::unique_ptr<Prepared> m_stmt;
};

} // namespace db
