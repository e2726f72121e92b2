/*
 * A date editor bound to a field: a line edit for typing, and a button that opens a calendar in a
 * popup frame. Typing a date and picking one both reach contentsChangedByUser(), which starts the
 * edit. The event filter catches the line edit losing focus and stores the text through
 * storeOnLeaving(). displayField() and storeField() move the value between the field and the text
 * as strings.
 */
#include "DBDateEdit.h"

#include "platform/db/DateText.h"
#include "platform/db/Field.h"
#include "platform/ui/HandlerGuard.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

DBDateEdit::DBDateEdit(QWidget* parent) : QWidget(parent), BoundControl(this)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setText(QStringLiteral("..."));
    // A click on the button leaves the focus in the line edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focusing the widget focuses the line edit.
    setFocusProxy(m_edit);

    // Qt::Popup makes the frame close when the user clicks outside it.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::Box);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(m_calendar);

    connect(m_edit, &QLineEdit::textEdited, this, ui::guardedSlot([this] { contentsChangedByUser(); }));
    connect(m_button, &QToolButton::clicked, this, &DBDateEdit::showCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, ui::guardedSlot(this, &DBDateEdit::pickDate));
    // clicked and activated (Enter or a double-click) both pick the date.
    connect(m_calendar, &QCalendarWidget::activated, this, ui::guardedSlot(this, &DBDateEdit::pickDate));
    m_edit->installEventFilter(this);
}

void DBDateEdit::showCalendar()
{
    const QString text = m_edit->text().trimmed();
    QDate date = db::dateFromText(text);
    // Today is used only for empty text when m_defaultToday is set. Unreadable text leaves the
    // calendar's selection as it was.
    if (!date.isValid() && text.isEmpty() && m_defaultToday)
        date = QDate::currentDate();
    if (date.isValid())
        m_calendar->setSelectedDate(date);
    m_popup->adjustSize();
    // Places the popup just under the control's bottom-left corner, in screen coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DBDateEdit::pickDate(const QDate& date)
{
    m_popup->hide();
    // The popup is hidden first, so it closes even when the date is invalid.
    if (!date.isValid())
        return;
    m_edit->setText(db::dateText(date));
    // setText() does not emit textEdited, so the edit is started here directly.
    contentsChangedByUser();
    m_edit->setFocus();
}

void DBDateEdit::displayField(db::Field* field)
{
    // A null field shows an empty text.
    m_edit->setText(field ? field->asString() : QString());
}

void DBDateEdit::storeField(db::Field* field)
{
    // setAsString() may refuse the text, and its error passes up through storeOnLeaving().
    field->setAsString(m_edit->text().trimmed());
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* event)
try {
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        storeOnLeaving(m_edit, static_cast<QFocusEvent*>(event));
    // The event still goes on to the line edit after the store.
    return QWidget::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    // A refused store is shown at once because the focus change is the user's, and the FocusOut
    // event is then taken.
    return true;
}

} // namespace widgets
