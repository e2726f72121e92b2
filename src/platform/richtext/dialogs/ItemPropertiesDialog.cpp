/*
 * Shows one of two forms, picked by ItemValues::isPicture: a horizontal line's thickness and
 * colour, or a picture's size, a keep-proportions check, a natural-size button and an alignment
 * choice. Only the chosen form's widgets are built, and the others stay null. values() branches on
 * the same flag and starts from a copy of the initial values, so fields the form doesn't show pass
 * through unchanged.
 */
#include "platform/richtext/dialogs/ItemPropertiesDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace richtext {

ItemPropertiesDialog::ItemPropertiesDialog(const ItemValues& initial, const QString& language, QWidget* parent)
    : FormDialog(initial.isPicture ? QStringLiteral("picture.title") : QStringLiteral("hline.title"), language, parent),
      m_initial(initial)
{
    if (!initial.isPicture) {
        // The stored width is clamped into the box's 1–50 range first, so an out-of-range width
        // still opens on a valid value.
        m_thickness = addSpin(QStringLiteral("hline.width"), 1, 50, std::clamp(initial.line.Width, 1, 50));
        m_color = addColor(QStringLiteral("hline.color"), toQColor(initial.line.color));
        return;
    }
    m_width = addSpin(QStringLiteral("picture.width"), 1, kMaxPictureSide, std::max(1, initial.width));
    m_height = addSpin(QStringLiteral("picture.height"), 1, kMaxPictureSide, std::max(1, initial.height));
    m_proportional = addCheck(QStringLiteral("picture.proportional"), true);
    auto* natural = new QPushButton(text(QStringLiteral("picture.natural")), this);
    natural->setObjectName(QStringLiteral("picture.natural"));
    form()->addRow(text(QStringLiteral("picture.size")), natural);
    // The index is capped at paBottom, so an unknown stored alignment opens on the last entry;
    // values() stores the index as is, so the entry order must follow the alignment values.
    m_align = addChoice(QStringLiteral("picture.align"),
                        {QStringLiteral("picture.baseline"), QStringLiteral("picture.middle"),
                         QStringLiteral("picture.top"), QStringLiteral("picture.bottom")},
                        std::min<int>(initial.align, paBottom));
    // With proportions kept, each side follows the other as the picture's own size has them.
    auto follow = [this](QSpinBox* changed, QSpinBox* other, bool widthChanged) {
        const QSize natural = m_initial.naturalSize;
        if (!m_proportional->isChecked() || natural.isEmpty())
            return;
        // Example: changing the width of a 400×200 picture gives a ratio of 200/400 = 0.5, so a
        // width of 300 sets the height to 150, and never below 1.
        const double ratio =
            widthChanged ? double(natural.height()) / natural.width() : double(natural.width()) / natural.height();
        // Blocking stops the other box's valueChanged from calling follow back and rescaling the
        // side just typed.
        const QSignalBlocker blocker(other);
        other->setValue(std::max(1, qRound(changed->value() * ratio)));
    };
    connect(m_width, &QSpinBox::valueChanged, this, [this, follow] { follow(m_width, m_height, true); });
    connect(m_height, &QSpinBox::valueChanged, this, [this, follow] { follow(m_height, m_width, false); });
    connect(natural, &QPushButton::clicked, this, [this] {
        // Both boxes are blocked, so setting the width doesn't rescale the height before the
        // height is set itself.
        const QSignalBlocker blockWidth(m_width);
        const QSignalBlocker blockHeight(m_height);
        m_width->setValue(m_initial.naturalSize.width());
        m_height->setValue(m_initial.naturalSize.height());
    });
    // Without a known natural size the button would have nothing to restore.
    natural->setEnabled(!initial.naturalSize.isEmpty());
}

ItemValues ItemPropertiesDialog::values() const
{
    ItemValues v = m_initial;
    if (!v.isPicture) {
        v.line.Width = m_thickness->value();
        v.line.color = fromQColor(m_color->color());
        return v;
    }
    v.width = m_width->value();
    v.height = m_height->value();
    v.align = static_cast<std::uint8_t>(m_align->currentIndex());
    return v;
}

} // namespace richtext
