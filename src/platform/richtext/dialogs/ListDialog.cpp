/*
 * Edits a paragraph list's marker, level and first number through a combo box whose index is the
 * list kind plus one, with index 0 meaning no list. The constructor adds the one and values()
 * takes it off again, so the entry order must match the kind values.
 */
#include "platform/richtext/dialogs/ListDialog.h"

#include <QComboBox>
#include <QSpinBox>

namespace richtext {

ListDialog::ListDialog(const ListValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("list.title"), language, parent)
{
    // The first entry is no list; the others are the markers in their order.
    m_kind = addChoice(QStringLiteral("list.kind"),
                       {QStringLiteral("list.none"), QStringLiteral("list.bullet"), QStringLiteral("list.circle"),
                        QStringLiteral("list.square"), QStringLiteral("list.decimal"),
                        QStringLiteral("list.loweralpha"), QStringLiteral("list.upperalpha"),
                        QStringLiteral("list.lowerroman"), QStringLiteral("list.upperroman")},
                       initial.inList ? std::min<int>(initial.list.Kind, lkUpperRoman) + 1 : 0);
    // The level is shown one-based: a stored level 0 appears as 1, and values() subtracts one
    // again.
    m_level = addSpin(QStringLiteral("list.level"), 1, kMaxListLevel + 1, initial.list.Level + 1);
    m_start = addSpin(QStringLiteral("list.start"), 0, 9999, initial.list.Start);
    // Runs on every kind change and once at the end of construction, so the boxes' enabled state
    // matches the initial kind.
    auto follow = [this](int kind) {
        m_level->setEnabled(kind > 0);
        // Only numbers have a first number.
        m_start->setEnabled(kind > 0 && kind - 1 >= lkDecimal);
    };
    connect(m_kind, &QComboBox::currentIndexChanged, this, follow);
    follow(m_kind->currentIndex());
}

ListValues ListDialog::values() const
{
    ListValues v;
    v.inList = m_kind->currentIndex() > 0;
    // With no list, index 0 would give kind -1; the max keeps it at 0. Level and start are still
    // read, even from disabled boxes.
    v.list.Kind = static_cast<std::uint8_t>(std::max(0, m_kind->currentIndex() - 1));
    v.list.Level = m_level->value() - 1;
    v.list.Start = m_start->value();
    return v;
}

} // namespace richtext
