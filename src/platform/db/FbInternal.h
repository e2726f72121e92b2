#pragma once

// Helpers shared by the data layer's implementation files: Firebird status handling, message
// buffers, value conversion and blobs. Not part of the layer's interface.

#include "Field.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace db::fb {

using namespace Firebird;

IMaster* master();
IUtil* util();

/// A status wrapper that throws FbException and disposes itself.
class Status
{
public:
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    ThrowStatusWrapper m_wrapper;
};

/// Converts a Firebird exception into DbError with the formatted status vector.
[[noreturn]] void raise(const FbException& e);

/// Runs f, turning Firebird exceptions into DbError.
template <class F> auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbException& e) {
        raise(e);
    }
}

/// The field definitions of a message (aliases as names).
std::vector<FieldDef> describe(IMessageMetadata* meta);

/// Where and how one column of a message lies in its buffer, read once from the message's metadata.
struct ColumnLayout
{
    unsigned type = 0; ///< SQL type without the nullable bit
    int scale = 0;
    unsigned charset = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};
std::vector<ColumnLayout> layoutOf(IMessageMetadata* meta);
/// Decodes one column of a message buffer.
QVariant decode(const ColumnLayout& column, const unsigned char* buffer);
/// Decodes field i of a message buffer.
QVariant decode(IMessageMetadata* meta, const unsigned char* buffer, unsigned i);

/// A message format made for one shape of input values, with where each value lies in its buffer.
struct InputFormat
{
    IMessageMetadata* meta = nullptr;
    std::vector<std::pair<unsigned, unsigned>> places; ///< offset and null offset of each value
    unsigned length = 0;
};
using InputFormats = std::map<std::vector<unsigned>, InputFormat>;

/// An input message built for a set of values: integers travel as 64-bit integers where the statement takes
/// an integer, other text, numbers and dates as text, converted by the engine; bytes go to blobs or binary
/// text; nulls keep the declared type.
class InputMessage
{
public:
    InputMessage() = default;
    ~InputMessage();
    InputMessage(const InputMessage&) = delete;
    InputMessage& operator=(const InputMessage&) = delete;

    /// Builds the message for a statement whose declared input is `declared` (laid out as `columns`).
    /// Formats already made for the same shape of values are taken from `formats`, new ones kept there.
    void build(IMessageMetadata* declared, const std::vector<ColumnLayout>& columns,
               const std::vector<QVariant>& values, IAttachment* attachment, ITransaction* transaction,
               InputFormats& formats);
    IMessageMetadata* metadata() const { return m_meta; }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    IMessageMetadata* m_meta = nullptr;
    std::vector<unsigned char> m_buffer;
};

/// Releases the formats' metadata.
void releaseFormats(InputFormats& formats);

QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, const BlobId& id);
BlobId writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes);

/// Releases an interface, swallowing any error (destructors never throw).
template <class T> void releaseQuietly(T*& p)
{
    if (p) {
        try {
            p->release();
        } catch (...) {
        }
        p = nullptr;
    }
}

} // namespace db::fb

namespace db {

/// An open forward cursor with its statement and output buffer.
struct Cursor
{
    fb::IAttachment* attachment = nullptr;
    fb::ITransaction* transaction = nullptr;
    fb::IResultSet* resultSet = nullptr;
    fb::IMessageMetadata* meta = nullptr;
    std::shared_ptr<const std::vector<fb::ColumnLayout>> columns; ///< the layout of meta
    std::vector<unsigned char> buffer;
    ~Cursor();
};

} // namespace db

namespace db::fb {

/// A prepared statement: opened as a cursor or executed with a list of values.
class Statement
{
public:
    Statement() = default;
    ~Statement() { reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void prepare(IAttachment* attachment, ITransaction* transaction, const QString& sql);
    bool prepared() const { return m_stmt != nullptr; }
    void reset();

    /// The statement type (isc_info_sql_stmt_*).
    unsigned type() const { return m_type; }
    bool returnsCursor() const;
    IMessageMetadata* inputMetadata() const { return m_in; }
    IMessageMetadata* outputMetadata() const { return m_out; }
    /// The field definitions of the output, read once when the statement is prepared.
    const std::vector<FieldDef>& outputDefs() const { return m_outDefs; }

    std::unique_ptr<Cursor> openCursor(ITransaction* transaction, const std::vector<QVariant>& values);
    /// Executes; when the statement returns one row (RETURNING, singleton), its values are given back.
    std::vector<QVariant> execute(ITransaction* transaction, const std::vector<QVariant>& values,
                                  unsigned* affected = nullptr);
    /// The rows changed by the last execution.
    unsigned affectedRecords() const;

private:
    IAttachment* m_attachment = nullptr;
    IStatement* m_stmt = nullptr;
    IMessageMetadata* m_in = nullptr;
    IMessageMetadata* m_out = nullptr;
    unsigned m_type = 0;
    std::vector<FieldDef> m_outDefs;
    std::shared_ptr<const std::vector<ColumnLayout>> m_outLayout;
    std::vector<ColumnLayout> m_inLayout;
    InputFormats m_inputFormats;
};

} // namespace db::fb
