/*
 * Converts between Qt values and the message buffers of the Firebird client's object interface. It
 * reads column metadata into FieldDef and ColumnLayout records, decodes result columns into
 * QVariant, builds input messages whose format is cached by the shape of their values, and streams
 * blobs in segments. Engine errors become DbError, with the status vector parsed into entries and
 * a plain-language sentence added for lock conflicts. Statement owns a prepared statement with its
 * metadata; prepare() must precede openCursor() and execute(). Each Cursor holds its own metadata
 * reference and a shared layout.
 */
#include "FbInternal.h"

#include "DbError.h"
#include "TextLength.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

#include <ibase.h>

#include <cstring>
#include <limits>
#include <optional>

namespace db::fb {

namespace {
// Firebird character set ids: NONE, OCTETS and UTF8.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
// Size in bytes of one blob segment buffer, for reads and writes alike.
constexpr unsigned kBlobSegment = 32768;

int bytesPerChar(unsigned charset)
{
    // A UTF8 column reserves four bytes per character; every other set is counted at one byte per
    // character.
    return charset == kCharsetUtf8 ? 4 : 1;
}

/// The characters of code page 1252 at 0x80 to 0x9F; the five it leaves out stand for themselves.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

/// Text of a column without a character set: the bytes as UTF-8 where they are valid UTF-8 (what this layer
/// writes), else as code page 1252 (what older programs wrote).
QString textWithoutCharset(const char* data, qsizetype length)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(data, length));
    // A decoding error means the bytes are not valid UTF-8, and the per-byte reading below is used
    // instead.
    if (!utf8.hasError())
        return text;
    // Fallback of one character per byte: bytes 0x80 to 0x9F go through the table, and every other
    // byte keeps its own code point, so byte 0xE9 becomes U+00E9.
    text.resize(length);
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QString textOf(unsigned charset, const char* data, qsizetype length)
{
    // Every character set other than NONE is read as UTF-8.
    return charset == kCharsetNone ? textWithoutCharset(data, length) : QString::fromUtf8(data, length);
}

FieldKind kindOf(unsigned type, int scale, int subType)
{
    // The low bit of a Firebird type marks a nullable column and is masked off. Integer types with
    // a negative scale, such as NUMERIC(9,2) stored as SQL_LONG with scale -2, are reported as
    // Double.
    switch (type & ~1u) {
    case SQL_SHORT:
        return scale < 0 ? FieldKind::Double : FieldKind::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FieldKind::Double : FieldKind::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldKind::Double : FieldKind::BigInt;
    case SQL_FLOAT:
        return FieldKind::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldKind::Double;
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldKind::Text;
    case SQL_TYPE_DATE:
        return FieldKind::Date;
    case SQL_TYPE_TIME:
        return FieldKind::Time;
    case SQL_TIMESTAMP:
        return FieldKind::Timestamp;
    case SQL_BLOB:
        return FieldKind::Blob;
    case SQL_BOOLEAN:
        return FieldKind::Boolean;
    default:
        return FieldKind::Unknown;
    }
}
} // namespace

IMaster* master()
{
    // A function-local static is fetched once, on first use, and the language makes that
    // initialization thread-safe.
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

namespace {

/// The entries of an error's status vector, first to last, each code with its arguments.
std::vector<StatusEntry> statusEntries(const ISC_STATUS* vector)
{
    std::vector<StatusEntry> entries;
    // The vector is a sequence of kind/value slots ending at isc_arg_end. isc_arg_gds opens a new
    // entry, and every other kind adds one argument to the last entry, so arguments before the
    // first code are dropped.
    for (const ISC_STATUS* at = vector; at && *at != isc_arg_end;) {
        const ISC_STATUS kind = *at++;
        QString argument;
        bool isArgument = true;
        switch (kind) {
        case isc_arg_gds:
            entries.push_back({static_cast<long>(*at++), {}});
            isArgument = false;
            break;
        case isc_arg_cstring: {
            // A counted string takes two slots: its length, then its pointer.
            const auto length = static_cast<qsizetype>(*at++);
            argument = QString::fromUtf8(reinterpret_cast<const char*>(*at++), length);
            break;
        }
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            argument = QString::fromUtf8(reinterpret_cast<const char*>(*at++));
            break;
        default: // a number, or a code of the system
            argument = QString::number(static_cast<long>(*at++));
            break;
        }
        if (isArgument && !entries.empty())
            entries.back().arguments << argument;
    }
    return entries;
}

/// What a lock conflict means, for the user who meets the engine's "deadlock" or "lock time-out".
QString lockConflictSentence(const std::vector<StatusEntry>& entries)
{
    // Any of the four codes, in any entry, yields the same sentence, which raise() puts before the
    // engine's text.
    for (ISC_STATUS code : {isc_lock_timeout, isc_lock_conflict, isc_deadlock, isc_update_conflict})
        for (const StatusEntry& entry : entries)
            if (entry.code == code)
                return QStringLiteral("Another connection to the database is changing the same data and has not "
                                      "ended its work, or ended it after this work began, so the database refused "
                                      "this change. Try again once the other connection has finished.\n\n");
    return {};
}
} // namespace

void raise(const FbException& e)
{
    // The formatted message is cut to fit this buffer. The SQLSTATE is five characters plus the
    // terminator.
    char text[4096];
    util()->formatStatus(text, sizeof text, e.getStatus());
    const ISC_STATUS* vector = e.getStatus()->getErrors();
    int sqlCode = isc_sqlcode(vector);
    char state[6] = {};
    fb_sqlstate(state, vector);
    std::vector<StatusEntry> entries = statusEntries(vector);
    QString message = lockConflictSentence(entries) + QString::fromUtf8(text).trimmed();
    // Always throws; the engine's SQL code, SQLSTATE and parsed entries travel with the message.
    throw DbError(message, sqlCode, QString::fromLatin1(state), std::move(entries));
}

std::vector<FieldDef> describe(IMessageMetadata* meta)
{
    Status st;
    return guarded([&] {
        std::vector<FieldDef> defs;
        unsigned n = meta->getCount(&st);
        defs.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            FieldDef d;
            const char* alias = meta->getAlias(&st, i);
            const char* field = meta->getField(&st, i);
            // The alias wins over the underlying field name when the query gives a non-empty one.
            d.name = QString::fromUtf8(alias && *alias ? alias : field);
            unsigned type = meta->getType(&st, i);
            d.scale = meta->getScale(&st, i);
            d.kind = kindOf(type, d.scale, meta->getSubType(&st, i));
            // Only a blob of sub-type 1 is marked as text.
            d.textBlob = d.kind == FieldKind::Blob && meta->getSubType(&st, i) == 1;
            if (d.kind == FieldKind::Text) {
                unsigned length = meta->getLength(&st, i);
                const unsigned charset = meta->getCharSet(&st, i);
                // Size counts characters: a UTF8 VARCHAR(10) has length 40, so 40 / 4 = 10. A NONE
                // column keeps its byte length and is measured in UTF-8 bytes.
                d.size = static_cast<int>(length) / bytesPerChar(charset);
                if (charset == kCharsetNone)
                    d.textUnit = TextUnit::Utf8Bytes;
            }
            defs.push_back(d);
        }
        return defs;
    });
}

std::vector<ColumnLayout> layoutOf(IMessageMetadata* meta)
{
    Status st;
    return guarded([&] {
        // One entry per column, with the nullable bit stripped, holding the offsets of the value
        // and of its null flag inside a message buffer.
        std::vector<ColumnLayout> columns(meta->getCount(&st));
        for (unsigned i = 0; i < columns.size(); ++i) {
            ColumnLayout& c = columns[i];
            c.type = meta->getType(&st, i) & ~1u;
            c.scale = meta->getScale(&st, i);
            c.charset = meta->getCharSet(&st, i);
            c.length = meta->getLength(&st, i);
            c.offset = meta->getOffset(&st, i);
            c.nullOffset = meta->getNullOffset(&st, i);
        }
        return columns;
    });
}

QVariant decode(IMessageMetadata* meta, const unsigned char* buffer, unsigned i)
{
    // Builds the layout of every column on each call. at() throws std::out_of_range for an index
    // past the last column.
    return decode(layoutOf(meta).at(i), buffer);
}

QVariant decode(const ColumnLayout& column, const unsigned char* buffer)
{
    short isNull;
    // A nonzero null indicator gives an invalid QVariant, whatever the value bytes hold.
    std::memcpy(&isNull, buffer + column.nullOffset, sizeof isNull);
    if (isNull)
        return {};
    const unsigned char* p = buffer + column.offset;
    const int scale = column.scale;
    // A negative scale divides by ten once per place: 12345 at scale -2 gives 123.45 as a double.
    // At scale zero or above, the stored integer is returned as it is.
    auto scaled = [scale](qint64 v) -> QVariant {
        if (scale >= 0)
            return QVariant(v);
        double d = static_cast<double>(v);
        for (int k = 0; k < -scale; ++k)
            d /= 10.0;
        return QVariant(d);
    };
    switch (column.type) {
    case SQL_SHORT: {
        qint16 v;
        std::memcpy(&v, p, sizeof v);
        return scaled(v);
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return scaled(v);
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return scaled(v);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(static_cast<double>(v));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case SQL_VARYING: {
        unsigned short len;
        // VARCHAR data is a 2-byte length prefix followed by that many bytes. OCTETS columns come
        // back as QByteArray, not text.
        std::memcpy(&len, p, sizeof len);
        const char* data = reinterpret_cast<const char*>(p + 2);
        if (column.charset == kCharsetOctets)
            return QVariant(QByteArray(data, len));
        return QVariant(textOf(column.charset, data, len));
    }
    case SQL_TEXT: {
        const char* data = reinterpret_cast<const char*>(p);
        const auto len = static_cast<int>(column.length);
        if (column.charset == kCharsetOctets)
            return QVariant(QByteArray(data, len));
        // The padding fills the column's bytes: it ends where the column's characters end.
        QString s = textOf(column.charset, data, len);
        // CHAR data fills its whole byte length. A UTF8 CHAR(3) has 12 bytes, so "ab" plus ten
        // padding spaces is cut at the index indexAfterCharacters gives for 12 / 4 = 3 characters,
        // leaving "ab ".
        s.truncate(indexAfterCharacters(s, len / bytesPerChar(column.charset)));
        return QVariant(s);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        unsigned y, m, day;
        util()->decodeDate(d, &y, &m, &day);
        return QVariant(QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        unsigned h, mi, s, frac;
        // The engine's time fraction is in ten-thousandths of a second; dividing by ten gives
        // milliseconds.
        util()->decodeTime(t, &h, &mi, &s, &frac);
        return QVariant(
            QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(frac / 10)));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        unsigned y, m, day, h, mi, s, frac;
        util()->decodeDate(ts.timestamp_date, &y, &m, &day);
        util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
        return QVariant(QDateTime(
            QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)),
            QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(frac / 10))));
    }
    // Only the blob id is returned; readBlob() fetches its content.
    case SQL_BLOB: {
        ISC_QUAD q;
        std::memcpy(&q, p, sizeof q);
        BlobId id;
        id.high = static_cast<quint32>(q.gds_quad_high);
        id.low = q.gds_quad_low;
        return QVariant::fromValue(id);
    }
    case SQL_BOOLEAN:
        // A boolean is one byte, true when nonzero.
        return QVariant(*p != 0);
    default:
        return {};
    }
}

InputMessage::~InputMessage()
{
    // The message holds its own reference to its metadata.
    releaseQuietly(m_meta);
}

void releaseFormats(InputFormats& formats)
{
    // Releases the metadata of every cached format, then empties the cache.
    for (auto& [shape, format] : formats)
        releaseQuietly(format.meta);
    formats.clear();
}

namespace {

bool isIntegerType(const ColumnLayout& c)
{
    // Scaled integer columns are left out, so their values travel as text.
    return c.scale == 0 && (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64);
}

/// A value that is an integer of Qt's, as a 64-bit integer.
std::optional<qint64> integerOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return static_cast<qint64>(v.toULongLong());
    case QMetaType::ULongLong:
        // An unsigned 64-bit value above qint64's maximum is not taken as an integer here and
        // falls back to text.
        if (v.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(v.toULongLong());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// How one input value is sent. Together with its length, it forms part of the cache key of a
// message format.
enum Mode : unsigned
{
    Null = 0,
    Text = 1,
    Octets = 2,
    Blob = 3,
    Integer = 4,
};

} // namespace

void InputMessage::build(IMessageMetadata* declared, const std::vector<ColumnLayout>& columns,
                         const std::vector<QVariant>& values, IAttachment* attachment, ITransaction* transaction,
                         InputFormats& formats)
{
    Status st;
    guarded([&] {
        // Drops the metadata of any earlier build before taking a new reference.
        releaseQuietly(m_meta);
        const auto n = static_cast<unsigned>(columns.size());
        // A statement without parameters reuses its declared metadata, with an added reference and
        // an empty buffer.
        if (n == 0 && values.empty()) {
            declared->addRef();
            m_meta = declared;
            m_buffer.clear();
            return;
        }
        // A count that differs from the statement's parameters is refused before any conversion.
        if (values.size() != n)
            throw DbError(QStringLiteral("Statement expects %1 parameters, %2 given").arg(n).arg(values.size()));
        // The bytes of every value, converted once. A text field takes the length of its declared text column
        // when the value fits it, else its own length rounded up, so that the values of one statement share
        // few message formats (a block of many rows keeps one).
        std::vector<QByteArray> texts(n);
        std::vector<qint64> integers(n);
        std::vector<unsigned> shape(2 * n);
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = values[i];
            unsigned mode = Text;
            unsigned length = 0;
            if (!v.isValid() || v.isNull()) {
                mode = Null;
                // For a null, the length slot holds the declared type, so nulls of different
                // column types get different formats.
                length = columns[i].type;
            } else if (v.typeId() == QMetaType::QByteArray) {
                texts[i] = v.toByteArray();
                // Bytes go to a blob column as a blob, and to any other column as an OCTETS
                // string.
                mode = columns[i].type == SQL_BLOB ? Blob : Octets;
            } else if (std::optional<qint64> integer = isIntegerType(columns[i]) ? integerOf(v) : std::nullopt) {
                integers[i] = *integer;
                mode = Integer;
            } else {
                // Other values become UTF-8 text for the engine to convert: ISO dates, timestamps
                // with milliseconds, doubles with 17 significant digits so they read back exactly,
                // and booleans as TRUE or FALSE.
                if (v.typeId() == QMetaType::QDate)
                    texts[i] = v.toDate().toString(Qt::ISODate).toUtf8();
                else if (v.typeId() == QMetaType::QDateTime)
                    texts[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
                else if (v.typeId() == QMetaType::Double)
                    texts[i] = QByteArray::number(v.toDouble(), 'g', 17);
                else if (v.typeId() == QMetaType::Bool)
                    texts[i] = v.toBool() ? "TRUE" : "FALSE";
                else
                    texts[i] = v.toString().toUtf8();
            }
            if (mode == Text || mode == Octets) {
                const auto size = static_cast<unsigned>(texts[i].size());
                const bool declaredText = columns[i].type == SQL_VARYING || columns[i].type == SQL_TEXT;
                // Example: 40 bytes for a UTF8 VARCHAR(10) (length 40) keep length 40. 50 bytes,
                // or any text for a non-text column, grow from 16 by doubling (16, 32, 64), giving
                // 64. An empty text gets 16.
                if (declaredText && size <= columns[i].length) {
                    length = columns[i].length;
                } else {
                    length = 16;
                    while (length < size)
                        length *= 2;
                }
            }
            // Blob and Integer modes leave the length at zero.
            shape[2 * i] = mode;
            shape[2 * i + 1] = length;
        }
        // Formats are looked up by the whole shape; one is built only for a shape not seen since
        // the cache was last cleared.
        auto known = formats.find(shape);
        if (known == formats.end()) {
            InputFormat format;
            IMetadataBuilder* builder = declared->getBuilder(&st);
            try {
                for (unsigned i = 0; i < n; ++i) {
                    // A null keeps its declared type, made nullable. Integer sets its own scale
                    // and length and skips the common steps after the switch.
                    switch (shape[2 * i]) {
                    case Null:
                        builder->setType(&st, i, columns[i].type | 1u);
                        continue;
                    case Blob:
                        builder->setType(&st, i, SQL_BLOB | 1u);
                        continue;
                    case Integer:
                        builder->setType(&st, i, SQL_INT64 | 1u);
                        builder->setScale(&st, i, 0);
                        builder->setLength(&st, i, sizeof(qint64));
                        continue;
                    case Octets:
                        builder->setType(&st, i, SQL_VARYING | 1u);
                        builder->setCharSet(&st, i, kCharsetOctets);
                        break;
                    default:
                        builder->setType(&st, i, SQL_VARYING | 1u);
                        builder->setCharSet(&st, i, kCharsetUtf8);
                        break;
                    }
                    builder->setScale(&st, i, 0);
                    builder->setSubType(&st, i, 0);
                    builder->setLength(&st, i, shape[2 * i + 1]);
                }
                format.meta = builder->getMetadata(&st);
            } catch (...) {
                builder->release();
                throw;
            }
            // The builder is released on both paths. Offsets and null offsets are then read once
            // per format, so later builds with this shape need no metadata calls.
            builder->release();
            format.length = format.meta->getMessageLength(&st);
            for (unsigned i = 0; i < n; ++i)
                format.places.emplace_back(format.meta->getOffset(&st, i), format.meta->getNullOffset(&st, i));
            // At 64 cached formats, the whole cache is released and cleared before the new one
            // goes in.
            if (formats.size() >= 64)
                releaseFormats(formats);
            known = formats.emplace(shape, format).first;
        }
        const InputFormat& format = known->second;
        // The message takes its own reference, so clearing the cache later does not free metadata
        // this message still uses.
        format.meta->addRef();
        m_meta = format.meta;

        // The buffer starts zeroed; each null flag is then set to -1 for null or 0 for a value.
        m_buffer.assign(format.length, 0);
        for (unsigned i = 0; i < n; ++i) {
            auto* nullFlag = reinterpret_cast<short*>(m_buffer.data() + format.places[i].second);
            unsigned char* p = m_buffer.data() + format.places[i].first;
            switch (shape[2 * i]) {
            case Null:
                *nullFlag = -1;
                continue;
            case Blob: {
                *nullFlag = 0;
                // The blob is created and written now, in the given transaction, and only its id
                // goes into the message.
                BlobId id = writeBlob(attachment, transaction, texts[i]);
                ISC_QUAD q;
                q.gds_quad_high = static_cast<ISC_LONG>(id.high);
                q.gds_quad_low = id.low;
                std::memcpy(p, &q, sizeof q);
                continue;
            }
            case Integer:
                *nullFlag = 0;
                std::memcpy(p, &integers[i], sizeof(qint64));
                continue;
            default: {
                *nullFlag = 0;
                // Text and octets are written as a 2-byte length, then the bytes.
                auto len = static_cast<unsigned short>(texts[i].size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, texts[i].constData(), len);
            }
            }
        }
    });
}

QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, const BlobId& id)
{
    Status st;
    return guarded([&] {
        ISC_QUAD q;
        q.gds_quad_high = static_cast<ISC_LONG>(id.high);
        q.gds_quad_low = id.low;
        // Reads segments of up to 32768 bytes until getSegment returns a result other than OK or
        // SEGMENT, then closes the blob. On an exception, the blob is released instead.
        IBlob* blob = attachment->openBlob(&st, transaction, &q, 0, nullptr);
        QByteArray bytes;
        try {
            std::vector<char> segment(kBlobSegment);
            for (;;) {
                unsigned got = 0;
                int rc = blob->getSegment(&st, kBlobSegment, segment.data(), &got);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    bytes.append(segment.data(), static_cast<qsizetype>(got));
                else
                    break;
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return bytes;
    });
}

BlobId writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes)
{
    Status st;
    return guarded([&] {
        ISC_QUAD q;
        IBlob* blob = attachment->createBlob(&st, transaction, &q, 0, nullptr);
        try {
            // Writes in chunks of 32768 bytes. Empty bytes write no segment but still create and
            // close a blob, whose id createBlob filled in.
            for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
                auto len = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, bytes.size() - at));
                blob->putSegment(&st, len, bytes.constData() + at);
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        BlobId id;
        id.high = static_cast<quint32>(q.gds_quad_high);
        id.low = q.gds_quad_low;
        return id;
    });
}

} // namespace db::fb

namespace db {

Cursor::~Cursor()
{
    // The pointer is cleared only when close succeeds; otherwise releaseQuietly below is handed
    // the interface that could not be closed.
    if (resultSet) {
        try {
            fb::Status st;
            resultSet->close(&st);
            resultSet = nullptr;
        } catch (...) {
        }
    }
    fb::releaseQuietly(resultSet);
    fb::releaseQuietly(meta);
}

} // namespace db

namespace db::fb {

void Statement::reset()
{
    // Cached input formats are released before the statement is freed.
    releaseFormats(m_inputFormats);
    m_inLayout.clear();
    releaseQuietly(m_in);
    releaseQuietly(m_out);
    m_outDefs.clear();
    m_outLayout.reset();
    if (m_stmt) {
        // The statement is freed first; if free throws, the pointer is still set and is released
        // instead.
        try {
            Status st;
            m_stmt->free(&st);
            m_stmt = nullptr;
        } catch (...) {
        }
        releaseQuietly(m_stmt);
    }
    m_attachment = nullptr;
}

void Statement::prepare(IAttachment* attachment, ITransaction* transaction, const QString& sql)
{
    // Any earlier statement and its metadata are dropped first, even if the new prepare then
    // fails.
    reset();
    Status st;
    guarded([&] {
        m_attachment = attachment;
        QByteArray text = sql.toUtf8();
        // Dialect 3, with the metadata fetched during prepare.
        m_stmt = attachment->prepare(&st, transaction, static_cast<unsigned>(text.size()), text.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA);
        m_type = m_stmt->getType(&st);
        m_in = m_stmt->getInputMetadata(&st);
        m_out = m_stmt->getOutputMetadata(&st);
    });
    // These run outside the guarded block, since each has its own. The output layout is shared, so
    // open cursors keep theirs after a later prepare.
    m_outDefs = describe(m_out);
    m_inLayout = layoutOf(m_in);
    m_outLayout = std::make_shared<const std::vector<ColumnLayout>>(layoutOf(m_out));
}

unsigned Statement::affectedRecords() const
{
    // An unprepared statement reports zero.
    if (!m_stmt)
        return 0;
    Status st;
    return guarded([&] { return static_cast<unsigned>(m_stmt->getAffectedRecords(&st)); });
}

bool Statement::returnsCursor() const
{
    // Only SELECT and SELECT ... FOR UPDATE statements give a result set.
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

std::unique_ptr<Cursor> Statement::openCursor(ITransaction* transaction, const std::vector<QVariant>& values)
{
    Status st;
    return guarded([&] {
        // The input message lives only for this call; its buffer is passed to the engine when the
        // cursor opens.
        InputMessage input;
        input.build(m_in, m_inLayout, values, m_attachment, transaction, m_inputFormats);
        auto cursor = std::make_unique<Cursor>();
        cursor->attachment = m_attachment;
        cursor->transaction = transaction;
        // The cursor owns one reference to the output metadata, and its buffer is sized to one
        // output row.
        m_out->addRef();
        cursor->meta = m_out;
        cursor->columns = m_outLayout;
        cursor->buffer.assign(m_out->getMessageLength(&st), 0);
        cursor->resultSet = m_stmt->openCursor(&st, transaction, input.metadata(), input.buffer(), m_out, 0);
        return cursor;
    });
}

std::vector<QVariant> Statement::execute(ITransaction* transaction, const std::vector<QVariant>& values,
                                         unsigned* affected)
{
    Status st;
    return guarded([&] {
        InputMessage input;
        input.build(m_in, m_inLayout, values, m_attachment, transaction, m_inputFormats);
        unsigned outCount = m_out->getCount(&st);
        // The output buffer and metadata are passed only when the statement has output columns.
        std::vector<unsigned char> out(outCount ? m_out->getMessageLength(&st) : 0);
        m_stmt->execute(&st, transaction, input.metadata(), input.buffer(), outCount ? m_out : nullptr,
                        outCount ? out.data() : nullptr);
        // The affected count is read only when asked for.
        if (affected)
            *affected = static_cast<unsigned>(m_stmt->getAffectedRecords(&st));
        std::vector<QVariant> result;
        for (unsigned i = 0; i < outCount; ++i)
            result.push_back(decode((*m_outLayout)[i], out.data()));
        return result;
    });
}

} // namespace db::fb
