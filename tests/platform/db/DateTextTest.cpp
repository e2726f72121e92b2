/*
 * Tests the db date and time text functions. dateText writes a date in ten ASCII characters, with
 * a four-digit year in the locale's order. dateFromText reads that text back, and also reads the
 * locale's short form, ISO dates and two-digit years in a hundred-year window around today; it
 * refuses anything that is not a valid date. timeText writes the time of day without a zone. The
 * locale tables and years come from the test support header.
 */
#include "platform/db/DateText.h"
#include "support/LocaleDates.h"

#include <QLocale>

#include <gtest/gtest.h>

using testsupport::kDateYears;
using testsupport::kLocaleDates;
using testsupport::withYear;

TEST(DateTextTest, EveryYearKeepsItsFourDigitsInTheLocalesOrderAndReadsBack)
{
    for (const auto& l : kLocaleDates) {
        // The calls without a locale argument are checked against l.form, so they follow the
        // locale this scope sets.
        testsupport::LocaleScope scope(l.locale);
        for (int year : kDateYears) {
            SCOPED_TRACE(std::string(l.locale) + " " + std::to_string(year));
            const QDate date(year, 3, 5);
            const QString text = db::dateText(date);
            EXPECT_EQ(text, withYear(l.form, year));
            // March 5 is used so that padding shows: two-digit day and month, four-digit year and
            // two separators make ten characters.
            EXPECT_EQ(text.size(), 10);
            EXPECT_EQ(date.toString(db::dateFormat()), text);
            EXPECT_EQ(db::dateFromText(text), date);
            EXPECT_EQ(db::dateFromText(QStringLiteral("  ") + text + QStringLiteral(" ")), date);
            EXPECT_EQ(db::dateFromText(withYear(l.typedShort, year)), date);
            EXPECT_EQ(db::dateFromText(date.toString(Qt::ISODate)), date);
        }
    }
}

TEST(DateTextTest, TwoDigitYearsAreTheYearsAroundToday)
{
    const int thisYear = QDate::currentDate().year();
    const int old = thisYear - 60; // e.g. 1965
    struct Case
    {
        const char* locale;
        QString typed;
        QDate read;
    };
    // The window runs from thisYear - 80 to thisYear + 19. If this year were 2025, "1.1.44" reads
    // as 2044, but "1.1.45" reads as 1945.
    const Case cases[] = {
        {"en_US", QStringLiteral("3/5/24"), QDate(2024, 3, 5)},
        {"de_DE", QStringLiteral("05.03.24"), QDate(2024, 3, 5)},
        {"en_GB", QStringLiteral("05/03/24"), QDate(2024, 3, 5)},
        {"en_US", QStringLiteral("12/31/%1").arg(old % 100, 2, 10, QLatin1Char('0')), QDate(old, 12, 31)},
        {"de_DE", QStringLiteral("1.1.%1").arg((thisYear + 19) % 100, 2, 10, QLatin1Char('0')),
         QDate(thisYear + 19, 1, 1)},
        {"de_DE", QStringLiteral("1.1.%1").arg((thisYear + 20) % 100, 2, 10, QLatin1Char('0')),
         QDate(thisYear - 80, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed.toStdString());
        EXPECT_EQ(db::dateFromText(c.typed, QLocale(QLatin1String(c.locale))), c.read);
    }
}

TEST(DateTextTest, TextThatIsNoDateIsRefused)
{
    const QLocale german(QStringLiteral("de_DE"));
    // Refused in turn: empty text, a word, day 32, month 13, February 29 of a non-leap year,
    // three- and five-digit years, a missing year, an extra part, an added time and a month name.
    for (const char* text : {"", "soon", "32.01.2024", "05.13.2024", "29.02.2023", "05.03.202", "05.03.20245", "5.3",
                             "5.3.2024.1", "05.03.2024 12:00", "1.Mär.24"}) {
        EXPECT_FALSE(db::dateFromText(QLatin1String(text), german).isValid()) << text;
    }
    // A month name with a two-digit year is not taken for the first century.
    EXPECT_FALSE(db::dateFromText(QStringLiteral("5 Mar 24"), QLocale::c()).isValid());
}

TEST(DateTextTest, EveryLocaleGivesTenAsciiCharacters)
{
    const QDate date(2024, 11, 6);
    // Every locale Qt knows must give ten ASCII characters and read back both its own text and the
    // locale's short format.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString text = db::dateText(date, locale);
        SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
        ASSERT_EQ(text.size(), 10);
        for (QChar c : text)
            EXPECT_LT(c.unicode(), 128);
        EXPECT_EQ(db::dateFromText(text, locale), date);
        EXPECT_EQ(db::dateFromText(locale.toString(date, QLocale::ShortFormat), locale), date);
    }
}

TEST(DateTextTest, TheTimeOfDayLeavesOutTheZone)
{
    const QTime time(15, 4, 6);
    EXPECT_EQ(db::timeText(time, QLocale::c()), QStringLiteral("15:04:06"));
    EXPECT_EQ(db::timeText(time, QLocale(QStringLiteral("de_DE"))), QStringLiteral("15:04:06"));
    // A 12-hour locale writes the hour without a leading zero and adds the day period.
    EXPECT_EQ(db::timeText(time, QLocale(QStringLiteral("en_US"))), QStringLiteral("3:04:06 PM"));
    EXPECT_EQ(db::timeText(time, QLocale(QStringLiteral("es_ES"))), QStringLiteral("15:04:06"));
}
