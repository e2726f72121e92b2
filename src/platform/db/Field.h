#pragma once

#include "TextLength.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;

/// The kind of a column as the data layer converts it.
enum class FieldKind { SmallInt, Integer, BigInt, Float, Double, Text, Date, Time, Timestamp, Blob, Boolean, Unknown };

/// Describes one column: its name as the database reports it, its kind, its declared size in characters
/// (text columns) and its scale (scaled integers).
struct FieldDef
{
    QString name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
    int scale = 0;
    bool required = false;
    bool textBlob = false; ///< a blob holding text (sub-type 1): read with its row, shown as text
    TextUnit textUnit = TextUnit::Characters; ///< what `size` counts
};

/// The id of a stored blob, kept in a row until the blob's bytes are asked for.
struct BlobId
{
    quint32 high = 0;
    quint32 low = 0;
    friend bool operator==(const BlobId&, const BlobId&) = default;
};

/// One field of a dataset: reads and writes the value of its column in the dataset's current row.
/// Text conversions follow the design's rules: integers as decimal text, NULL as the empty text,
/// "'x' is not a valid integer value" when text does not convert.
class Field : public QObject
{
    Q_OBJECT
public:
    Field(DataSet* dataSet, const FieldDef& def, int index);

    const FieldDef& def() const { return m_def; }
    QString fieldName() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    /// What size() counts: characters, or UTF-8 bytes in a column without a character set.
    TextUnit textUnit() const { return m_def.textUnit; }
    bool required() const { return m_def.required; }
    int index() const { return m_index; }
    DataSet* dataSet() const { return m_dataSet; }

    bool isNull() const;
    /// The value as the layer holds it (blobs as QByteArray, loaded on demand).
    QVariant value() const;
    QString asString() const;
    /// The value as an integer; NULL gives 0. Throws DbError when the text does not convert.
    qint64 asInteger() const;
    double asDouble() const;
    QDate asDate() const;
    QByteArray asBytes() const;

    /// Writers put nothing into edit state themselves: the dataset must be in edit or insert state.
    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(qint64 value);
    void setAsBytes(const QByteArray& bytes);
    void setAsDate(const QDate& date);
    void clear();

    /// Converts text to this field's kind, as setAsString does; throws DbError on failure.
    QVariant fromText(const QString& text) const;
    /// Converts a stored value to text, as asString does.
    QString toText(const QVariant& value) const;

    // For the dataset: reuse a declared field object across opens.
    void rebind(const FieldDef& def, int index);

private:
    DataSet* m_dataSet;
    FieldDef m_def;
    int m_index;
};

bool isIntegerKind(FieldKind kind);

} // namespace db

Q_DECLARE_METATYPE(db::BlobId)
