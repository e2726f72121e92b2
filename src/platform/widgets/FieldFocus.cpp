/*
 * focusFirstField walks the area's tab order to the first reachable grid or bound control showing
 * the given dataset; boundControlOf maps an inner widget, such as a date edit's line, to its bound
 * control.
 */
#include "FieldFocus.h"

#include "BoundControl.h"
#include "DBGrid.h"
#include "FieldDataLink.h"

#include <QWidget>

namespace widgets {

namespace {

/// The control bound to a field that `widget` belongs to (a date edit's line, say), below `area`; or nullptr.
BoundControl* boundControlOf(QWidget* widget, const QWidget* area)
{
    // Starts at the widget itself and stops below area, so a control enclosing area never matches.
    for (QWidget* w = widget; w && w != area; w = w->parentWidget())
        if (auto* bound = dynamic_cast<BoundControl*>(w))
            return bound;
    return nullptr;
}

} // namespace

bool focusFirstField(QWidget* area, const db::DataSet* dataSet)
{
    if (!area || !dataSet)
        return false;
    // The focus chain is circular; the walk ends when it comes back to area.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (!area->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* grid = qobject_cast<DBGrid*>(w)) {
            if (grid->dataSet() != dataSet || grid->isReadOnly())
                continue;
            grid->setFocus(Qt::OtherFocusReason);
            // Column 0 of the current row; with no current row the index is invalid and the grid
            // keeps its index.
            const QModelIndex first = grid->model()->index(grid->currentIndex().row(), 0);
            if (first.isValid())
                grid->setCurrentIndex(first);
            return true;
        }
        BoundControl* bound = boundControlOf(w, area);
        if (bound && bound->link()->dataSet() == dataSet) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace widgets
