#pragma once

#include "BoundControl.h"

#include "platform/db/TextLength.h"

#include <QPlainTextEdit>

namespace widgets {

/// A memo showing and editing one text field over several lines. The text goes into the field when the
/// focus leaves the memo or the dataset is posted. It takes no more characters than a text field holds (as the
/// database counts them): of a text typed, pasted or dropped beyond that, what does not fit is left out.
class DBMemo : public QPlainTextEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /// How much more text (in the field's unit) the memo takes in place of its selection; no limit when the field
    /// has none.
    qsizetype room() const;
    /// Inserts what fits of `text` when it does not all fit, and says whether it did so.
    bool insertWhatFits(const QString& text);

    int m_size = 0; ///< what the field holds, in m_unit; 0: no limit
    db::TextUnit m_unit = db::TextUnit::Characters;
};

/// The rich edit with its plain-text setting on: it holds its field as plain text, as a memo does.
class DBRichEdit : public DBMemo
{
    Q_OBJECT
public:
    using DBMemo::DBMemo;
};

} // namespace widgets
