#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/model/RVStyle.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace richtext {

/// The advanced font dialog: font, size, style, text and back colour, overline, all capitals, sub- and
/// superscript and letter spacing of a text style, with a sample.
class AdvancedFontDialog : public FormDialog
{
    Q_OBJECT
public:
    AdvancedFontDialog(const FontInfo& initial, const QString& language, QWidget* parent = nullptr);

    FontInfo values() const;

private:
    void showSample();

    FontInfo m_initial;
    QFontComboBox* m_font;
    QSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeOut;
    QCheckBox* m_overline;
    QCheckBox* m_allCaps;
    QComboBox* m_script;
    QSpinBox* m_spacing;
    ColorButton* m_color;
    ColorButton* m_backColor;
    QLabel* m_sample;
};

} // namespace richtext
