#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace richtext {

/// The insert-table dialog (rows, columns, width, border) and the table-properties dialog (width, alignment,
/// border and its colour, cell spacing and padding, background).
class TableDialog : public FormDialog
{
    Q_OBJECT
public:
    TableDialog(const TableValues& initial, bool inserting, const QString& language, QWidget* parent = nullptr);

    TableValues values() const;

private:
    TableValues m_initial;
    bool m_inserting;
    QSpinBox* m_rows = nullptr;
    QSpinBox* m_columns = nullptr;
    QCheckBox* m_autoWidth;
    QSpinBox* m_width;
    QComboBox* m_widthUnit;
    QComboBox* m_alignment = nullptr;
    QSpinBox* m_border;
    ColorButton* m_borderColor = nullptr;
    QSpinBox* m_cellSpacing = nullptr;
    QSpinBox* m_cellPadding = nullptr;
    ColorButton* m_background = nullptr;
};

} // namespace richtext
