#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

class Query;
class Transaction;

/// Runs one statement for many rows, several rows to an execution: the rows are gathered and run as one
/// block of statements, which saves the cost of a call into the database per row. The statement names its
/// values ":name" after the declared variables.
///
/// Example: BlockWriter w(t, {"k char(8) character set octets", "p varchar(200)"},
///                        "update t set path = :p where rdb$db_key = :k");
///          w.add({key, path}); ... w.flush();
class BlockWriter
{
public:
    /// `variables`: each variable's name and type ("name type"), in the order add() gives their values.
    BlockWriter(Transaction* transaction, const QStringList& variables, const QString& statement,
                int rowsPerBlock = 32);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    /// Adds a row: one value per variable. Runs a block when it is full.
    void add(std::vector<QVariant> values);
    /// Runs the rows gathered so far.
    void flush();

private:
    QString blockText(int rows) const;

    Transaction* m_transaction;
    QStringList m_names;
    QStringList m_types;
    QString m_statement;
    int m_rowsPerBlock;
    std::vector<QVariant> m_values;
    int m_rows = 0;
    std::unique_ptr<Query> m_full; // the block of rowsPerBlock rows, prepared once
};

} // namespace db
