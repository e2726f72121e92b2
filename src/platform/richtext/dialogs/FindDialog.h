#pragma once

#include "platform/richtext/dialogs/EditorDialogs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace richtext {

/// The find dialog, and with a replacement box the replace dialog: it stays open beside the editor and runs
/// the search commands it was given for each press of its buttons.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    FindDialog(const DialogContext& context, bool replacing, QWidget* parent = nullptr);

    /// Shows `initial` and `replacement` in its boxes, and runs `commands` from now on.
    void start(const FindOptions& initial, const QString& replacement, SearchCommands commands);
    bool replacing() const { return m_replace != nullptr; }
    /// What the boxes ask for.
    FindOptions options() const;

private:
    void updateButtons();

    SearchCommands m_commands;
    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWords;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

} // namespace richtext
