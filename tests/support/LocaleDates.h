#pragma once

#include <QLocale>
#include <QString>

namespace testsupport {

/// A locale users run the program in, with the text of its one date form for 5 March of year Y (the "Y" stands
/// for the year's four digits), and the same date as a user types it in the locale's short form, with a
/// four-digit year.
struct LocaleDate
{
    const char* locale;
    const char* form;
    const char* typedShort;
};

inline constexpr LocaleDate kLocaleDates[] = {
    {"C.UTF-8", "05/03/Y", "5 Mar Y"},
    {"en_US", "03/05/Y", "3/5/Y"},
    {"de_DE", "05.03.Y", "5.3.Y"},
    {"en_GB", "05/03/Y", "05/03/Y"},
};

/// Years from the first century of file dates to well past the old two-digit and 2107 limits.
inline constexpr int kDateYears[] = {1901, 1970, 2024, 2107, 2200};

/// `pattern` with its "Y" replaced by the four digits of `year`.
inline QString withYear(const char* pattern, int year)
{
    return QString::fromLatin1(pattern).replace(QLatin1Char('Y'), QString::number(year));
}

/// Makes a locale the program's locale while the scope lives, as the user's environment would at start.
class LocaleScope
{
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QLatin1String(name))); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
};

} // namespace testsupport
