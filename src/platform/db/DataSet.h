#pragma once

#include "Field.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Database;
class DataSource;
class Transaction;
struct Cursor;

enum class DataSetState { Inactive, Browse, Edit, Insert };

/// One row of a dataset's buffer.
struct Row
{
    QByteArray dbKey;             ///< RDB$DB_KEY of a table row; empty for query rows
    std::vector<QVariant> values; ///< one per field; null QVariant = NULL; blobs as BlobId until loaded
};

/// The common part of tables and queries: the open state, a buffer of rows fetched as they are
/// needed, navigation, fields, and the notifications bound controls follow. Every error is a DbError.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    void setTransaction(Transaction* transaction);
    Transaction* transaction() const { return m_transaction; }
    Database* database() const;

    // ---- open and close
    /// Opens the dataset; starts its transaction when that is not active.
    void open();
    /// Closes it; a pending edit or insert is discarded.
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // ---- navigation
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    /// Moves to the first row whose field equals value (compared as text); true when found.
    /// On failure the current row stays.
    virtual bool locate(const QString& fieldName, const QVariant& value);
    /// Moves to the row whose identity (see currentRowKey) is `key`; true when found. On failure the current
    /// row stays.
    bool locateRowKey(const QByteArray& key);

    // ---- fields
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field* field(int index) const { return m_fields.at(index); }
    /// Throws "<name>: Field 'X' not found" when absent. Names compare without letter case.
    Field* fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    QStringList fieldNames() const;

    // ---- editing (tables; a query refuses)
    /// Puts the current row into edit state; an empty dataset goes into insert state instead.
    virtual void edit();
    /// Inserts a new row before the current one and puts it into insert state.
    virtual void insert();
    /// Appends a new row after the last one and puts it into insert state.
    virtual void append();
    /// Writes the row being edited or inserted. Raises "Dataset not in edit or insert mode" otherwise.
    virtual void post();
    /// Discards the edit or insert.
    virtual void cancel();
    /// Deletes the current row; in insert state discards the new row instead.
    virtual void remove();
    bool modified() const { return m_modified; }
    /// In edit or insert state: the controls bound to the dataset write their pending edits into the fields.
    void updateRecord();
    /// Posts a modified edit or insert, cancels an unmodified one (before moving or closing). The datasets
    /// linked to this one as details do the same first; an error of theirs leaves this one where it was.
    void checkBrowseMode();

    // ---- the row buffer, for grids and trees
    int bufferedCount() const { return static_cast<int>(m_rows.size()); }
    bool canFetchMore() const;
    /// Fetches up to count further rows after the buffered ones.
    void fetchMore(int count = 256);
    int currentIndex() const { return m_current; }
    /// Makes buffered row index the current row (posting a pending edit first).
    void moveToIndex(int index);
    QVariant bufferedValue(int row, int column) const;
    /// The identity of the current row: its DB key for a table row, stable while the row exists (over posts and
    /// commits too); empty with no current row, for a row not written yet and for query rows.
    QByteArray currentRowKey() const;
    /// True when rows exist before the first buffered one (after a jump in a large ordered table).
    bool hasRowsBeforeBuffer() const { return m_moreBefore; }

    // ---- events
    /// Called by insert() and append() before anything is done (before the pending edits of the dataset and its
    /// details are posted); afterInsert once the new row is in insert state.
    std::function<void(DataSet&)> beforeInsert;
    std::function<void(DataSet&)> afterInsert;
    std::function<void(DataSet&)> beforePost;
    /// Called once a post has written the row and the bound controls and detail datasets have followed it.
    std::function<void(DataSet&)> afterPost;
    /// Called before a stored row is deleted, or a new row not yet written is dropped, with that row current.
    std::function<void(DataSet&)> beforeDelete;
    /// Called once that row is gone and the bound controls and detail datasets have followed.
    std::function<void(DataSet&)> afterDelete;
    std::function<void(DataSet&)> beforeOpen;

    // ---- for fields and data sources
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);
    void addDataSource(DataSource* source);
    void removeDataSource(DataSource* source);
    /// The owner's name for messages: "ftbUrls: ...".
    QString displayName() const { return objectName(); }

    /// Called by the transaction when it ends: closes without touching the database.
    void closeForTransactionEnd();

signals:
    void opened();
    void closed();
    void scrolled();

protected:
    // ---- what tables and queries supply
    /// Prepares and opens the forward cursor from the start; fills the field definitions.
    virtual void openCursor() = 0;
    /// Releases every statement and cursor.
    virtual void releaseCursor();
    virtual bool readOnly() const { return true; }
    /// Writes the row of an edit or insert; returns the row as stored (its DB key set).
    virtual void writeRow(Row& row, bool inserting, const std::vector<bool>& changed);
    virtual void deleteRow(const Row& row);
    /// Fills a new row's fields (detail links).
    virtual void initNewRow(Row& row) {}
    /// Moves the buffer to the row holding value in field (server side), if the dataset can.
    /// Returns true when it handled the request (found or not; found tells which).
    virtual bool jumpTo(const QString& fieldName, const QVariant& value, bool& found) { return false; }
    /// Fetches the last row directly, if the dataset can; false when it cannot.
    virtual bool jumpToLast() { return false; }
    /// Fetches rows before the first buffered one; returns them in ascending order.
    virtual std::vector<Row> fetchBefore(int count) { return {}; }

    /// Reads one row from the open forward cursor; false at its end.
    bool fetchRow(Row& row);
    /// Creates or rebinds the field objects for these definitions.
    void setFieldDefs(const std::vector<FieldDef>& defs, bool firstColumnIsDbKey);
    /// Replaces the buffer: the rows given, the forward cursor continuing after them.
    void resetBuffer(std::vector<Row> rows, bool moreBefore, bool cursorAtEnd);
    QByteArray loadBlob(const BlobId& id) const;
    void notifyDataChanged();
    void notifyStateChanged();
    void notifyFieldChanged(Field* field);
    void setCursor(std::unique_ptr<Cursor> cursor);
    Cursor* cursor() const { return m_cursor.get(); }
    bool cursorAtEnd() const { return m_cursorAtEnd; }
    std::unique_ptr<Cursor> takeCursor();
    void restoreCursor(std::unique_ptr<Cursor> cursor, bool atEnd);
    /// Makes a buffered row current without notifying anyone (the caller notifies).
    void setCurrentIndexQuiet(int index) { m_current = index; }
    bool unidirectional = false;
    bool m_dbKeyColumn = false;

    std::vector<Field*> m_fields;
    std::vector<Field*> m_declared;
    /// Field objects of columns the current statement lacks, kept for the next statement that has them.
    std::vector<Field*> m_spareFields;
    static constexpr std::size_t kMaxSpareFields = 256;

private:
    friend class Field;
    void requireActive() const;
    void requireEditing() const;
    bool fetchOne();
    void startInsert(int index);
    void doScroll();
    void clearBuffer();
    bool modifiedRow() const { return m_modified; }

    Transaction* m_transaction = nullptr;
    DataSetState m_state = DataSetState::Inactive;
    std::unique_ptr<Cursor> m_cursor;
    std::deque<Row> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_moreBefore = false;
    bool m_cursorAtEnd = true;
    qint64 m_fetched = 0;
    // edit/insert state
    Row m_editRow;
    std::vector<bool> m_changed;
    bool m_modified = false;
    int m_insertIndex = -1;
    std::vector<DataSource*> m_sources;
};

} // namespace db
