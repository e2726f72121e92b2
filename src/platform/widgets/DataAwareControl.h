#pragma once

namespace db {
class Field;
}

namespace widgets {

/// What a control bound to one field of a data source implements. Its FieldDataLink calls these two;
/// the control calls the link's userChanged() when the user changes its contents.
class DataAwareControl
{
public:
    virtual ~DataAwareControl();

    /// Shows the field's value of the current row; `field` is nullptr when there is nothing to show
    /// (no data source, a closed dataset, no such field). Runs under the link's display guard, so the
    /// control's own change signals raised meanwhile start no edit.
    virtual void displayField(db::Field* field) = 0;
    /// Writes what the user typed into `field`; the dataset is in edit or insert state.
    virtual void storeField(db::Field* field) = 0;
};

} // namespace widgets
