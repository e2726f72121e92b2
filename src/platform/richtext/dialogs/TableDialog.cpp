/*
 * One form serves two modes: inserting a table (rows, columns, width and border) and editing an
 * existing table's properties (width, alignment, border and its colour, spacing, padding and
 * background). Controls that exist in only one mode stay null in the other. values() reads only
 * the controls built for the current mode, starting from a copy of the initial values so that
 * everything else passes through unchanged. Width is a single signed number: 0 means automatic, a
 * negative value means percent and a positive value means pixels.
 */
#include "platform/richtext/dialogs/TableDialog.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace richtext {

namespace {
// Rows a table may be given at once: enough for any real table, small enough to lay out. The command refuses a
// table beyond the limits of a document.
constexpr int kMaxRows = 500;
} // namespace

TableDialog::TableDialog(const TableValues& initial, bool inserting, const QString& language, QWidget* parent)
    : FormDialog(inserting ? QStringLiteral("inserttable.title") : QStringLiteral("tableproperties.title"), language,
                 parent),
      m_initial(initial), m_inserting(inserting)
{
    const TableInfo& t = initial.table;
    if (inserting) {
        m_rows = addSpin(QStringLiteral("table.rows"), 1, kMaxRows, initial.rows);
        m_columns = addSpin(QStringLiteral("table.columns"), 1, limits::kMaxTableColumns, initial.columns);
    }
    m_autoWidth = addCheck(QStringLiteral("table.autowidth"), t.Width == 0);
    // With automatic width the spin box shows 100. Otherwise it shows the magnitude, so -50 shows
    // as 50 with the percent unit.
    m_width = addSpin(QStringLiteral("table.width"), 1, 10000, t.Width == 0 ? 100 : std::abs(t.Width));
    m_widthUnit = addChoice(QStringLiteral("table.widthunit"),
                            {QStringLiteral("table.percent"), QStringLiteral("table.pixels")}, t.Width > 0 ? 1 : 0);
    // Width and unit can be edited only while automatic width is off. The lambda is called once
    // immediately to match the initial state of the check box.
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
                                std::clamp(t.Alignment, 0, 2));
    m_border = addSpin(QStringLiteral("table.border"), 0, 20, t.BorderWidth);
    if (!inserting) {
        m_borderColor = addColor(QStringLiteral("table.bordercolor"), toQColor(t.BorderColor));
        m_cellSpacing = addSpin(QStringLiteral("table.cellspacing"), 0, 100, t.CellSpacing);
        m_cellPadding = addSpin(QStringLiteral("table.cellpadding"), 0, 100, t.CellPadding);
        m_background =
            addColor(QStringLiteral("table.background"), toQColor(t.Background), QStringLiteral("dialog.nocolor"));
    }
}

TableValues TableDialog::values() const
{
    // Starts from a copy of the initial values, so any field this mode does not show is returned
    // unchanged.
    TableValues v = m_initial;
    TableInfo& t = v.table;
    if (m_inserting) {
        v.rows = m_rows->value();
        v.columns = m_columns->value();
    }
    // Percent as a negative width, pixels as a positive one.
    if (m_autoWidth->isChecked())
        t.Width = 0;
    else if (m_widthUnit->currentIndex() == 0)
        t.Width = -std::min(m_width->value(), 100);
    else
        t.Width = m_width->value();
    t.BorderWidth = m_border->value();
    if (!m_inserting) {
        // These controls exist only when editing properties, which is exactly what the check above
        // guarantees.
        t.Alignment = m_alignment->currentIndex();
        t.BorderColor = fromQColor(m_borderColor->color());
        t.CellSpacing = m_cellSpacing->value();
        t.CellPadding = m_cellPadding->value();
        t.Background = fromQColor(m_background->color());
    }
    return v;
}

} // namespace richtext
