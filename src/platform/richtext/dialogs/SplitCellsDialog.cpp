/*
 * Asks how many rows and columns to split into, using two spin boxes built by the form base, and
 * returns both counts from values().
 */
#include "platform/richtext/dialogs/SplitCellsDialog.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QSpinBox>

namespace richtext {

SplitCellsDialog::SplitCellsDialog(const SplitValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("split.title"), language, parent)
{
    m_rows = addSpin(QStringLiteral("split.rows"), 1, 100, initial.rows);
    // Columns stop at the document's table column limit, while rows stop at a fixed 100.
    m_columns = addSpin(QStringLiteral("split.columns"), 1, limits::kMaxTableColumns, initial.columns);
}

SplitValues SplitCellsDialog::values() const
{
    return {m_rows->value(), m_columns->value()};
}

} // namespace richtext
