/*
 * Builds a form of font controls from a FontInfo, keeps a sample label in step with them, and
 * reads them back into a FontInfo. The constructor fills each field from the initial value and
 * clamps size and script into what the widgets can hold. It then wires every field's change signal
 * to showSample. values() starts from the stored initial FontInfo, so members the form does not
 * show pass through unchanged. showSample() draws whatever values() returns, so the sample and the
 * dialog's result come from the same reading of the widgets.
 */
#include "platform/richtext/dialogs/AdvancedFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace richtext {

AdvancedFontDialog::AdvancedFontDialog(const FontInfo& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("font.title"), language, parent), m_initial(initial)
{
    m_font = new QFontComboBox(this);
    m_font->setCurrentFont(QFont(initial.FontName));
    // A family that is not installed stays as it was, shown as typed.
    m_font->setEditText(initial.FontName);
    addRow(QStringLiteral("font.name"), m_font);
    // The size is clamped into the spin box's range before it is shown, so a stored size of 2000
    // opens as 1638 and values() then returns 1638.
    m_size = addSpin(QStringLiteral("font.size"), 1, 1638, std::clamp(initial.Size, 1, 1638));
    m_bold = addCheck(QStringLiteral("font.bold"), initial.has(fsBold));
    m_italic = addCheck(QStringLiteral("font.italic"), initial.has(fsItalic));
    m_underline = addCheck(QStringLiteral("font.underline"), initial.has(fsUnderline));
    m_strikeOut = addCheck(QStringLiteral("font.strikeout"), initial.has(fsStrikeOut));
    m_overline = addCheck(QStringLiteral("font.overline"), initial.has(fsOverline));
    m_allCaps = addCheck(QStringLiteral("font.allcaps"), initial.has(fsAllCaps));
    // values() stores the list index straight back as Script, so rows 0, 1 and 2 stand for normal,
    // subscript and superscript. Any larger stored value opens on the last row.
    m_script =
        addChoice(QStringLiteral("font.script"),
                  {QStringLiteral("font.normal"), QStringLiteral("font.subscript"), QStringLiteral("font.superscript")},
                  std::min<int>(initial.Script, spSuperscript));
    // QSpinBox clamps a spacing outside -50..200 to the nearer bound, so such a value comes back
    // from values() bounded.
    m_spacing = addSpin(QStringLiteral("font.spacing"), -50, 200, initial.CharSpacing);
    // The window's text colour is the automatic one.
    m_color = addColor(QStringLiteral("font.color"), initial.color == kWindowText ? QColor() : toQColor(initial.color),
                       QStringLiteral("font.automatic"));
    // Choosing no colour here gives an invalid QColor, which values() passes through fromQColor
    // like any other colour.
    m_backColor =
        addColor(QStringLiteral("font.backcolor"), toQColor(initial.BackColor), QStringLiteral("dialog.nocolor"));
    m_sample = new QLabel(text(QStringLiteral("font.sample")), this);
    m_sample->setObjectName(QStringLiteral("font.sample"));
    m_sample->setMinimumSize(300, 60);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setAutoFillBackground(true);
    // The sample spans the form's width, with no label beside it.
    form()->addRow(m_sample);

    // Every field re-runs showSample on change, so the sample always reflects the current widget
    // state.
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut, m_overline, m_allCaps})
        connect(box, &QCheckBox::toggled, this, &AdvancedFontDialog::showSample);
    connect(m_font, &QFontComboBox::currentTextChanged, this, &AdvancedFontDialog::showSample);
    connect(m_size, &QSpinBox::valueChanged, this, &AdvancedFontDialog::showSample);
    connect(m_spacing, &QSpinBox::valueChanged, this, &AdvancedFontDialog::showSample);
    connect(m_script, &QComboBox::currentIndexChanged, this, &AdvancedFontDialog::showSample);
    connect(m_color, &ColorButton::colorChanged, this, &AdvancedFontDialog::showSample);
    connect(m_backColor, &ColorButton::colorChanged, this, &AdvancedFontDialog::showSample);
    // Draws the sample once for the starting values, before any signal has fired.
    showSample();
}

FontInfo AdvancedFontDialog::values() const
{
    // Starts from the initial FontInfo so that members this form has no field for keep their
    // values.
    FontInfo v = m_initial;
    // A blank or whitespace-only family keeps the initial one. "  Arial " is stored as "Arial".
    v.FontName = m_font->currentText().trimmed().isEmpty() ? m_initial.FontName : m_font->currentText().trimmed();
    v.Size = m_size->value();
    v.set(fsBold, m_bold->isChecked());
    v.set(fsItalic, m_italic->isChecked());
    v.set(fsUnderline, m_underline->isChecked());
    v.set(fsStrikeOut, m_strikeOut->isChecked());
    v.set(fsOverline, m_overline->isChecked());
    v.set(fsAllCaps, m_allCaps->isChecked());
    v.Script = static_cast<std::uint8_t>(m_script->currentIndex());
    v.CharSpacing = m_spacing->value();
    // An invalid (automatic) colour maps back to kWindowText, the reverse of the constructor's
    // mapping.
    v.color = m_color->color().isValid() ? fromQColor(m_color->color()) : kWindowText;
    v.BackColor = fromQColor(m_backColor->color());
    return v;
}

void AdvancedFontDialog::showSample()
{
    const FontInfo v = values();
    QFont font = v.font();
    // Overline, capitals and letter spacing are applied on top of v.font() for the sample.
    font.setOverline(v.has(fsOverline));
    font.setCapitalization(v.has(fsAllCaps) ? QFont::AllUppercase : QFont::MixedCase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, v.CharSpacing);
    // Only the sample is capped at 36 points, so a size of 200 is drawn at 36 while values() still
    // reports 200.
    font.setPointSize(std::min(v.Size, 36));
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, toQColor(v.color));
    // With no back colour, the sample takes the palette's Base colour instead.
    palette.setColor(QPalette::Window, v.BackColor == kNoColor ? palette.color(QPalette::Base) : toQColor(v.BackColor));
    m_sample->setPalette(palette);
}

} // namespace richtext
