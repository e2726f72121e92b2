#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace db {

/// The one text form of a date: day, month and year as numbers in the order of the locale's short date,
/// a two-digit day and month and a four-digit year, joined by the locale's date separator ("/" where the
/// short date has none): always ten characters, "05.03.2024" in German, "03/05/2024" in US English,
/// "2024-03-05" in Swedish. The digits are ASCII whatever the locale.
QString dateText(const QDate& date, const QLocale& locale = QLocale());

/// The format of dateText() for `locale`, as QDate::toString() takes it ("dd.MM.yyyy").
QString dateFormat(const QLocale& locale = QLocale());

/// Reads a date typed by the user: the form of dateText(), the same numbers without leading zeros, the
/// locale's short date (a two- or four-digit year; a month name where the short date has one, then with a
/// four-digit year only), or year-month-day with a four-digit year first. A two-digit year is the year
/// ending in those digits from eighty years before this year to nineteen years after it ("24" is 2024).
/// Returns an invalid date for text that is no date.
QDate dateFromText(const QString& text, const QLocale& locale = QLocale());

/// The time of day in the locale's long time format without its time-zone name ("15:04:06", "3:04:06 PM").
QString timeText(const QTime& time, const QLocale& locale = QLocale());

} // namespace db
