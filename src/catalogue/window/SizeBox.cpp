/*
 * Emits mouseClicked() after a mouse release only when that release changed the checked state,
 * which the base class has already reported through toggled().
 */
#include "SizeBox.h"

#include "platform/ui/HandlerGuard.h"

#include <QMouseEvent>

SizeBox::SizeBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void SizeBox::mouseReleaseEvent(QMouseEvent* event)
try {
    const bool before = isChecked();
    QCheckBox::mouseReleaseEvent(event);
    if (isChecked() != before)
        emit mouseClicked();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}
