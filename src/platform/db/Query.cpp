/*
 * Runs SQL with ":name" placeholders as a dataset over a prepared Firebird statement. setSql
 * rewrites the text into "?"-marked SQL and an ordered list of placeholder names; values are held
 * by name and lined up with the placeholders when a cursor is opened or the statement executed.
 * Preparing is lazy: it happens on the first open or execSql, needs an assigned transaction and a
 * connected database, and is undone when the SQL changes or the database is about to close.
 * setPositionalSql skips the parsing and takes values by position.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "FbInternal.h"
#include "Transaction.h"

#include <QSet>

namespace db {

// Holds the Firebird statement behind m_stmt; it is created once in the constructor and reused
// across changes of SQL.
struct Query::Prepared
{
    fb::Statement statement;
};

Query::Query(QObject* parent) : DataSet(parent), m_stmt(std::make_unique<Prepared>()) {}

Query::~Query()
{
    m_stmt->statement.reset();
}

void Query::setPositionalSql(const QString& sql)
{
    // Clearing through setSql closes the dataset, releases the statement and empties names and
    // values; the text is then used unparsed, so its placeholders must already be "?".
    // m_positional is set afterwards because setSql clears it.
    setSql(QString());
    m_sql = sql;
    m_parsedSql = sql;
    m_positional = true;
}

void Query::setSql(const QString& sql)
{
    close();
    m_positional = false;
    m_positionalValues.clear();
    m_sql = sql;
    m_stmt->statement.reset();
    m_prepared = false;
    // The names must be parsed before filtering: with old values for ID and NAME and new SQL using
    // only :ID, ID is kept and NAME dropped.
    parseParams();
    // Values already set for names the new statement also has are kept.
    std::vector<std::pair<QString, QVariant>> kept;
    for (auto& [name, value] : m_params)
        if (m_paramNames.contains(name))
            kept.emplace_back(name, value);
    m_params = std::move(kept);
}

void Query::parseParams()
{
    // Placeholders are ":name" outside quoted literals, quoted identifiers and comments.
    m_paramNames.clear();
    QString out;
    out.reserve(m_sql.size());
    const QString& s = m_sql;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // Quoted text is copied unchanged; a doubled quote is an escaped one and does not end it,
        // so 'it''s :x' yields no parameter. An unclosed quote runs to the end of the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < s.size()) {
                if (s[j] == c) {
                    if (j + 1 < s.size() && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += s.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            // A line comment is copied through its newline, or to the end when there is none.
            int j = s.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = s.size() - 1;
            out += s.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            int j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? s.size() - 1 : j + 1;
            out += s.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < s.size() &&
                   (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
            // Every occurrence is recorded, uppercased, with its own "?": "a = :Id or b = :id"
            // gives "a = ? or b = ?" and names ID, ID.
            int j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$')))
                ++j;
            m_paramNames << s.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            // Set to the last name character so the loop's increment lands just after it.
            i = j - 1;
        } else {
            out += c;
        }
    }
    m_parsedSql = out;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // A statement has few parameters: a short list searched in order costs less than hashing each name.
    for (auto& [known, old] : m_params) {
        // Matching ignores case; new names are stored uppercased so paramValues can compare them
        // with the parsed names directly.
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            old = value;
            return;
        }
    }
    m_params.emplace_back(name.toUpper(), value);
}

void Query::setParamValues(const std::vector<QVariant>& values)
{
    if (m_positional) {
        m_positionalValues = values;
        return;
    }
    // The count includes repeats: ":a, :b, :a" needs three values, and the repeated name keeps its
    // first value while the third is dropped.
    if (values.size() != static_cast<std::size_t>(m_paramNames.size()))
        raiseDataSetError(displayName(), QStringLiteral("The statement has %1 parameters, %2 values given")
                                             .arg(m_paramNames.size())
                                             .arg(values.size()));
    m_params.clear();
    QSet<QString> seen;
    for (qsizetype i = 0; i < m_paramNames.size(); ++i)
        if (!seen.contains(m_paramNames[i])) {
            seen.insert(m_paramNames[i]);
            m_params.emplace_back(m_paramNames[i], values[static_cast<std::size_t>(i)]);
        }
}

QVariant Query::param(const QString& name) const
{
    for (const auto& [known, value] : m_params)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void Query::prepare()
{
    if (m_prepared)
        return;
    if (m_sql.trimmed().isEmpty())
        raiseDataSetError(displayName(), QStringLiteral("Empty query"));
    if (!transaction())
        raiseDataSetError(displayName(), QStringLiteral("Transaction not assigned"));
    Database* db = database();
    if (!db || !db->connected())
        raiseDataSetError(displayName(), QStringLiteral("Database not open"));
    // The transaction is started before preparing because the statement is prepared within its
    // handle.
    transaction()->ensureStarted();
    m_stmt->statement.prepare(db->attachment(), transaction()->handle(), m_parsedSql);
    // The unique connection keeps a prepare after releaseStatement from connecting the signal a
    // second time.
    connect(db, &Database::aboutToClose, this, &Query::releaseStatement, Qt::UniqueConnection);
    m_prepared = true;
}

void Query::releaseStatement()
{
    // The dataset is closed before its statement goes, and m_prepared is cleared so the next open
    // or execSql prepares again.
    closeForTransactionEnd();
    m_stmt->statement.reset();
    m_prepared = false;
}

std::vector<QVariant> Query::paramValues() const
{
    if (m_positional)
        return m_positionalValues;
    // Values set in the order of the placeholders (each name once) are taken as they stand.
    bool inOrder = m_params.size() == static_cast<std::size_t>(m_paramNames.size());
    for (std::size_t i = 0; inOrder && i < m_params.size(); ++i)
        inOrder = m_params[i].first == m_paramNames[static_cast<qsizetype>(i)];
    std::vector<QVariant> values;
    if (inOrder) {
        values.reserve(m_params.size());
        for (const auto& [name, value] : m_params)
            values.push_back(value);
        return values;
    }
    values.reserve(m_paramNames.size());
    for (const QString& name : m_paramNames)
        values.push_back(param(name));
    return values;
}

void Query::openCursor()
{
    prepare();
    // A statement without a cursor runs at once, leaves the dataset without fields or cursor, and
    // takes its count from the execution.
    if (!m_stmt->statement.returnsCursor()) {
        // Opening a statement that is no select runs it.
        setFieldDefs({}, false);
        unsigned affected = 0;
        m_stmt->statement.execute(transaction()->handle(), paramValues(), &affected);
        m_rowsAffected = static_cast<int>(affected);
        m_countKnown = true;
        setCursor(nullptr);
        return;
    }
    setFieldDefs(m_stmt->statement.outputDefs(), false);
    setCursor(m_stmt->statement.openCursor(transaction()->handle(), paramValues()));
}

void Query::releaseCursor()
{
    DataSet::releaseCursor();
}

void Query::execSql()
{
    close();
    prepare();
    // prepare returns early when already prepared, so this start covers a prepared statement whose
    // transaction has since ended.
    transaction()->ensureStarted();
    if (m_stmt->statement.returnsCursor()) {
        // A select run for its effect: open and close its cursor.
        auto cursor = m_stmt->statement.openCursor(transaction()->handle(), paramValues());
        cursor.reset();
        m_countKnown = true;
        m_rowsAffected = 0;
    } else {
        // The count is asked of the database only when somebody wants it.
        m_stmt->statement.execute(transaction()->handle(), paramValues());
        m_countKnown = false;
    }
}

int Query::rowsAffected() const
{
    // The count is asked only while the statement is still prepared; otherwise the stored count is
    // returned.
    if (!m_countKnown && m_stmt->statement.prepared())
        return static_cast<int>(m_stmt->statement.affectedRecords());
    return m_rowsAffected;
}

} // namespace db
