#pragma once

class QWidget;

namespace db {
class DataSet;
}

namespace widgets {

/// Gives the focus to the first control, in the tab order, that `area` shows for a field of `dataSet`: a grid of its
/// rows at the current row's first column, or an edit, memo or box bound to one of its fields, so that what the user
/// types next goes into the current record. False when `area` shows none, the focus staying where it is.
bool focusFirstField(QWidget* area, const db::DataSet* dataSet);

} // namespace widgets
