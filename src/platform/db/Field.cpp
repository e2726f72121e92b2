/*
 * Converts between the values a dataset row holds and the text, integer, double, date and byte
 * forms callers read and write. The field stores no value: each reader fetches its column from the
 * dataset's current row by index and converts by the column's kind, and each writer converts and
 * stores back through setCurrentValue. Parsing of text goes through fromText, which checks integer
 * ranges and raises DbError naming the bad text, so setValue, setAsString and setAsInteger all
 * share its checks.
 */
#include "Field.h"

#include "DataSet.h"
#include "DateText.h"
#include "DbError.h"

#include <QLocale>

namespace db {

namespace {

QString notValid(const QString& text, const char* what)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what));
}

} // namespace

bool isIntegerKind(FieldKind kind)
{
    return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::BigInt;
}

Field::Field(DataSet* dataSet, const FieldDef& def, int index) : QObject(dataSet), m_dataSet(dataSet), m_def(def), m_index(index)
{
}

void Field::rebind(const FieldDef& def, int index)
{
    // The required flag survives a rebind when either the old or the new definition sets it, so a
    // field marked required stays required across opens.
    bool required = m_def.required;
    m_def = def;
    m_def.required = m_def.required || required;
    m_index = index;
}

bool Field::isNull() const
{
    QVariant v = m_dataSet->currentValue(m_index);
    // An invalid variant and a null one both count as NULL.
    return !v.isValid() || v.isNull();
}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

QString Field::toText(const QVariant& v) const
{
    // NULL gives the empty text for every kind.
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_def.kind) {
    case FieldKind::Date:
        return dateText(v.toDate());
    case FieldKind::Time:
        return v.toTime().toString(QLocale().timeFormat(QLocale::LongFormat));
    case FieldKind::Timestamp:
        return dateText(v.toDateTime().date()) + QLatin1Char(' ') +
               v.toDateTime().time().toString(QLocale().timeFormat(QLocale::LongFormat));
    case FieldKind::Float:
    case FieldKind::Double:
        // Fifteen significant digits, so 0.1 reads back as "0.1" rather than
        // "0.1000000000000000055".
        return QString::number(v.toDouble(), 'g', 15);
    case FieldKind::Blob:
        return QString::fromUtf8(v.toByteArray());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        // Any other kind holding bytes is shown as UTF-8 text.
        if (v.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return v.toString();
    }
}

QVariant Field::fromText(const QString& text) const
{
    // Empty text means NULL for every kind but Text and Blob, which keep an empty value; "" into
    // an Integer field gives NULL, not an error.
    if (text.isEmpty() && m_def.kind != FieldKind::Text && m_def.kind != FieldKind::Blob)
        return {};
    switch (m_def.kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::BigInt: {
        bool ok = false;
        qint64 v = text.trimmed().toLongLong(&ok);
        // The bounds follow the kind: "40000" parses for a SmallInt but fails the range check with
        // "The allowed range is -32768 to 32767". Text beyond the 64-bit range already fails
        // toLongLong and is reported as not a valid integer.
        qint64 lo = m_def.kind == FieldKind::SmallInt ? -32768 : m_def.kind == FieldKind::Integer ? INT32_MIN : INT64_MIN;
        qint64 hi = m_def.kind == FieldKind::SmallInt ? 32767 : m_def.kind == FieldKind::Integer ? INT32_MAX : INT64_MAX;
        if (!ok)
            throw DbError(notValid(text, "integer"));
        if (v < lo || v > hi)
            throw DbError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                              .arg(text, m_def.name)
                              .arg(lo)
                              .arg(hi));
        return QVariant(v);
    }
    case FieldKind::Float:
    case FieldKind::Double: {
        bool ok = false;
        // The locale's format is tried first, then the C format, so "1,5" under a comma-decimal
        // locale and "1.5" both convert.
        double v = QLocale().toDouble(text.trimmed(), &ok);
        if (!ok)
            v = text.trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(notValid(text, "floating point"));
        return QVariant(v);
    }
    case FieldKind::Date: {
        const QDate d = dateFromText(text);
        if (!d.isValid())
            throw DbError(notValid(text, "date"));
        return QVariant(d);
    }
    case FieldKind::Blob:
        return QVariant(text.toUtf8());
    // Text, Time, Timestamp, Boolean and Unknown columns keep the text as it stands.
    default:
        return QVariant(text);
    }
}

QString Field::asString() const
{
    return toText(value());
}

qint64 Field::asInteger() const
{
    QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (isIntegerKind(m_def.kind))
        return v.toLongLong();
    if (m_def.kind == FieldKind::Float || m_def.kind == FieldKind::Double)
        return static_cast<qint64>(v.toDouble());
    // Other kinds go through their text, so a Text column holding " 12 " gives 12 and one holding
    // "abc" throws.
    QString text = toText(v);
    bool ok = false;
    qint64 r = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(notValid(text, "integer"));
    return r;
}

double Field::asDouble() const
{
    QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Text is parsed in the C format only, unlike fromText, which tries the locale first.
    if (m_def.kind == FieldKind::Text) {
        bool ok = false;
        double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(notValid(v.toString(), "floating point"));
        return d;
    }
    return v.toDouble();
}

QDate Field::asDate() const
{
    QVariant v = value();
    // A timestamp gives its date part.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QByteArray Field::asBytes() const
{
    QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        m_dataSet->setCurrentValue(m_index, QVariant());
        return;
    }
    // Strings take the same conversion and checks as setAsString.
    if (v.typeId() == QMetaType::QString) {
        setAsString(v.toString());
        return;
    }
    // Non-64-bit values in integer columns pass through text to get the range check; a double 2.5
    // becomes "2.5", which fails toLongLong and throws. A LongLong value is stored as it stands.
    if (isIntegerKind(m_def.kind) && v.typeId() != QMetaType::LongLong)
        m_dataSet->setCurrentValue(m_index, fromText(v.toString()));
    else
        m_dataSet->setCurrentValue(m_index, v);
}

void Field::setAsString(const QString& text)
{
    m_dataSet->setCurrentValue(m_index, fromText(text));
}

void Field::setAsInteger(qint64 value)
{
    // Going through fromText applies the range check: 70000 into a SmallInt throws.
    if (isIntegerKind(m_def.kind))
        m_dataSet->setCurrentValue(m_index, fromText(QString::number(value)));
    else if (m_def.kind == FieldKind::Text)
        m_dataSet->setCurrentValue(m_index, QString::number(value));
    else
        m_dataSet->setCurrentValue(m_index, QVariant(value));
}

void Field::setAsBytes(const QByteArray& bytes)
{
    // Bytes written to a Text column are decoded as UTF-8.
    if (m_def.kind == FieldKind::Text)
        m_dataSet->setCurrentValue(m_index, QString::fromUtf8(bytes));
    else
        m_dataSet->setCurrentValue(m_index, QVariant(bytes));
}

void Field::setAsDate(const QDate& date)
{
    // An invalid date is stored as NULL.
    m_dataSet->setCurrentValue(m_index, date.isValid() ? QVariant(date) : QVariant());
}

void Field::clear()
{
    m_dataSet->setCurrentValue(m_index, QVariant());
}

} // namespace db
