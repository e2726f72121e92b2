/*
 * Offers the fill targets the caller lists, together with a colour or none, and maps the chosen
 * list row back to a FillTarget. The rows follow the order of initial.targets, so values() can use
 * the combo index as an index into that vector.
 */
#include "platform/richtext/dialogs/FillColorDialog.h"

#include <QComboBox>

namespace richtext {

namespace {
QString targetKey(FillTarget target)
{
    switch (target) {
    case FillTarget::Text:
        return QStringLiteral("fill.text");
    case FillTarget::Paragraphs:
        return QStringLiteral("fill.paragraphs");
    case FillTarget::Cells:
        return QStringLiteral("fill.cells");
    case FillTarget::Table:
        return QStringLiteral("fill.table");
    }
    // A value outside the four cases gets an empty key.
    return {};
}
} // namespace

FillColorDialog::FillColorDialog(const FillColorValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("fill.title"), language, parent), m_initial(initial)
{
    QStringList keys;
    int index = 0;
    for (std::size_t i = 0; i < initial.targets.size(); ++i) {
        keys << targetKey(initial.targets[i]);
        // If the current target is not listed, row 0 stays chosen. If it is listed twice, the last
        // match wins.
        if (initial.targets[i] == initial.target)
            index = static_cast<int>(i);
    }
    m_target = addChoice(QStringLiteral("fill.applyto"), keys, index);
    m_color = addColor(QStringLiteral("fill.color"), initial.color, QStringLiteral("dialog.nocolor"));
}

FillColorValues FillColorDialog::values() const
{
    FillColorValues v = m_initial;
    const int index = m_target->currentIndex();
    // The index is -1 when the target list is empty, and the initial target is then kept.
    if (index >= 0 && index < static_cast<int>(v.targets.size()))
        v.target = v.targets[static_cast<std::size_t>(index)];
    // An invalid colour here means no fill.
    v.color = m_color->color();
    return v;
}

} // namespace richtext
