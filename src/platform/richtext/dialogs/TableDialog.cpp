#include "platform/richtext/dialogs/TableDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace richtext {

namespace {
// Rows and columns a table may be given at once: enough for any real table, small enough to lay out.
constexpr int kMaxRows = 500;
constexpr int kMaxColumns = 64;
} // namespace

TableDialog::TableDialog(const TableValues& initial, bool inserting, const QString& language, QWidget* parent)
    : FormDialog(inserting ? QStringLiteral("inserttable.title") : QStringLiteral("tableproperties.title"), language,
                 parent),
      m_initial(initial), m_inserting(inserting)
{
    if (inserting) {
        m_rows = addSpin(QStringLiteral("table.rows"), 1, kMaxRows, initial.rows);
        m_columns = addSpin(QStringLiteral("table.columns"), 1, kMaxColumns, initial.columns);
    }
    m_autoWidth = addCheck(QStringLiteral("table.autowidth"), initial.width <= 0);
    m_width = addSpin(QStringLiteral("table.width"), 1, 10000, initial.width > 0 ? initial.width : 100);
    m_widthUnit =
        addChoice(QStringLiteral("table.widthunit"), {QStringLiteral("table.percent"), QStringLiteral("table.pixels")},
                  initial.widthInPercent ? 0 : 1);
    auto followAuto = [this](bool automatic) {
        m_width->setEnabled(!automatic);
        m_widthUnit->setEnabled(!automatic);
    };
    connect(m_autoWidth, &QCheckBox::toggled, this, followAuto);
    followAuto(m_autoWidth->isChecked());
    if (!inserting)
        m_alignment = addChoice(QStringLiteral("table.alignment"),
                                {QStringLiteral("table.alignleft"), QStringLiteral("table.alignright"),
                                 QStringLiteral("table.aligncenter")},
                                std::clamp(initial.alignment, 0, 2));
    m_border = addSpin(QStringLiteral("table.border"), 0, 20, initial.border);
    if (!inserting) {
        m_borderColor = addColor(QStringLiteral("table.bordercolor"), initial.borderColor, false);
        m_cellSpacing = addSpin(QStringLiteral("table.cellspacing"), 0, 100, initial.cellSpacing);
        m_cellPadding = addSpin(QStringLiteral("table.cellpadding"), 0, 100, initial.cellPadding);
        m_background = addColor(QStringLiteral("table.background"), initial.background, true);
    }
}

TableValues TableDialog::values() const
{
    TableValues v = m_initial;
    if (m_inserting) {
        v.rows = m_rows->value();
        v.columns = m_columns->value();
    }
    v.width = m_autoWidth->isChecked() ? 0 : m_width->value();
    v.widthInPercent = m_widthUnit->currentIndex() == 0;
    if (v.widthInPercent)
        v.width = std::min(v.width, 100);
    v.border = m_border->value();
    if (!m_inserting) {
        v.alignment = m_alignment->currentIndex();
        v.borderColor = m_borderColor->color();
        v.cellSpacing = m_cellSpacing->value();
        v.cellPadding = m_cellPadding->value();
        v.background = m_background->color();
    }
    return v;
}

} // namespace richtext
