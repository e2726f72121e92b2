#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QComboBox;
class QSpinBox;

namespace richtext {

/// The bullets and numbering dialog: no list, or a list's marker, level and first number.
class ListDialog : public FormDialog
{
    Q_OBJECT
public:
    ListDialog(const ListValues& initial, const QString& language, QWidget* parent = nullptr);

    ListValues values() const;

private:
    QComboBox* m_kind;
    QSpinBox* m_level;
    QSpinBox* m_start;
};

} // namespace richtext
