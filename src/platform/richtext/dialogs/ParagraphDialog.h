#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/model/RVStyle.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace richtext {

/// The paragraph dialog (alignment, left, right and first-line indents, spacing before and after, line spacing)
/// or, with `borders`, the borders dialog (sides, width, colour and padding of the border, background).
class ParagraphDialog : public FormDialog
{
    Q_OBJECT
public:
    ParagraphDialog(const ParaInfo& initial, bool borders, const QString& language, QWidget* parent = nullptr);

    ParaInfo values() const;

private:
    ParaInfo m_initial;
    bool m_borders;
    // paragraph
    QComboBox* m_alignment = nullptr;
    QSpinBox* m_leftIndent = nullptr;
    QSpinBox* m_rightIndent = nullptr;
    QSpinBox* m_firstIndent = nullptr;
    QSpinBox* m_spaceBefore = nullptr;
    QSpinBox* m_spaceAfter = nullptr;
    QSpinBox* m_lineSpacing = nullptr;
    // borders
    QCheckBox* m_sides[4] = {};
    QSpinBox* m_width = nullptr;
    ColorButton* m_color = nullptr;
    QSpinBox* m_padding = nullptr;
    ColorButton* m_background = nullptr;
};

} // namespace richtext
