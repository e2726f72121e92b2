#include "DBMemo.h"

#include "platform/db/Field.h"
#include "platform/db/TextLength.h"
#include "platform/ui/HandlerGuard.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <limits>

namespace widgets {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), BoundControl(this)
{
    setTabChangesFocus(true);
    // textChanged also follows the program's own setPlainText(); the link's display guard tells them apart.
    connect(this, &QPlainTextEdit::textChanged, this, ui::guardedSlot([this] { contentsChangedByUser(); }));
}

void DBMemo::displayField(db::Field* field)
{
    const bool sized = field && field->kind() == db::FieldKind::Text && field->size() > 0;
    m_size = sized ? field->size() : 0;
    m_unit = sized ? field->textUnit() : db::TextUnit::Characters;
    setPlainText(field ? field->asString() : QString());
}

void DBMemo::storeField(db::Field* field)
{
    field->setAsString(toPlainText());
}

void DBMemo::focusOutEvent(QFocusEvent* event)
try {
    QPlainTextEdit::focusOutEvent(event);
    storeOnLeaving(this, event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

namespace {

/// True for a key whose text the editor inserts, by the rule of Qt's text controls: printable text (a pair of
/// UTF-16 units included), formatting and private-use characters, but nothing typed with Ctrl held alone.
bool insertsText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

qsizetype DBMemo::room() const
{
    if (m_size <= 0)
        return std::numeric_limits<qsizetype>::max();
    // The selection's line ends are paragraph separators, stored as '\n'.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const qsizetype kept = db::textSize(toPlainText(), m_unit) - db::textSize(selected, m_unit);
    return std::max<qsizetype>(m_size - kept, 0);
}

bool DBMemo::insertWhatFits(const QString& text)
{
    if (isReadOnly())
        return false;
    const qsizetype fits = room();
    if (db::textSize(text, m_unit) <= fits)
        return false;
    if (fits > 0)
        insertPlainText(db::leftOfSize(text, fits, m_unit));
    return true;
}

void DBMemo::keyPressEvent(QKeyEvent* event)
try {
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    else if (insertsText(*event))
        typed = event->text();
    if (!typed.isEmpty() && insertWhatFits(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void DBMemo::inputMethodEvent(QInputMethodEvent* event)
try {
    const QString committed = event->commitString();
    const qsizetype fits = room();
    if (committed.isEmpty() || db::textSize(committed, m_unit) <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    shortened.setCommitString(db::leftOfSize(committed, fits, m_unit), event->replacementStart(),
                              event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
try {
    // A paste or a drop: the text as the plain-text editor would insert it.
    if (source->hasText() && insertWhatFits(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

} // namespace widgets
