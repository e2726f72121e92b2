/*
 * Binds a single-line edit to one field. displayField shows the field's text under the field's
 * size limit, with the cursor at the start. Each user edit marks the control as changed, and
 * storeField writes the whole text back once focus leaves.
 */
#include "DBEdit.h"

#include "CharacterLimit.h"

#include "platform/db/Field.h"
#include "platform/ui/HandlerGuard.h"

#include <QFocusEvent>

namespace widgets {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), BoundControl(this)
{
    connect(this, &QLineEdit::textEdited, this, ui::guardedSlot([this] { contentsChangedByUser(); }));
}

void DBEdit::displayField(db::Field* field)
{
    // Only text fields with a positive size get a limit; any other field, or no field at all,
    // passes 0 and characters as the unit.
    const bool sized = field && field->kind() == db::FieldKind::Text && field->size() > 0;
    limitCharacters(this, sized ? field->size() : 0, sized ? field->textUnit() : db::TextUnit::Characters);
    showLimitedText(this, field ? field->asString() : QString());
    setCursorPosition(0);
}

void DBEdit::storeField(db::Field* field)
{
    field->setAsString(text());
}

void DBEdit::focusOutEvent(QFocusEvent* event)
try {
    QLineEdit::focusOutEvent(event);
    storeOnLeaving(this, event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

} // namespace widgets
