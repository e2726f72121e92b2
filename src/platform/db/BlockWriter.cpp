/*
 * Writes rows in batches as "execute block" statements. Each variable is given as "NAME TYPE", and
 * the statement refers to it as :NAME. add collects one row's values and, once rowsPerBlock rows
 * are buffered, runs a cached block of that size. flush runs whatever remains with a block sized
 * to the leftover rows, so the caller must call it after the last add.
 */
#include "BlockWriter.h"

#include "Query.h"

#include <QRegularExpression>

namespace db {

BlockWriter::BlockWriter(Transaction* transaction, const QStringList& variables, const QString& statement,
                         int rowsPerBlock)
    : m_transaction(transaction), m_statement(statement), m_rowsPerBlock(std::max(1, rowsPerBlock))
{
    for (const QString& variable : variables) {
        const QString trimmed = variable.trimmed();
        // The variable is split at its first blank, so "ID integer" gives the name ID and the type
        // integer.
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
        m_names << trimmed.left(blank);
        m_types << trimmed.mid(blank + 1);
    }
}

BlockWriter::~BlockWriter() = default;

QString BlockWriter::blockText(int rows) const
{
    QStringList declarations;
    QString body;
    for (int r = 0; r < rows; ++r) {
        QString statement = m_statement;
        for (qsizetype v = 0; v < m_names.size(); ++v) {
            const QString name = m_names[v] + QString::number(r);
            declarations << name + QLatin1Char(' ') + m_types[v] + QStringLiteral(" = ?");
            // For row 2, :ID becomes :ID2 and a declaration "ID2 integer = ?" is added; the \b
            // keeps a longer name such as :IDX from being rewritten.
            statement.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(m_names[v]))),
                              QLatin1Char(':') + name);
        }
        body += statement + QStringLiteral(";\n");
    }
    return QStringLiteral("execute block (") + declarations.join(QStringLiteral(", ")) + QStringLiteral(") as begin\n") +
           body + QStringLiteral("end");
}

void BlockWriter::add(std::vector<QVariant> values)
{
    for (QVariant& v : values)
        m_values.push_back(std::move(v));
    // Until the block is full, the row's values are only buffered.
    if (++m_rows < m_rowsPerBlock)
        return;
    // A full block's text depends only on rowsPerBlock, so its query is built once and then
    // reused.
    if (!m_full) {
        m_full = std::make_unique<Query>();
        m_full->setTransaction(m_transaction);
        m_full->setPositionalSql(blockText(m_rowsPerBlock));
    }
    m_full->setParamValues(m_values);
    m_full->execSql();
    m_values.clear();
    m_rows = 0;
}

void BlockWriter::flush()
{
    if (m_rows == 0)
        return;
    Query rest;
    rest.setTransaction(m_transaction);
    rest.setPositionalSql(blockText(m_rows));
    rest.setParamValues(m_values);
    rest.execSql();
    m_values.clear();
    m_rows = 0;
}

} // namespace db
