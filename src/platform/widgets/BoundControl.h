#pragma once

#include "DataAwareControl.h"

#include <QString>

class QFocusEvent;
class QObject;
class QWidget;

namespace db {
class DataSource;
}

namespace widgets {

class FieldDataLink;

/// The common part of the controls bound to one field of a data source: the link and its settings, and
/// the two moments a control hands to it (the user changed the contents; the focus left the control).
class BoundControl : public DataAwareControl
{
public:
    /// `owner` owns the link (the control itself, as a QObject).
    explicit BoundControl(QObject* owner);
    ~BoundControl() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    FieldDataLink* link() const { return m_link; }

protected:
    /// The user changed the control's contents: starts the edit of the dataset. With no open dataset or
    /// field to take the change, the control shows its field again, so the input is refused.
    void contentsChangedByUser();
    /// Writes a pending change into the field now. A value the field refuses stays in the control,
    /// pending, and the error propagates.
    void storePending();
    /// The focus left `box`: after a move of the user's own (Tab, a click, a shortcut) a pending change
    /// goes into the field; a value the field refuses takes the focus back to `box`, the click that moved
    /// it does nothing more, and the error propagates. A popup or another window taking the focus for a
    /// while stores nothing.
    void storeOnLeaving(QWidget* box, const QFocusEvent* event);

private:
    FieldDataLink* m_link;
};

/// True when the focus left a control by a move of the user's own (Tab, a click, a shortcut, the program moving it
/// on), after which what the control holds goes into its field; false when a popup or another window took the
/// focus for a while (an error box among them).
bool focusMovedOn(const QFocusEvent* event);

} // namespace widgets
