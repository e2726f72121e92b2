/*
 * Builds and runs the SQL behind a Table: a select of RDB$DB_KEY plus every column, optionally
 * ordered, narrowed by the master-detail link and the one-field filter, with rows written back and
 * deleted by that key. Each statement shape is prepared on first use into TableStatements and kept
 * until setMasterSource, setFilter or releaseStatements resets them all. whereClause and
 * linkValues must stay in step: both put the detail-field conditions first and the filter last, so
 * placeholders and parameter values line up by position. Locating by the order column, jumping to
 * the last row and reading rows before the buffer each run their own statement instead of scanning
 * the forward cursor.
 */
#include "Table.h"

#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "FbInternal.h"
#include "Transaction.h"

namespace db {

namespace {
QString quoted(const QString& name)
{
    // Doubles each embedded double quote and wraps the whole name, so MY"T becomes "MY""T" and is
    // read as one identifier whatever its characters.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
} // namespace

// One statement per query shape; prepareIfNeeded prepares each on first use and later calls reuse
// it with its first text until reset().
struct TableStatements
{
    fb::Statement forward;    // from the start
    fb::Statement fromValue;  // order column >= value
    fb::Statement probe;      // first row with order column = value
    fb::Statement before;     // rows with order column < value, descending
    fb::Statement lastRow;    // the last row by the order column
    fb::Statement insert;
    fb::Statement remove;
    void reset()
    {
        forward.reset();
        fromValue.reset();
        probe.reset();
        before.reset();
        lastRow.reset();
        insert.reset();
        remove.reset();
    }
};

Table::Table(QObject* parent) : DataSet(parent), m_stmts(std::make_unique<TableStatements>()) {}

Table::~Table()
{
    m_stmts->reset();
}

void Table::setMasterSource(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    // Cuts every connection from the previous master to this table, so its signals no longer reach
    // masterChanged.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    // The two lists pair by position; empty pieces are skipped, so "A;;B" gives the two fields A
    // and B.
    m_masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_detailFields = detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (m_master) {
        connect(m_master, &DataSource::dataChanged, this, &Table::masterChanged);
        connect(m_master, &DataSource::activeChanged, this, &Table::masterChanged);
        // The master's checkBrowseMode is passed on only while this table is open.
        connect(m_master, &DataSource::checkBrowseMode, this, [this] {
            if (active())
                checkBrowseMode();
        });
    }
    // The WHERE text depends on the link fields, so every cached statement must be prepared again
    // on next use.
    m_stmts->reset();
}

void Table::setFilter(const QString& filter)
{
    m_filterText = filter;
    m_filterField.clear();
    m_filterValue.clear();
    // eq > 0 demands a non-empty field part: with no '=' or with "=x" the field stays empty and
    // whereClause adds no filter condition. Example: NAME = 'O''Brien' gives field NAME and value
    // O'Brien.
    int eq = filter.indexOf(QLatin1Char('='));
    if (eq > 0) {
        m_filterField = filter.left(eq).trimmed().toUpper();
        QString v = filter.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        m_filterValue = v;
    }
    // The filter condition is part of the WHERE text, so the cached statements are dropped.
    m_stmts->reset();
}

Field* Table::declareField(const QString& column, FieldKind kind, int size, bool required)
{
    FieldDef def;
    def.name = column.toUpper();
    def.kind = kind;
    def.size = size;
    def.required = required;
    // The index is the field's position among the declared fields, counted before it is added.
    auto* f = new Field(this, def, static_cast<int>(m_declared.size()));
    f->setObjectName(objectName() + def.name);
    m_declared.push_back(f);
    return f;
}

// ---------------------------------------------------------------- statements

QString Table::baseSelect() const
{
    // RDB$DB_KEY is selected first; writeRow and deleteRow find the row again by it.
    return QStringLiteral("SELECT T.RDB$DB_KEY, T.* FROM %1 T").arg(quoted(m_tableName));
}

// Conditions go in the order detail fields, filter, extra; linkValues yields values in the same
// order and callers append the value for extra's placeholder. Example: detail ID_ORDER with filter
// KIND on gives WHERE T."ID_ORDER" = ? AND T."KIND" = ?.
QString Table::whereClause(const QString& extra) const
{
    QStringList conds;
    for (const QString& f : m_detailFields)
        conds << QStringLiteral("T.%1 = ?").arg(quoted(f.toUpper()));
    if (m_filtered && !m_filterField.isEmpty())
        conds << QStringLiteral("T.%1 = ?").arg(quoted(m_filterField));
    if (!extra.isEmpty())
        conds << extra;
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

std::vector<QVariant> Table::linkValues() const
{
    std::vector<QVariant> values;
    // A missing or inactive master, or a master field not found, leaves an invalid QVariant in
    // that slot, which openLinkedCursor reads as no rows.
    DataSet* master = m_master ? m_master->dataSet() : nullptr;
    for (const QString& f : m_masterFields) {
        QVariant v;
        if (master && master->active()) {
            if (Field* mf = master->findField(f))
                v = mf->value();
        }
        values.push_back(v);
    }
    // This test must match the one in whereClause, or the filter value lands on the wrong
    // placeholder.
    if (m_filtered && !m_filterField.isEmpty())
        values.emplace_back(m_filterValue);
    return values;
}

void Table::prepareIfNeeded(fb::Statement& stmt, const QString& sql)
{
    // An already prepared statement is reused as it is; the sql argument is then ignored.
    if (stmt.prepared())
        return;
    Database* db = database();
    stmt.prepare(db->attachment(), transaction()->handle(), sql);
    // UniqueConnection keeps a single connection however many statements are prepared.
    connect(db, &Database::aboutToClose, this, &Table::releaseStatements, Qt::UniqueConnection);
}

void Table::releaseStatements()
{
    // Datasets are closed before the statements they read from are released.
    closeForTransactionEnd();
    m_stmts->reset();
}

void Table::openCursor()
{
    if (m_tableName.isEmpty())
        raiseDataSetError(displayName(), QStringLiteral("Table name not assigned"));
    QString order = m_orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY T.%1").arg(quoted(m_orderBy));
    // A filtered table of its own is read in the order of its filter column, so that an index on that column
    // streams the matching rows instead of collecting them all before the first one is shown.
    if (order.isEmpty() && m_filtered && !m_filterField.isEmpty() && m_masterFields.isEmpty())
        order = QStringLiteral(" ORDER BY T.%1").arg(quoted(m_filterField));
    prepareIfNeeded(m_stmts->forward, baseSelect() + whereClause(QString()) + order);
    // m_columns follows the order of m_fields, and writeRow relies on that order matching
    // row.values.
    setFieldDefs(m_stmts->forward.outputDefs(), true);
    m_columns.clear();
    for (Field* f : m_fields)
        m_columns.push_back(f->fieldName());
    // Each detail field must be a column of the table.
    for (const QString& d : m_detailFields)
        if (!findField(d))
            raiseDataSetError(displayName(), QStringLiteral("Field '%1' not found").arg(d));
    openLinkedCursor();
}

void Table::releaseCursor()
{
    DataSet::releaseCursor();
}

void Table::masterChanged()
{
    // m_opening stops a nested call while the cursor is being reopened.
    if (!active() || m_opening)
        return;
    m_opening = true;
    try {
        checkBrowseMode();
        releaseCursor();
        resetBuffer({}, false, true);
        openLinkedCursor();
        m_opening = false;
    } catch (...) {
        // Cleared on failure too, so later master changes still reopen the table.
        m_opening = false;
        throw;
    }
    // Called after the guard is cleared, so a change raised by moving to the first row is handled
    // normally.
    first();
}

void Table::openLinkedCursor()
{
    std::vector<QVariant> values = linkValues();
    // A NULL link value matches no row: no need to ask the database (a closing master lands here too).
    for (size_t i = 0; i < static_cast<size_t>(m_masterFields.size()); ++i)
        if (!values[i].isValid() || values[i].isNull())
            return;
    setCursor(m_stmts->forward.openCursor(transaction()->handle(), values));
}

void Table::refresh()
{
    if (!active())
        return;
    checkBrowseMode();
    // Remembers the current row's order value so the same row can be found again after the
    // re-read.
    QVariant orderValue;
    if (!m_orderBy.isEmpty() && findField(m_orderBy))
        orderValue = fieldByName(m_orderBy)->value();
    releaseCursor();
    resetBuffer({}, false, true);
    openLinkedCursor();
    // Loads the first row before locate or first() moves.
    fetchMore(1);
    // A null or no longer present value falls back to the first row.
    if (orderValue.isValid() && !orderValue.isNull() && locate(m_orderBy, orderValue))
        return;
    first();
}

// ---------------------------------------------------------------- locating by the order column

bool Table::locate(const QString& fieldName, const QVariant& value)
{
    return DataSet::locate(fieldName, value);
}

bool Table::jumpTo(const QString& fieldName, const QVariant& value, bool& found)
{
    // Returns false when it cannot jump for this field; otherwise true, with found telling whether
    // the row exists.
    if (m_orderBy.isEmpty() || fieldName.compare(m_orderBy, Qt::CaseInsensitive) != 0)
        return false;
    Field* f = fieldByName(fieldName);
    // Text is converted through the field, and both sides are compared as the field's text, so the
    // string "7" matches a stored 7.
    QVariant wanted = value.typeId() == QMetaType::QString ? f->fromText(value.toString()) : value;
    QString wantedText = f->toText(wanted);
    int col = f->index();
    // Already buffered: just move there.
    for (int i = 0; i < bufferedCount(); ++i) {
        if (f->toText(bufferedValue(i, col)) == wantedText) {
            setCurrentIndexQuiet(i);
            found = true;
            return true;
        }
    }
    // A null never equals anything in SQL, so the database is not asked.
    if (wanted.isNull()) {
        found = false;
        return true;
    }
    QString order = QStringLiteral(" ORDER BY T.%1").arg(quoted(m_orderBy));
    QString cond = QStringLiteral("T.%1 = ?").arg(quoted(m_orderBy));
    // FIRST 1 of just the key tests that the row exists before the buffer is dropped.
    prepareIfNeeded(m_stmts->probe, QStringLiteral("SELECT FIRST 1 T.RDB$DB_KEY FROM %1 T").arg(quoted(m_tableName)) +
                                        whereClause(cond));
    std::vector<QVariant> params = linkValues();
    // The wanted value comes last, matching the extra condition that whereClause appends after the
    // link and filter conditions.
    params.push_back(wanted);
    {
        // The probe cursor is closed at the end of this block, before the forward cursor is
        // replaced.
        std::unique_ptr<Cursor> probe = m_stmts->probe.openCursor(transaction()->handle(), params);
        fb::Status st;
        found = fb::guarded(
            [&] { return probe->resultSet->fetchNext(&st, probe->buffer.data()) == fb::IStatus::RESULT_OK; });
    }
    // When no row matches, the buffer and current row are left as they were.
    if (!found)
        return true;
    // The same parameters serve the >= condition, so the new buffer starts at the found row and
    // index 0 is that row; rows before it come through fetchBefore.
    prepareIfNeeded(m_stmts->fromValue,
                    baseSelect() + whereClause(QStringLiteral("T.%1 >= ?").arg(quoted(m_orderBy))) + order);
    releaseCursor();
    resetBuffer({}, true, true);
    setCursor(m_stmts->fromValue.openCursor(transaction()->handle(), params));
    fetchMore(1);
    setCurrentIndexQuiet(0);
    return true;
}

bool Table::jumpToLast()
{
    if (m_orderBy.isEmpty())
        return false;
    // FIRST 1 in descending order gives the last row by the order column, and the buffer holds
    // just that row.
    prepareIfNeeded(m_stmts->lastRow, QStringLiteral("SELECT FIRST 1 T.RDB$DB_KEY, T.* FROM %1 T").arg(quoted(m_tableName)) +
                                          whereClause(QString()) +
                                          QStringLiteral(" ORDER BY T.%1 DESC").arg(quoted(m_orderBy)));
    std::vector<Row> rows;
    {
        releaseCursor();
        setCursor(m_stmts->lastRow.openCursor(transaction()->handle(), linkValues()));
        Row row;
        if (fetchRow(row))
            rows.push_back(std::move(row));
        // The lastRow cursor is released so no later fetch continues from it.
        releaseCursor();
    }
    bool any = !rows.empty();
    resetBuffer(std::move(rows), any, true);
    return true;
}

std::vector<Row> Table::fetchBefore(int count)
{
    // Without an order column or a buffered row there is no value to read backward from.
    if (m_orderBy.isEmpty() || bufferedCount() == 0)
        return {};
    Field* f = fieldByName(m_orderBy);
    QVariant firstValue = bufferedValue(0, f->index());
    // A null cannot be compared with <, so no rows are read.
    if (firstValue.isNull())
        return {};
    // FIRST count in descending order gives the count rows just before the buffer: with the buffer
    // starting at 50 and count 3, rows 49, 48, 47, reversed below to 47, 48, 49.
    prepareIfNeeded(m_stmts->before,
                    QStringLiteral("SELECT FIRST %1 T.RDB$DB_KEY, T.* FROM %2 T").arg(count).arg(quoted(m_tableName)) +
                        whereClause(QStringLiteral("T.%1 < ?").arg(quoted(m_orderBy))) +
                        QStringLiteral(" ORDER BY T.%1 DESC").arg(quoted(m_orderBy)));
    std::vector<QVariant> params = linkValues();
    params.push_back(firstValue);
    // The forward cursor keeps its place; the rows before are read with a cursor of their own.
    std::unique_ptr<Cursor> saved = takeCursor();
    // Taken before the new cursor is set, and restored on both the normal and the failing path.
    bool savedAtEnd = cursorAtEnd();
    std::vector<Row> rows;
    try {
        setCursor(m_stmts->before.openCursor(transaction()->handle(), params));
        Row row;
        while (fetchRow(row))
            rows.push_back(row);
    } catch (...) {
        restoreCursor(std::move(saved), savedAtEnd);
        throw;
    }
    restoreCursor(std::move(saved), savedAtEnd);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// ---------------------------------------------------------------- writing

void Table::initNewRow(Row& row)
{
    // Link value i belongs to detail field i; the filter value at the end is not written into the
    // row.
    std::vector<QVariant> values = linkValues();
    for (int i = 0; i < m_detailFields.size(); ++i) {
        if (Field* f = findField(m_detailFields[i]))
            row.values[f->index()] = values[i];
    }
}

void Table::writeRow(Row& row, bool inserting, const std::vector<bool>& changed)
{
    Database* db = database();
    if (inserting) {
        QStringList cols, marks;
        // The insert names every column of m_columns, and its values are taken from row.values by
        // the same position.
        for (const QString& c : m_columns) {
            cols << quoted(c);
            marks << QStringLiteral("?");
        }
        prepareIfNeeded(m_stmts->insert, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING RDB$DB_KEY")
                                             .arg(quoted(m_tableName), cols.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", "))));
        std::vector<QVariant> values(row.values.begin(), row.values.end());
        for (QVariant& v : values)
            if (v.typeId() == qMetaTypeId<BlobId>())
                v = QVariant(); // a blob id never travels into a new row
        std::vector<QVariant> out = m_stmts->insert.execute(transaction()->handle(), values);
        // RETURNING hands back the new row's key, so later updates and deletes can find it.
        row.dbKey = out.empty() ? QByteArray() : out.front().toByteArray();
        return;
    }
    QStringList sets;
    std::vector<QVariant> values;
    // Only changed columns are set; index i names m_columns[i] and row.values[i].
    for (size_t i = 0; i < changed.size(); ++i) {
        if (!changed[i])
            continue;
        sets << quoted(m_columns[i]) + QStringLiteral(" = ?");
        values.push_back(row.values[i]);
    }
    // With nothing changed no statement runs.
    if (sets.isEmpty())
        return;
    values.emplace_back(row.dbKey);
    // The SET list depends on which columns changed, so this statement is prepared anew each time
    // instead of cached.
    fb::Statement update;
    update.prepare(db->attachment(), transaction()->handle(),
                   QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?")
                       .arg(quoted(m_tableName), sets.join(QStringLiteral(", "))));
    update.execute(transaction()->handle(), values);
}

void Table::deleteRow(const Row& row)
{
    prepareIfNeeded(m_stmts->remove, QStringLiteral("DELETE FROM %1 WHERE RDB$DB_KEY = ?").arg(quoted(m_tableName)));
    // Deletes exactly the one row whose key was read or returned on insert.
    m_stmts->remove.execute(transaction()->handle(), {QVariant(row.dbKey)});
}

} // namespace db
