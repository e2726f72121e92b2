#include "SizeBox.h"

#include <QMouseEvent>

SizeBox::SizeBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void SizeBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool before = isChecked();
    QCheckBox::mouseReleaseEvent(event);
    if (isChecked() != before)
        emit mouseClicked();
}
