#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace richtext {

/// Properties of the item at the caret: a picture's shown size (its proportions kept on request) and alignment on
/// its line, or a horizontal line's thickness and colour.
class ItemPropertiesDialog : public FormDialog
{
    Q_OBJECT
public:
    ItemPropertiesDialog(const ItemValues& initial, const QString& language, QWidget* parent = nullptr);

    ItemValues values() const;

private:
    ItemValues m_initial;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_proportional = nullptr;
    QComboBox* m_align = nullptr;
    QSpinBox* m_thickness = nullptr;
    ColorButton* m_color = nullptr;
};

} // namespace richtext
