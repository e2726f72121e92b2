#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QComboBox;

namespace richtext {

/// A fill colour (or none) and what it is given to: the selected text, paragraphs, cells or the table.
class FillColorDialog : public FormDialog
{
    Q_OBJECT
public:
    FillColorDialog(const FillColorValues& initial, const QString& language, QWidget* parent = nullptr);

    FillColorValues values() const;

private:
    FillColorValues m_initial;
    QComboBox* m_target;
    ColorButton* m_color;
};

} // namespace richtext
