/*
 * Builds a two-field form for a link's shown text and target, and keeps OK enabled only while the
 * target has more than whitespace; values() returns the text as typed and the target trimmed.
 */
#include "platform/richtext/dialogs/HyperlinkDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace richtext {

HyperlinkDialog::HyperlinkDialog(const HyperlinkValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("hyperlink.title"), language, parent)
{
    m_text = addLine(QStringLiteral("hyperlink.text"), initial.text);
    m_target = addLine(QStringLiteral("hyperlink.target"), initial.target);
    m_text->setMinimumWidth(320);
    auto followTarget = [this] {
        buttons()->button(QDialogButtonBox::Ok)->setEnabled(!m_target->text().trimmed().isEmpty());
    };
    connect(m_target, &QLineEdit::textChanged, this, followTarget);
    // Runs once before any edit, so a dialog opened with an empty target starts with OK disabled.
    followTarget();
}

HyperlinkValues HyperlinkDialog::values() const
{
    return {m_text->text(), m_target->text().trimmed()};
}

} // namespace richtext
