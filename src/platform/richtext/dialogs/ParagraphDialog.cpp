/*
 * Shows either the paragraph form or the borders form over a ParaInfo, picked by the borders flag.
 * The flag is kept in m_borders so values() reads only the widgets that were built. Results start
 * from a copy of the initial ParaInfo, so the paragraph form leaves border and background as they
 * were, and the borders form leaves indents and spacing alone.
 */
#include "platform/richtext/dialogs/ParagraphDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace richtext {

namespace {
constexpr int kMaxLength = 2000; // pixels: far beyond any page
// The order matches sideKeys and m_sides, so index i pairs each check box with its side bit in
// both the constructor and values().
constexpr BorderSide kSides[] = {bsLeft, bsTop, bsRight, bsBottom};
} // namespace

ParagraphDialog::ParagraphDialog(const ParaInfo& initial, bool borders, const QString& language, QWidget* parent)
    : FormDialog(borders ? QStringLiteral("borders.title") : QStringLiteral("paragraph.title"), language, parent),
      m_initial(initial), m_borders(borders)
{
    if (!borders) {
        // The stored alignment is clamped to the four entries; values() writes the index back, so
        // the entry order must follow the alignment values.
        m_alignment = addChoice(QStringLiteral("paragraph.alignment"),
                                {QStringLiteral("paragraph.left"), QStringLiteral("paragraph.right"),
                                 QStringLiteral("paragraph.center"), QStringLiteral("paragraph.justify")},
                                std::clamp(initial.Alignment, 0, 3));
        m_leftIndent = addSpin(QStringLiteral("paragraph.leftindent"), 0, kMaxLength, initial.LeftIndent);
        m_rightIndent = addSpin(QStringLiteral("paragraph.rightindent"), 0, kMaxLength, initial.RightIndent);
        // Only the first-line indent may go below zero, down to -kMaxLength.
        m_firstIndent = addSpin(QStringLiteral("paragraph.firstindent"), -kMaxLength, kMaxLength, initial.FirstIndent);
        m_spaceBefore = addSpin(QStringLiteral("paragraph.spacebefore"), 0, kMaxLength, initial.SpaceBefore);
        m_spaceAfter = addSpin(QStringLiteral("paragraph.spaceafter"), 0, kMaxLength, initial.SpaceAfter);
        m_lineSpacing = addSpin(QStringLiteral("paragraph.linespacing"), 50, 500, initial.LineSpacing);
        m_lineSpacing->setSuffix(QStringLiteral(" %"));
        m_lineSpacing->setSingleStep(10);
        for (QSpinBox* length : {m_leftIndent, m_rightIndent, m_firstIndent, m_spaceBefore, m_spaceAfter})
            length->setSuffix(QStringLiteral(" px"));
        return;
    }
    const char* sideKeys[] = {"borders.left", "borders.top", "borders.right", "borders.bottom"};
    for (int i = 0; i < 4; ++i)
        m_sides[i] = addCheck(QLatin1String(sideKeys[i]), (initial.Border.Sides & kSides[i]) != 0);
    // Width and padding are clamped into their boxes' ranges first, so stored values outside them
    // still open on a valid number.
    m_width = addSpin(QStringLiteral("borders.width"), 1, 20, std::clamp(initial.Border.Width, 1, 20));
    m_color = addColor(QStringLiteral("borders.color"), toQColor(initial.Border.color));
    m_padding = addSpin(QStringLiteral("borders.padding"), 0, 100, std::clamp(initial.Border.Padding, 0, 100));
    m_background =
        addColor(QStringLiteral("borders.background"), toQColor(initial.Background), QStringLiteral("dialog.nocolor"));
}

ParaInfo ParagraphDialog::values() const
{
    ParaInfo v = m_initial;
    if (!m_borders) {
        v.Alignment = m_alignment->currentIndex();
        v.LeftIndent = m_leftIndent->value();
        v.RightIndent = m_rightIndent->value();
        v.FirstIndent = m_firstIndent->value();
        v.SpaceBefore = m_spaceBefore->value();
        v.SpaceAfter = m_spaceAfter->value();
        v.LineSpacing = m_lineSpacing->value();
        return v;
    }
    // Sides are rebuilt from zero so that unchecked boxes clear their bits; for example, only top
    // and bottom checked gives bsTop | bsBottom.
    v.Border.Sides = 0;
    for (int i = 0; i < 4; ++i)
        if (m_sides[i]->isChecked())
            v.Border.Sides |= kSides[i];
    v.Border.Width = m_width->value();
    v.Border.color = fromQColor(m_color->color());
    v.Border.Padding = m_padding->value();
    v.Background = fromQColor(m_background->color());
    return v;
}

} // namespace richtext
