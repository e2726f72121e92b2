/*
 * Keeps a buffer of rows read on demand through a forward cursor that a subclass opens in
 * openCursor(), and moves a current index over that buffer. An edit or insert works on a copy of
 * the current row (m_editRow) with one changed flag per field; post() hands the copy to the
 * subclass's writeRow() and then stores it back into the buffer. Each move, open, close and state
 * change is reported to the attached data sources. The dataset needs a transaction with a
 * connected database before open(), and it leaves edit or insert state through checkBrowseMode()
 * before any navigation.
 */
#include "DataSet.h"

#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "FbInternal.h"
#include "Transaction.h"

#include <algorithm>

namespace db {

DataSet::DataSet(QObject* parent) : QObject(parent) {}

// The cursor goes first, then the transaction link. Each data source's back pointer is nulled so
// that none of them reaches this object once it is gone.
DataSet::~DataSet()
{
    m_cursor.reset();
    if (m_transaction)
        m_transaction->detach(this);
    for (DataSource* s : m_sources)
        s->m_dataSet = nullptr;
}

// An active dataset is closed before the switch. Moving the attachment from the old transaction to
// the new one decides which transaction calls closeForTransactionEnd() on this dataset.
void DataSet::setTransaction(Transaction* transaction)
{
    if (m_transaction == transaction)
        return;
    if (active())
        close();
    if (m_transaction)
        m_transaction->detach(this);
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->attach(this);
}

Database* DataSet::database() const
{
    return m_transaction ? m_transaction->defaultDatabase() : nullptr;
}

void DataSet::requireActive() const
{
    if (!active())
        raiseDataSetError(displayName(), QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::requireEditing() const
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        raiseDataSetError(displayName(), QStringLiteral("Dataset not in edit or insert mode"));
}

// ---------------------------------------------------------------- open and close

void DataSet::open()
{
    // Order matters: the checks come first, then the transaction is started, beforeOpen runs, the
    // buffer is emptied and the subclass opens the cursor and sets the fields. Only after that is
    // the first row read, so a dataset with rows opens on index 0 with bof true and eof false.
    if (active())
        return;
    if (!m_transaction)
        raiseDataSetError(displayName(), QStringLiteral("Transaction not assigned"));
    Database* db = database();
    if (!db || !db->connected())
        raiseDataSetError(displayName(), QStringLiteral("Database not open"));
    m_transaction->ensureStarted();
    if (beforeOpen)
        beforeOpen(*this);
    clearBuffer();
    openCursor();
    m_state = DataSetState::Browse;
    if (fetchOne())
        m_current = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit opened();
    // The loop runs over a copy because a slot may add or remove data sources, which would
    // invalidate iteration over m_sources itself.
    for (DataSource* s : std::vector<DataSource*>(m_sources)) {
        emit s->activeChanged();
        emit s->stateChanged();
    }
    notifyDataChanged();
}

void DataSet::close()
{
    if (!active())
        return;
    closeForTransactionEnd();
}

// An inactive dataset only drops any cursor it still holds. An active one also lets the subclass
// release its statements and empties the buffer, which discards a pending edit or insert without
// writing it.
void DataSet::closeForTransactionEnd()
{
    if (!active()) {
        m_cursor.reset();
        return;
    }
    releaseCursor();
    clearBuffer();
    m_state = DataSetState::Inactive;
    m_eof = m_bof = true;
    emit closed();
    for (DataSource* s : std::vector<DataSource*>(m_sources)) {
        emit s->activeChanged();
        emit s->stateChanged();
    }
    notifyDataChanged();
}

void DataSet::releaseCursor()
{
    m_cursor.reset();
}

// With m_cursorAtEnd true, fetchRow() reads nothing until setCursor() or restoreCursor() supplies
// a cursor.
void DataSet::clearBuffer()
{
    m_rows.clear();
    m_current = -1;
    m_moreBefore = false;
    m_cursorAtEnd = true;
    m_editRow = Row();
    m_changed.clear();
    m_modified = false;
    m_insertIndex = -1;
    m_fetched = 0;
}

void DataSet::setCursor(std::unique_ptr<Cursor> cursor)
{
    // A null cursor counts as already at its end.
    m_cursor = std::move(cursor);
    m_cursorAtEnd = (m_cursor == nullptr);
}

std::unique_ptr<Cursor> DataSet::takeCursor()
{
    return std::move(m_cursor);
}

// Pairs with takeCursor(): a subclass can lift the cursor out and put it back later together with
// its end flag.
void DataSet::restoreCursor(std::unique_ptr<Cursor> cursor, bool atEnd)
{
    m_cursor = std::move(cursor);
    m_cursorAtEnd = atEnd;
}

// With firstColumnIsDbKey, defs[0] is the row key and becomes no field, so defs[i] maps to field
// index i-1. For example, 4 defs with a key give fields 0..2.
void DataSet::setFieldDefs(const std::vector<FieldDef>& defs, bool firstColumnIsDbKey)
{
    m_dbKeyColumn = firstColumnIsDbKey;
    size_t first = firstColumnIsDbKey ? 1 : 0;
    // Opened again on the same statement: the fields stand as they are.
    if (m_fields.size() + first == defs.size()) {
        bool same = true;
        for (size_t i = first; same && i < defs.size(); ++i) {
            const FieldDef& had = m_fields[i - first]->def();
            const FieldDef& def = defs[i];
            same = m_fields[i - first]->index() == static_cast<int>(i - first) && had.name == def.name &&
                   had.kind == def.kind && had.size == def.size && had.scale == def.scale &&
                   had.textBlob == def.textBlob;
        }
        if (same)
            return;
    }
    // A query set to many statements in turn (a shared lookup query) meets the same column names again and
    // again: a field object is kept for each name met and rebound, so that the objects do not pile up
    // while no event loop runs to delete them.
    std::vector<Field*> fields;
    // Each current field that gets matched is taken out of this list, so what remains at the end
    // had no column in the new statement.
    std::vector<Field*> unused(m_fields);
    auto take = [](std::vector<Field*>& from, const QString& name) -> Field* {
        auto it = std::find_if(from.begin(), from.end(), [&](Field* candidate) {
            return candidate->fieldName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == from.end())
            return nullptr;
        Field* f = *it;
        from.erase(it);
        return f;
    };
    // Lookup order for each column, by name and ignoring case: a declared field, then a current
    // field, then a spare field. Only when all three fail is a new Field created.
    for (size_t i = first; i < defs.size(); ++i) {
        const FieldDef& def = defs[i];
        int index = static_cast<int>(i - first);
        Field* f = nullptr;
        auto declared = std::find_if(m_declared.begin(), m_declared.end(), [&](Field* candidate) {
            return candidate->fieldName().compare(def.name, Qt::CaseInsensitive) == 0;
        });
        if (declared != m_declared.end()) {
            f = *declared;
            // A declared field is also removed from unused so that it is never parked among the
            // spares.
            unused.erase(std::remove(unused.begin(), unused.end(), f), unused.end());
        } else if (!(f = take(unused, def.name))) {
            f = take(m_spareFields, def.name);
        }
        if (f)
            f->rebind(def, index);
        else
            f = new Field(this, def, index);
        fields.push_back(f);
    }
    // Every declared field must match a column of the statement. Otherwise opening fails with
    // "Field 'X' not found".
    for (Field* declared : m_declared) {
        if (std::find(fields.begin(), fields.end(), declared) == fields.end())
            raiseDataSetError(displayName(), QStringLiteral("Field '%1' not found").arg(declared->fieldName()));
    }
    for (Field* f : unused) {
        if (std::find(m_declared.begin(), m_declared.end(), f) != m_declared.end())
            continue;
        // A field whose column the statement no longer has reads as NULL until a statement has it again.
        f->rebind(f->def(), -1);
        // At most kMaxSpareFields (256) are kept. Any further field is deleted later through the
        // event loop.
        if (m_spareFields.size() < kMaxSpareFields)
            m_spareFields.push_back(f);
        else
            f->deleteLater();
    }
    m_fields = std::move(fields);
}

// ---------------------------------------------------------------- fetching

bool DataSet::fetchRow(Row& row)
{
    // Any fetch result other than RESULT_OK ends the cursor and releases it, so later calls return
    // false without reaching the database.
    if (!m_cursor || m_cursorAtEnd)
        return false;
    Cursor& c = *m_cursor;
    fb::Status st;
    bool got = fb::guarded([&] { return c.resultSet->fetchNext(&st, c.buffer.data()) == fb::IStatus::RESULT_OK; });
    if (!got) {
        m_cursorAtEnd = true;
        m_cursor.reset();
        return false;
    }
    // n counts the fields plus the key column. With a key and 3 fields, n is 4: column 0 goes to
    // dbKey and columns 1..3 go to values 0..2.
    unsigned n = static_cast<unsigned>(m_fields.size()) + (m_dbKeyColumn ? 1 : 0);
    row.values.resize(m_fields.size());
    unsigned i = 0;
    const std::vector<fb::ColumnLayout>& columns = *c.columns;
    if (m_dbKeyColumn) {
        row.dbKey = fb::decode(columns[0], c.buffer.data()).toByteArray();
        i = 1;
    }
    for (; i < n; ++i)
        row.values[i - (m_dbKeyColumn ? 1 : 0)] = fb::decode(columns[i], c.buffer.data());
    return true;
}

bool DataSet::fetchOne()
{
    // On a unidirectional dataset the buffer holds only the newest row. m_fetched still counts
    // every row read since clearBuffer(), and first() relies on that count.
    Row row;
    if (!fetchRow(row))
        return false;
    if (unidirectional && !m_rows.empty()) {
        m_rows.clear();
        m_current = -1;
    }
    m_rows.push_back(std::move(row));
    ++m_fetched;
    return true;
}

bool DataSet::canFetchMore() const
{
    return active() && !m_cursorAtEnd;
}

void DataSet::fetchMore(int count)
{
    // Refused on a unidirectional dataset, because each fetch there would drop the previous row.
    // Otherwise it stops early when the cursor ends.
    if (unidirectional)
        return;
    for (int i = 0; i < count && fetchOne(); ++i) {
    }
}

// When cursorAtEnd is false, the existing cursor and its end flag are left as they are, and the
// rows given are taken to come just before that cursor's next row.
void DataSet::resetBuffer(std::vector<Row> rows, bool moreBefore, bool cursorAtEnd)
{
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_current = m_rows.empty() ? -1 : 0;
    m_moreBefore = moreBefore;
    if (cursorAtEnd) {
        m_cursorAtEnd = true;
        m_cursor.reset();
    }
}

QByteArray DataSet::loadBlob(const BlobId& id) const
{
    Database* db = database();
    // A blob id can only be read while the dataset's transaction is running on a connected
    // database.
    if (!db || !db->connected() || !m_transaction || !m_transaction->inTransaction())
        raiseDataSetError(displayName(), QStringLiteral("Cannot read a blob outside its transaction"));
    return fb::readBlob(db->attachment(), m_transaction->handle(), id);
}

// ---------------------------------------------------------------- navigation

bool DataSet::isEmpty() const
{
    // A dataset in insert state is never empty, because its new row is already in the buffer.
    if (!active())
        return true;
    if (m_state == DataSetState::Insert)
        return false;
    // This may read one row from the cursor, so the const method can grow the buffer.
    if (m_rows.empty() && !m_cursorAtEnd)
        const_cast<DataSet*>(this)->fetchOne();
    // Rows known to lie before the buffer also make the dataset non-empty.
    return m_rows.empty() && !m_moreBefore;
}

void DataSet::doScroll()
{
    notifyDataChanged();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    // Rows before the buffer, or a one-way cursor already past its first row: read anew from the start.
    if (m_moreBefore || (unidirectional && m_fetched > 1)) {
        releaseCursor();
        clearBuffer();
        openCursor();
        if (fetchOne())
            m_current = 0;
    } else {
        if (m_rows.empty())
            fetchOne();
        m_current = m_rows.empty() ? -1 : 0;
    }
    m_bof = true;
    m_eof = m_rows.empty();
    doScroll();
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    // If the next row is already buffered it becomes current. Otherwise one more row is fetched.
    // At the end, only eof is set: the current row stays and no scroll is reported.
    if (m_current + 1 < static_cast<int>(m_rows.size())) {
        ++m_current;
        m_bof = false;
        m_eof = false;
    } else if (fetchOne()) {
        m_current = static_cast<int>(m_rows.size()) - 1;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
        if (!m_rows.empty())
            m_bof = false;
        return;
    }
    doScroll();
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (unidirectional)
        raiseDataSetError(displayName(), QStringLiteral("Operation not allowed on a unidirectional dataset"));
    // At buffer index 0 with rows before the buffer, up to 64 earlier rows are fetched and
    // prepended. For example, with 64 added, m_current goes from 0 to 63, which is the row just
    // before the old first row.
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        m_bof = false;
    } else if (m_moreBefore) {
        std::vector<Row> before = fetchBefore(64);
        // Nothing was fetched, so the flag is cleared and the buffer's first row is the true first
        // row.
        if (before.empty()) {
            m_moreBefore = false;
            m_bof = true;
            return;
        }
        int added = static_cast<int>(before.size());
        m_rows.insert(m_rows.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
        m_current += added - 1;
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
        return;
    }
    doScroll();
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    // Without a subclass jump, every remaining row is read. On a unidirectional dataset this
    // leaves only the last row, at index 0.
    if (!jumpToLast()) {
        while (fetchOne()) {
        }
        m_current = static_cast<int>(m_rows.size()) - 1;
    }
    m_eof = true;
    m_bof = m_rows.empty();
    doScroll();
}

bool DataSet::locate(const QString& fieldName, const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    // The lookup runs before jumpTo() so that a missing field throws even when the subclass could
    // search on the server.
    Field* f = fieldByName(fieldName);
    bool found = false;
    if (jumpTo(fieldName, value, found)) {
        if (found) {
            m_eof = m_bof = false;
            doScroll();
        }
        return found;
    }
    // A string value is parsed by the field and formatted again, so both sides are compared in the
    // field's own text form. For example, a typed value and its equivalent text both match the
    // same row.
    QString wanted = f->toText(value.typeId() == QMetaType::QString ? f->fromText(value.toString()) : value);
    int col = f->index();
    for (size_t i = 0;; ++i) {
        if (i >= m_rows.size()) {
            if (!fetchOne())
                break;
            // On a unidirectional dataset each fetch replaces the buffer, so the scan restarts at
            // index 0 to test the one new row.
            if (unidirectional)
                i = 0;
        }
        if (f->toText(m_rows[i].values[col]) == wanted) {
            m_current = static_cast<int>(i);
            m_eof = m_bof = false;
            doScroll();
            return true;
        }
    }
    return false;
}

bool DataSet::locateRowKey(const QByteArray& key)
{
    requireActive();
    // An empty key never matches. Query rows and rows not written yet have empty keys.
    if (key.isEmpty())
        return false;
    for (size_t i = 0;; ++i) {
        if (i >= m_rows.size()) {
            if (!fetchOne())
                return false;
            if (unidirectional)
                i = 0;
        }
        if (m_rows[i].dbKey == key) {
            moveToIndex(static_cast<int>(i));
            return true;
        }
    }
}

void DataSet::moveToIndex(int index)
{
    requireActive();
    // Returning before checkBrowseMode() keeps a pending edit of the current row open when that
    // row is chosen again.
    if (index == m_current)
        return;
    checkBrowseMode();
    // Rows are fetched until the index is buffered. For example, index 300 with 256 rows buffered
    // fetches up to 45 rows, and an index still out of range leaves the current row as it is.
    while (index >= static_cast<int>(m_rows.size()) && fetchOne()) {
    }
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    m_current = index;
    m_eof = m_bof = false;
    doScroll();
}

QVariant DataSet::bufferedValue(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= fieldCount())
        return {};
    // While editing or inserting, the current row is shown from the edit copy, not from the
    // buffer.
    if ((m_state == DataSetState::Edit || m_state == DataSetState::Insert) && row == m_current)
        return m_editRow.values[column];
    // The buffered row serves as a cache that a const reader fills, hence the const_cast.
    QVariant& v = const_cast<Row&>(m_rows[row]).values[column];
    // A text blob is shown like any text: read it when first shown and keep it with the row.
    if (m_fields[column]->def().textBlob && v.typeId() == qMetaTypeId<BlobId>())
        v = QVariant(loadBlob(v.value<BlobId>()));
    return v;
}

QByteArray DataSet::currentRowKey() const
{
    // In insert state this key stays empty until writeRow() sets it during post().
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_editRow.dbKey;
    if (m_current < 0 || m_current >= static_cast<int>(m_rows.size()))
        return {};
    return m_rows[m_current].dbKey;
}

// ---------------------------------------------------------------- fields

Field* DataSet::findField(const QString& name) const
{
    for (Field* f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // Declared fields are found by name only while the dataset is closed. Once it is open,
    // m_fields holds every field in use.
    if (!active())
        for (Field* f : m_declared)
            if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return f;
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        raiseDataSetError(displayName(), QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (Field* f : m_fields)
        names << f->fieldName();
    return names;
}

QVariant DataSet::currentValue(int column) const
{
    if (!active() || column < 0 || column >= fieldCount())
        return {};
    bool editing = m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    if (!editing && (m_current < 0 || m_current >= static_cast<int>(m_rows.size())))
        return {};
    QVariant& v = editing ? const_cast<Row&>(m_editRow).values[column]
                          : const_cast<Row&>(m_rows[m_current]).values[column];
    // Any blob, text or not, is read on first request and its bytes replace the id.
    if (v.typeId() == qMetaTypeId<BlobId>()) {
        // Blobs are read when first asked for, then kept with the row.
        QByteArray bytes = loadBlob(v.value<BlobId>());
        v = QVariant(bytes);
        // While editing, the bytes are also stored in the buffered row if it still holds the id,
        // so a cancel does not cause the blob to be read again.
        if (editing && m_current >= 0 && m_current < static_cast<int>(m_rows.size()) &&
            m_rows[m_current].values[column].typeId() == qMetaTypeId<BlobId>())
            const_cast<Row&>(m_rows[m_current]).values[column] = v;
    }
    return v;
}

void DataSet::setCurrentValue(int column, const QVariant& value)
{
    requireActive();
    requireEditing();
    if (column < 0 || column >= fieldCount())
        return;
    m_editRow.values[column] = value;
    // A field set to what its row holds stays unchanged: a post writes only what differs, so that a value is
    // never written back in another form than the bytes it was read from.
    const bool asRead = m_state == DataSetState::Edit && m_current >= 0 &&
                        m_current < static_cast<int>(m_rows.size()) && m_rows[m_current].values[column] == value;
    m_changed[column] = !asRead;
    // m_modified is set even for a value equal to the stored one, so checkBrowseMode() posts
    // rather than cancels.
    m_modified = true;
    notifyFieldChanged(m_fields[column]);
}

// ---------------------------------------------------------------- editing

void DataSet::edit()
{
    requireActive();
    if (readOnly())
        raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // An empty dataset cannot be edited, so it starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    if (m_current < 0)
        m_current = 0;
    // The edit works on a copy of the row. The buffered row stays as read until post().
    m_editRow = m_rows[m_current];
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    m_state = DataSetState::Edit;
    notifyStateChanged();
}

void DataSet::insert()
{
    requireActive();
    if (readOnly())
        raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
    // beforeInsert runs before checkBrowseMode(), so it sees any pending edit still open.
    if (beforeInsert)
        beforeInsert(*this);
    checkBrowseMode();
    startInsert(m_current < 0 ? 0 : m_current);
    if (afterInsert)
        afterInsert(*this);
}

void DataSet::append()
{
    requireActive();
    if (readOnly())
        raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
    if (beforeInsert)
        beforeInsert(*this);
    checkBrowseMode();
    // Every remaining row is read first so that the new row lands after the true last row.
    while (fetchOne()) {
    }
    startInsert(static_cast<int>(m_rows.size()));
    if (afterInsert)
        afterInsert(*this);
}

void DataSet::startInsert(int index)
{
    Row row;
    row.values.assign(m_fields.size(), QVariant());
    m_changed.assign(m_fields.size(), false);
    // Values the subclass fills here are not flagged in m_changed.
    initNewRow(row);
    m_insertIndex = index;
    // The new row enters the buffer right away so that grids show it. m_insertIndex remembers
    // where it is, so cancel() can take it out.
    m_rows.insert(m_rows.begin() + m_insertIndex, row);
    m_current = m_insertIndex;
    m_editRow = std::move(row);
    m_modified = false;
    m_state = DataSetState::Insert;
    m_eof = m_bof = false;
    notifyStateChanged();
    notifyDataChanged();
}

void DataSet::updateRecord()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Data sources pass this on to their controls, which write pending edits into the fields
    // through setCurrentValue().
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->updateRecord();
}

void DataSet::post()
{
    requireActive();
    requireEditing();
    updateRecord();
    // Checked again because a control's handler may have ended the edit while updateRecord() ran.
    requireEditing();
    if (beforePost)
        beforePost(*this);
    for (Field* f : m_fields) {
        if (f->required() && f->isNull())
            raiseDataSetError(QString(), QStringLiteral("Field '%1' must have a value").arg(f->fieldName()));
    }
    bool inserting = m_state == DataSetState::Insert;
    // If writeRow() throws, the state, edit copy and flags stay as they were, so the user can
    // correct the row and post again.
    writeRow(m_editRow, inserting, m_changed);
    // The edit copy, possibly given its DB key by writeRow(), replaces the buffered row.
    m_rows[m_current] = m_editRow;
    m_editRow = Row();
    m_changed.clear();
    m_modified = false;
    m_insertIndex = -1;
    m_state = DataSetState::Browse;
    notifyStateChanged();
    notifyDataChanged();
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Dropping an inserted row takes a row out of the buffer, so the delete events fire around it.
    const bool dropping = m_state == DataSetState::Insert;
    if (dropping && beforeDelete)
        beforeDelete(*this);
    if (m_state == DataSetState::Insert && m_insertIndex >= 0 && m_insertIndex < static_cast<int>(m_rows.size())) {
        m_rows.erase(m_rows.begin() + m_insertIndex);
        // The current index is clamped after the erase. An emptied buffer gives -1.
        if (m_current >= static_cast<int>(m_rows.size()))
            m_current = static_cast<int>(m_rows.size()) - 1;
    }
    m_editRow = Row();
    m_changed.clear();
    m_modified = false;
    m_insertIndex = -1;
    m_state = DataSetState::Browse;
    m_eof = m_rows.empty();
    notifyStateChanged();
    notifyDataChanged();
    if (dropping && afterDelete)
        afterDelete(*this);
}

void DataSet::remove()
{
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (readOnly())
        raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
    if (isEmpty())
        raiseDataSetError(displayName(), QStringLiteral("Cannot perform this operation on an empty dataset"));
    // A pending edit is discarded, not posted, before the row is deleted.
    if (m_state == DataSetState::Edit) {
        m_editRow = Row();
        m_changed.clear();
        m_modified = false;
        m_state = DataSetState::Browse;
        notifyStateChanged();
    }
    if (m_current < 0)
        m_current = 0;
    if (beforeDelete)
        beforeDelete(*this);
    deleteRow(m_rows[m_current]);
    m_rows.erase(m_rows.begin() + m_current);
    // The next row moves into place, fetched if it is not buffered. For example, deleting index 2
    // of 3 with no more rows leaves index 1 current.
    if (m_current >= static_cast<int>(m_rows.size()) && !fetchOne())
        m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    notifyDataChanged();
    if (afterDelete)
        afterDelete(*this);
}

void DataSet::checkBrowseMode()
{
    // Data sources, through which detail datasets follow, handle their own pending edits first. An
    // exception from them leaves this dataset untouched.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->checkBrowseMode();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    updateRecord();
    // An insert or edit with no value set is cancelled, so an untouched new row disappears.
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::writeRow(Row&, bool, const std::vector<bool>&)
{
    // Since readOnly() is true by default, a subclass must override this and readOnly() together
    // before it can write rows.
    raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
}

void DataSet::deleteRow(const Row&)
{
    raiseDataSetError(displayName(), QStringLiteral("Cannot modify a read-only dataset"));
}

// ---------------------------------------------------------------- notifications

void DataSet::addDataSource(DataSource* source)
{
    // A source added twice is kept once, so it gets each notification only once.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void DataSet::removeDataSource(DataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void DataSet::notifyDataChanged()
{
    // scrolled is emitted for direct listeners, and dataChanged goes to each data source for bound
    // controls.
    emit scrolled();
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->dataChanged();
}

void DataSet::notifyStateChanged()
{
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->stateChanged();
}

void DataSet::notifyFieldChanged(Field* field)
{
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->fieldChanged(field);
}

} // namespace db
