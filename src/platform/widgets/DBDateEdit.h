#pragma once

#include "BoundControl.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

namespace widgets {

/// A date edit: a box holding the field's date as text in the program's date form (db::dateText), and a
/// calendar button beside it that opens a calendar; a date picked there replaces the text. The text goes
/// into the field when the focus leaves the box or the dataset is posted, read as db::dateFromText reads
/// it; an empty text clears the field, a text that is no date is refused with the data layer's error. With DefaultToday on, the calendar of an empty
/// box opens on today's date.
class DBDateEdit : public QWidget, public BoundControl
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void setDefaultToday(bool on) { m_defaultToday = on; }
    bool defaultToday() const { return m_defaultToday; }

    /// The text box and the calendar button, and the calendar the button opens.
    QLineEdit* editor() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }
    QCalendarWidget* calendar() const { return m_calendar; }
    /// Opens the calendar under the box, on the box's date (today's for an empty box with DefaultToday).
    void showCalendar();

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickDate(const QDate& date);

    QLineEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
    bool m_defaultToday = false;
};

} // namespace widgets
