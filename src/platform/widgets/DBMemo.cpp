#include "DBMemo.h"

#include "platform/db/Field.h"

#include <QFocusEvent>

namespace widgets {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), BoundControl(this)
{
    setTabChangesFocus(true);
    // textChanged also follows the program's own setPlainText(); the link's display guard tells them apart.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { contentsChangedByUser(); });
}

void DBMemo::displayField(db::Field* field)
{
    setPlainText(field ? field->asString() : QString());
}

void DBMemo::storeField(db::Field* field)
{
    field->setAsString(toPlainText());
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    storeOnLeaving(this, event);
}

} // namespace widgets
