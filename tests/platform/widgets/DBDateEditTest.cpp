/*
 * Tests a date edit bound to the DATE_SAVED field of TREEMOVIES, using the TreeTables fixture's
 * database, window and scripted dialogs. SetUp adds movie 901 with a date and movie 902 without
 * one. makeDateEdit places the date edit and a plain line edit, which serves only as a focus
 * target, because leaving the date edit commits its text. storedDate reads the value back through
 * a reader of its own, so checks see what the database holds. The tests cover display, the
 * calendar popup, refused and cleared text, and four-digit years in every listed locale.
 */
#include "TreeTables.h"

#include "platform/db/DataSet.h"
#include "platform/db/DateText.h"
#include "platform/widgets/DBDateEdit.h"
#include "support/LocaleDates.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

namespace {

class BoundDate : public TreeTables
{
protected:
    void SetUp() override
    {
        TreeTables::SetUp();
        testsupport::Reader writer(data.treePath());
        // Movie 901 has a date and 902 has none; both sit under parent 181, and the tests rely on
        // 901 coming first.
        writer.exec(QStringLiteral(
            "insert into TREEMOVIES (TREEID, TREEPID, TITLE, DATE_SAVED) values (901, 181, 'A', '2003-04-05')"));
        writer.exec(QStringLiteral("insert into TREEMOVIES (TREEID, TREEPID, TITLE) values (902, 181, 'B')"));
    }

    widgets::DBDateEdit* makeDateEdit(db::Table& movies)
    {
        auto* edit = new widgets::DBDateEdit(&window);
        edit->setGeometry(10, 10, 160, 24);
        edit->setDefaultToday(true);
        edit->setDataSource(source(movies));
        edit->setDataField(QStringLiteral("DATE_SAVED"));
        other = new QLineEdit(&window);
        other->setGeometry(10, 50, 100, 24);
        // The window has to be shown for focus changes, clicks and key input to reach the
        // controls.
        showWindow();
        return edit;
    }

    /// The date of a movie as the database holds it, year first; the controls' datasets stay open.
    QString storedDate(int treeId)
    {
        // Commits what has been posted so far, so the separate reader sees it.
        transaction.commitRetaining();
        return testsupport::Reader(data.treePath())
            .value(
                QStringLiteral("select cast(DATE_SAVED as varchar(10)) from TREEMOVIES where TREEID = %1").arg(treeId));
    }

    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(BoundDate, ShowsTheDateAndAnEmptyBoxForNoDate)
{
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBDateEdit* edit = makeDateEdit(movies);
    // The first row shows its date in db::dateText form. Moving to 902, which has no date, empties
    // the box without putting the dataset into Edit.
    EXPECT_EQ(edit->editor()->text(), db::dateText(QDate(2003, 4, 5)));
    movies.next();
    EXPECT_EQ(edit->editor()->text(), QString());
    EXPECT_EQ(movies.state(), db::DataSetState::Browse);
}

TEST_F(BoundDate, TheCalendarOfAnEmptyBoxOpensOnTodayAndADatePickedThereIsStored)
{
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBDateEdit* edit = makeDateEdit(movies);
    movies.next();
    QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
    ASSERT_TRUE(edit->calendar()->isVisible());
    // The box is empty for movie 902, and the calendar opens on today.
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate::currentDate());

    edit->calendar()->setSelectedDate(QDate(2011, 12, 24));
    // Return on the calendar's item view accepts the selected date, closes the popup, writes the
    // field and puts the dataset into Edit.
    QTest::keyClick(edit->calendar()->findChild<QAbstractItemView*>(), Qt::Key_Return);
    EXPECT_FALSE(edit->calendar()->isVisible());
    EXPECT_EQ(edit->editor()->text(), db::dateText(QDate(2011, 12, 24)));
    EXPECT_EQ(movies.state(), db::DataSetState::Edit);
    movies.post();
    // Movie 902 is the current row after next(), so the picked date is stored there.
    EXPECT_EQ(storedDate(902), QStringLiteral("2011-12-24"));
}

TEST_F(BoundDate, ATextThatIsNoDateIsRefusedAndAnEmptyTextClearsTheDate)
{
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBDateEdit* edit = makeDateEdit(movies);
    edit->editor()->setFocus();
    edit->editor()->selectAll();
    QTest::keyClicks(edit->editor(), QStringLiteral("soon"));
    // Leaving the edit is what checks its text. 'soon' is refused with the quoted message, focus
    // is kept in the edit and the dataset stays in Edit.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("'soon' is not a valid date value")}));
    EXPECT_TRUE(edit->editor()->hasFocus());
    EXPECT_EQ(movies.state(), db::DataSetState::Edit);

    edit->editor()->selectAll();
    // An emptied box is not refused on leaving; it sets the field to null.
    QTest::keyClick(edit->editor(), Qt::Key_Delete);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(movies.fieldByName(QStringLiteral("DATE_SAVED"))->isNull());
    movies.post();
    // coalesce turns a null into 'none', so the check tells a cleared date apart from any stored
    // value.
    EXPECT_EQ(stored(QStringLiteral("select coalesce(DATE_SAVED, 'none') from TREEMOVIES where TREEID = 901")),
              QStringLiteral("none"));
}

TEST_F(BoundDate, EveryYearIsShownTypedAndPickedWithItsFourDigitsInEveryLocale)
{
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBDateEdit* edit = makeDateEdit(movies);
    for (const auto& l : testsupport::kLocaleDates) {
        // Each locale is set for one pass over all listed years. SCOPED_TRACE names the locale and
        // year in any failure.
        testsupport::LocaleScope scope(l.locale);
        for (int year : testsupport::kDateYears) {
            SCOPED_TRACE(std::string(l.locale) + " " + std::to_string(year));
            const QString iso = QStringLiteral("%1-03-05").arg(year);
            ASSERT_TRUE(movies.locate(QStringLiteral("TREEID"), 901));
            movies.edit();
            // The date is set on the field directly, so the first check covers only how the box
            // shows the year.
            movies.fieldByName(QStringLiteral("DATE_SAVED"))->setAsDate(QDate(year, 3, 5));
            movies.post();
            EXPECT_EQ(edit->editor()->text(), testsupport::withYear(l.form, year));

            // Typed in the locale's short form with the whole year, then in the form the box shows.
            for (const QString& typed :
                 {testsupport::withYear(l.typedShort, year), testsupport::withYear(l.form, year)}) {
                // The field is cleared and posted first, so a date stored afterwards can only have
                // come from the typing.
                movies.edit();
                movies.fieldByName(QStringLiteral("DATE_SAVED"))->clear();
                movies.post();
                edit->editor()->setFocus();
                edit->editor()->selectAll();
                QTest::keyClicks(edit->editor(), typed);
                other->setFocus(Qt::TabFocusReason);
                // The focus change already put the typed date into the field, and post writes it.
                // storedDate then reads it back year first.
                movies.post();
                EXPECT_EQ(storedDate(901), iso) << typed.toStdString();
                EXPECT_EQ(edit->editor()->text(), testsupport::withYear(l.form, year));
            }

            // Picked in the calendar.
            QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
            // Day 6 differs from the typed day 5, so the stored value proves that the pick, not
            // the typing, was saved.
            edit->calendar()->setSelectedDate(QDate(year, 3, 6));
            QTest::keyClick(edit->calendar()->findChild<QAbstractItemView*>(), Qt::Key_Return);
            // Right after a pick, the box holds the date in db::dateText form.
            EXPECT_EQ(edit->editor()->text(), db::dateText(QDate(year, 3, 6)));
            other->setFocus(Qt::TabFocusReason);
            movies.post();
            EXPECT_EQ(storedDate(901), QStringLiteral("%1-03-06").arg(year));
            // No step in any locale or year may raise an error; the joined list shows any that
            // did.
            EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(QLatin1Char('\n')).toStdString();
        }
    }
}
