#pragma once

#include "BoundControl.h"

#include <QLineEdit>

namespace widgets {

/// An edit showing and editing one field as one line of text. A text field's declared size limits what the user
/// makes of it; a longer text the field holds (an older database's, longer in UTF-8) is shown whole. The text goes into
/// the field when the focus leaves the edit or the dataset is posted; a text the field refuses (letters in a number
/// field) raises the data layer's error, and the edit keeps it.
class DBEdit : public QLineEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace widgets
