#include "TEditTexts.h"

TEditTexts* EditTexts = nullptr;

TEditTexts::TEditTexts(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditTexts"));
    setWindowTitle(QStringLiteral("Edit Texts"));
    resize(894, 734);
}
