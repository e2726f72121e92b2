#pragma once

#include <QObject>

class QEvent;
class QLineEdit;
class QPushButton;
class TForm1;

/// The folder commands of the category tree: insert a sub-folder under the selected node ("Ins"), delete the
/// selected folder ("Del"), rename the selected node in the rename box gbChangeNodeName, and move a folder
/// with "Cut Node" and "Paste Node". What a command may do is decided by the node's type row (INSERTING,
/// DELETING, the paste rule); a refused command does nothing and shows nothing. Each command that writes
/// ends with commit-and-reopen and walks the rebuilt tree back.
class FolderCommands : public QObject
{
    Q_OBJECT
public:
    /// Fills the rename box and connects the tree buttons "Ins" and "Del" and the box's controls.
    explicit FolderCommands(TForm1* form);

    /// "Ins": a folder under the selected node, named and typed after the node's type; walks back to the
    /// node last clicked.
    void aRxSpeedButton5Click(QObject* Sender);
    /// "Del": deletes the selected folder's row alone, no confirmation; walks to the clicked node's parent.
    void aRxSpeedButton4Click(QObject* Sender);

    /// "Rename Node": shows the rename box; the edit keeps the text it last held, and takes no more characters
    /// than NODENAME holds.
    void MoveUpOneLevel1Click(QObject* Sender);
    /// A click into the edit empties it.
    void TreeNodeNewNameClick(QObject* Sender);
    /// Cancel: hides the rename box and drops a name still pending in the tree dataset.
    void aLbButton1Click(QObject* Sender);
    /// Apply: the edit's text becomes the selected node's name, through the tree dataset; commit-and-reopen,
    /// the walk back, the box hidden. A name the database refuses is dropped again and the box stays shown.
    void aLbButton2Click(QObject* Sender);

    /// "Cut Node": remembers the selected folder and shows "Paste Node"; nothing is written.
    void Cut1Click(QObject* Sender);
    /// "Paste Node": moves the cut folder under the selected node when the paste rule allows it.
    void Paste1Click(QObject* Sender);

    QLineEdit* TreeNodeNewName;
    QPushButton* aLbButton1; // cancel
    QPushButton* aLbButton2; // apply

protected:
    /// Turns a mouse click into the edit into TreeNodeNewNameClick (a line edit has no click signal).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Commit-and-reopen, repaint, and the walk back to the node last clicked.
    void saveAndWalkBack();

    TForm1* m_form;
};
