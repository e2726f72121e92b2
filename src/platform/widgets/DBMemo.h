#pragma once

#include "BoundControl.h"

#include <QPlainTextEdit>

namespace widgets {

/// A memo showing and editing one text field over several lines. The text goes into the field when the
/// focus leaves the memo or the dataset is posted.
class DBMemo : public QPlainTextEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

/// The rich edit with its plain-text setting on: it holds its field as plain text, as a memo does.
class DBRichEdit : public DBMemo
{
    Q_OBJECT
public:
    using DBMemo::DBMemo;
};

} // namespace widgets
