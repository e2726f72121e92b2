#pragma once

#include <QObject>
#include <QString>

#include <Qt>

class QAction;
class QGroupBox;
class QMenu;
class TForm1;

namespace widgets {
class DBTreeView;
}

/// The category tree of the database page: the tree JvDBTreeView1 over the folder rows of TREEDB, its menu
/// menDBTreeOnClick, the node-click road that a mouse click on a node runs, the category page that follows
/// a node type, and the walk that brings the rebuilt tree back to a node after commit-and-reopen.
class CategoryTree : public QObject
{
    Q_OBJECT
public:
    /// Builds the tree and its menu into the window's tree frame and connects their events.
    explicit CategoryTree(TForm1* form);

    /// Binds the tree to the data module's dsTree; called once the data module exists.
    void BindDataControls();

    // ---- the node-click road and the category pages
    /// The node-click road: runs after a left mouse click has selected a node (the tree dataset stands on
    /// its row). Records the node in the window's selection state, shows or hides "Cut Node", chooses the
    /// category page and the banner, and refreshes the picture browser whose page is shown.
    void JvDBTreeView1Click(QObject* Sender);
    /// Shows the category page and the banner text of the tree dataset's node type; other types change
    /// nothing.
    void ChangeActiveTab();
    /// Collapses the tree and selects the root of the category page shown.
    void ChangeActiveNode();
    /// The start's selection: gives the tree the focus, selects its first root and gives it the focus again.
    /// The selection state stays empty (the Contacts page already belongs to that root).
    void SelectFirstCategoryRoot();
    /// The user changed the category page (with the keyboard: the banner covers the tabs).
    void pcCategoriesChange(QObject* Sender);

    // ---- the tree walk
    /// Selects the category root of a TREEID (the root table); any other text selects nothing. Either way
    /// the tree gets the focus.
    void GoToRootNode(const QString& id);
    /// Walks the tree to the node of a node path: selects its root now, then posts the key presses (Right,
    /// Down, Enter) that open the way down to it, which the tree handles once the caller's handler has
    /// returned to the event loop. parentPath "-1" marks a category root, which is selected and opened.
    /// An empty path does nothing. Relies on a tree of collapsed roots, as commit-and-reopen leaves it.
    /// Where the walk ends, the page follows the node reached (followSelection).
    void GoToNode(const QString& path, const QString& parentPath);

    // ---- menu items: the folder commands (FolderCommands) and the buttons below the tree
    /// Clicks the tree's "Ins" button.
    void Insert1Click(QObject* Sender);
    /// Clicks the tree's "Del" button.
    void Delete1Click(QObject* Sender);
    void Cut1Click(QObject* Sender);
    void Paste1Click(QObject* Sender);
    /// Clicks the tree's "Scan" button.
    void ScanLocation1Click(QObject* Sender);
    void MoveUpOneLevel1Click(QObject* Sender);

    widgets::DBTreeView* JvDBTreeView1;
    /// The rename box laid over the lower part of the tree, hidden; the rename command fills it.
    QGroupBox* gbChangeNodeName;
    QMenu* menDBTreeOnClick;
    QAction* Insert1;         // "Insert Subcategory"
    QAction* Delete1;         // "Delete Subcategory"
    QAction* Cut1;            // "Cut Node", shown or hidden by every click
    QAction* Paste1;          // "Paste Node", hidden until a cut
    QAction* ScanLocation1;   // "Scan Location"
    QAction* MoveUpOneLevel1; // "Rename Node"

protected:
    /// While a walk's keys are on their way: input the user makes reaches its control only after them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whenever the selected node changes other than by a click (the program's selections, a walk, the
    /// keyboard, the rebuilt tree after commit-and-reopen), the page, the banner and the selection state
    /// follow the node reached once the change is over, as a click on it would make them: the record pages
    /// never show the records of a folder of another category. A node the window already follows keeps the
    /// selection state and has its page shown again.
    void followSelection();
    void walkEnded();
    /// Delivers the keys of the walks on their way now, and the page's following where they end.
    void finishWalks();
    void BuildMenu();
    void ConnectHandlers();
    /// Selects the tree's node number k in display order, when there is one; raises no click.
    void selectNodeNumber(int k);
    /// Posts one key-down event to the tree; the event loop delivers it after the running handler.
    void sendKey(Qt::Key key);

    TForm1* m_form;
    /// The node the page and the selection state were last made to follow.
    QString m_followedId;
    /// Walks whose keys are still on their way: the page follows where a walk ends, not on its way.
    int m_walksPending = 0;
};
