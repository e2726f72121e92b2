#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QSpinBox;

namespace richtext {

/// Asks how many rows and columns a cell is split into.
class SplitCellsDialog : public FormDialog
{
    Q_OBJECT
public:
    SplitCellsDialog(const SplitValues& initial, const QString& language, QWidget* parent = nullptr);

    SplitValues values() const;

private:
    QSpinBox* m_rows;
    QSpinBox* m_columns;
};

} // namespace richtext
