#include "DateText.h"

#include <array>
#include <vector>

namespace db {

namespace {

/// The order of day ('d'), month ('M') and year ('y') in a locale's short date, and its separator.
struct DateOrder
{
    std::array<char, 3> fields{'d', 'M', 'y'};
    QChar separator = QLatin1Char('/');
};

DateOrder dateOrder(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    DateOrder order;
    std::array<char, 3> seen{};
    int found = 0;
    bool quoted = false;
    bool separatorFound = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const char letter = c.toLatin1();
        if (letter == 'd' || letter == 'M' || letter == 'y') {
            bool known = false;
            for (int i = 0; i < found; ++i)
                known = known || seen[i] == letter;
            if (!known && found < 3)
                seen[found++] = letter;
        } else if (found == 1 && !separatorFound && (c.isPunct() || c.isSymbol())) {
            // The first mark between the first two numbers; blanks and direction marks around it are left out.
            order.separator = c;
            separatorFound = true;
        }
    }
    if (found == 3)
        order.fields = seen;
    return order;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

/// The year ending in the two digits `yy` that lies from eighty years before this year to nineteen after it.
int yearOfTwoDigits(int yy)
{
    const int first = QDate::currentDate().year() - 80;
    return first + ((yy - first) % 100 + 100) % 100;
}

/// The letters a locale's short date writes as they are (the Bulgarian "г."), which a typed date may hold.
QString literalLetters(const QLocale& locale)
{
    QString letters;
    bool quoted = false;
    for (QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted && c.isLetter())
            letters += c;
    }
    return letters;
}

/// The runs of digits of a text, as ASCII digits; false when the text holds a letter other than `allowed`.
bool digitRuns(const QString& text, const QString& allowed, std::vector<QString>& runs)
{
    QString run;
    for (char32_t c : text.toUcs4()) { // some scripts write their digits outside the basic plane
        if (QChar::isDigit(c)) {
            run += QChar(u'0' + QChar::digitValue(c));
            continue;
        }
        if (QChar::isLetter(c) && !allowed.contains(QString::fromUcs4(&c, 1)))
            return false;
        if (!run.isEmpty())
            runs.push_back(run);
        run.clear();
    }
    if (!run.isEmpty())
        runs.push_back(run);
    return true;
}

QDate numericDate(const std::vector<QString>& runs, const QLocale& locale)
{
    if (runs.size() != 3)
        return {};
    std::array<char, 3> fields = dateOrder(locale).fields;
    if (runs[0].size() == 4)
        fields = {'y', 'M', 'd'}; // a year typed first
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& run = runs[i];
        const int value = run.toInt();
        if (fields[i] == 'y') {
            if (run.size() == 3 || run.size() > 4)
                return {};
            year = run.size() <= 2 ? yearOfTwoDigits(value) : value;
        } else {
            if (run.size() > 2)
                return {};
            (fields[i] == 'd' ? day : month) = value;
        }
    }
    return QDate(year, month, day);
}

/// A short date with a month name: read only with a four-digit year, which Qt would otherwise take as
/// given (a year of two digits would be the first century).
QDate namedMonthDate(const QString& text, const QLocale& locale)
{
    int longest = 0, run = 0;
    for (QChar c : text) {
        run = c.isDigit() ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest != 4)
        return {};
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toDate(text, format);
}

} // namespace

QString dateFormat(const QLocale& locale)
{
    const DateOrder order = dateOrder(locale);
    QString format;
    for (char field : order.fields) {
        if (!format.isEmpty())
            format += order.separator;
        format += field == 'd' ? QLatin1String("dd") : field == 'M' ? QLatin1String("MM") : QLatin1String("yyyy");
    }
    return format;
}

QString dateText(const QDate& date, const QLocale& locale)
{
    if (!date.isValid())
        return {};
    const DateOrder order = dateOrder(locale);
    QString text;
    for (char field : order.fields) {
        if (!text.isEmpty())
            text += order.separator;
        text += field == 'd' ? padded(date.day(), 2) : field == 'M' ? padded(date.month(), 2) : padded(date.year(), 4);
    }
    return text;
}

QDate dateFromText(const QString& text, const QLocale& locale)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    std::vector<QString> runs;
    if (digitRuns(typed, literalLetters(locale), runs))
        return numericDate(runs, locale);
    return namedMonthDate(typed, locale);
}

QString timeText(const QTime& time, const QLocale& locale)
{
    // The zone's name ("t") with the brackets some locales put round it.
    QString format;
    bool quoted = false;
    for (QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    format.remove(QLatin1String("()"));
    return locale.toString(time, format.simplified());
}

} // namespace db
