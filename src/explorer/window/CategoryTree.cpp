/*
 * Owns the database tree view over the tree dataset, its right-click menu and the hidden rename
 * box, and keeps the window's selection state and category page in step with the selected node. A
 * click runs JvDBTreeView1Click, which records ids and paths on the form, shows or hides Cut and
 * calls ChangeActiveTab; selections made any other way arrive through selectionSettled and
 * followSelection, which runs the click road for a new node. GoToNode selects a root, posts key
 * presses and counts pending walks; each walk's queued walkEnded counts down and, at zero, removes
 * the application event filter and lets the page follow. BindDataControls must run once dmMain
 * exists.
 */
#include "CategoryTree.h"

#include "app/TForm1.h"
#include "catalogue/DiskPaths.h"
#include "datastore/TdmMain.h"
#include "explorer/CategoryPages.h"
#include "explorer/FolderStatements.h"
#include "explorer/NodePaths.h"
#include "explorer/TreeWalk.h"
#include "explorer/window/FolderCommands.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads the current row of the tree dataset, so callers see the node that dataset stands on; the
// column must exist, since the field is used directly.
QString treeField(const char* column)
{
    return dmMain->ftbTree->fieldByName(QLatin1String(column))->asString();
}

} // namespace

CategoryTree::CategoryTree(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("CategoryTree"));
    JvDBTreeView1 = new widgets::DBTreeView(form->TreeFrame);
    JvDBTreeView1->setObjectName(QStringLiteral("JvDBTreeView1"));
    JvDBTreeView1->setMasterField(QStringLiteral("TREEID"));
    JvDBTreeView1->setDetailField(QStringLiteral("TREEPID"));
    JvDBTreeView1->setItemField(QStringLiteral("NODENAME"));
    JvDBTreeView1->setIconField(QStringLiteral("ICONID"));
    JvDBTreeView1->setImages(form->ImageList1);
    JvDBTreeView1->setIndentation(19);
    JvDBTreeView1->setToolTip(QStringLiteral("Use Right Mouse Button For More Functions"));
    // The tree starts no drag, and a drop does nothing: folders move by "Cut Node" and "Paste Node".
    JvDBTreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    auto* layout = new QVBoxLayout(form->TreeFrame);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(JvDBTreeView1);

    gbChangeNodeName = new QGroupBox(form->TreeFrame);
    gbChangeNodeName->setObjectName(QStringLiteral("gbChangeNodeName"));
    // Placed once here from the frame's height now: with a 300-pixel frame the 62-pixel box starts
    // at y 226, 12 pixels above the bottom.
    gbChangeNodeName->setGeometry(15, form->TreeFrame->height() - 62 - 12, 210, 62);
    gbChangeNodeName->hide();

    BuildMenu();
    JvDBTreeView1->setPopupMenu(menDBTreeOnClick);
    ConnectHandlers();
}

void CategoryTree::BuildMenu()
{
    menDBTreeOnClick = new QMenu(JvDBTreeView1);
    menDBTreeOnClick->setObjectName(QStringLiteral("menDBTreeOnClick"));
    struct Item
    {
        QAction** action;
        const char* name;
        const char* caption;
    };
    // The order here is the menu order, and the loop writes each action into its member through
    // item.action.
    const Item items[] = {
        {&Insert1, "Insert1", "Insert Subcategory"},
        {&Delete1, "Delete1", "Delete Subcategory"},
        {&Cut1, "Cut1", "Cut Node"},
        {&Paste1, "Paste1", "Paste Node"},
        {&ScanLocation1, "ScanLocation1", "Scan Location"},
        {&MoveUpOneLevel1, "MoveUpOneLevel1", "Rename Node"},
    };
    for (const Item& item : items) {
        *item.action = menDBTreeOnClick->addAction(QLatin1String(item.caption));
        (*item.action)->setObjectName(QLatin1String(item.name));
    }
    // Paste stays hidden until FolderCommands::Cut1Click shows it.
    Paste1->setVisible(false);
}

void CategoryTree::ConnectHandlers()
{
    connect(JvDBTreeView1, &widgets::DBTreeView::nodeClicked, this,
            ui::handlerSlot(this, &CategoryTree::JvDBTreeView1Click, JvDBTreeView1));
    // After the change that moved the selection, and after the keys of a walk already on their way.
    connect(JvDBTreeView1, &widgets::DBTreeView::selectionSettled, this,
            ui::guardedSlot([this] { followSelection(); }));
    // A page change collapses the tree and selects that category's root through ChangeActiveNode.
    connect(m_form->pcCategories, &widgets::PageControl::changed, this,
            ui::handlerSlot(this, &CategoryTree::pcCategoriesChange, m_form->pcCategories));
    connect(Insert1, &QAction::triggered, this, ui::handlerSlot(this, &CategoryTree::Insert1Click, Insert1));
    connect(Delete1, &QAction::triggered, this, ui::handlerSlot(this, &CategoryTree::Delete1Click, Delete1));
    connect(Cut1, &QAction::triggered, this, ui::handlerSlot(this, &CategoryTree::Cut1Click, Cut1));
    connect(Paste1, &QAction::triggered, this, ui::handlerSlot(this, &CategoryTree::Paste1Click, Paste1));
    connect(ScanLocation1, &QAction::triggered, this,
            ui::handlerSlot(this, &CategoryTree::ScanLocation1Click, ScanLocation1));
    connect(MoveUpOneLevel1, &QAction::triggered, this,
            ui::handlerSlot(this, &CategoryTree::MoveUpOneLevel1Click, MoveUpOneLevel1));
}

void CategoryTree::BindDataControls()
{
    JvDBTreeView1->setDataSource(dmMain->dsTree);
}

// ---------------------------------------------------------------- the node-click road

void CategoryTree::JvDBTreeView1Click(QObject*)
{
    TForm1* f = m_form;
    gbChangeNodeName->hide();

    f->CurrentTreeID = treeField("TREEID");
    // Marked as followed at once, so a later selectionSettled for the same node only shows its
    // page again instead of running this road twice.
    m_followedId = f->CurrentTreeID;
    f->CurrentTreePID = treeField("TREEPID");
    f->CurrentNodeTypeID = treeField("NODETYPEID");

    f->CurrentNodePath = explorer::FormNodeTreePathByTreeIDs(f->CurrentTreeID);
    // "-1" marks a category root; its parent path is kept as "-1", which GoToNode reads as
    // selecting and opening that root.
    if (f->CurrentTreePID == QLatin1String("-1"))
        f->ParentNodePath = QStringLiteral("-1");
    else
        f->ParentNodePath = explorer::FormNodeTreePathByTreeIDs(f->CurrentTreePID);

    // A type that may not move hides "Cut Node"; an empty flag and a type without its row show it.
    db::Query* q = dmMain->sqlOnClick;
    // Closed and cleared before the new statement, since sqlOnClick is shared with Paste1Click and
    // must run this node type's statement afresh.
    q->close();
    q->clearSql();
    q->setSql(explorer::nodeTypeStatement(f->CurrentNodeTypeID));
    q->open();
    Cut1->setVisible(q->fieldByName(QStringLiteral("MOVING"))->asString() != QLatin1String("0"));

    ChangeActiveTab();

    QString diskPath;
    // Only node types 212 and 213 get a disk path; for any other type diskPath stays empty.
    if (f->CurrentNodeTypeID == QLatin1String("212") || f->CurrentNodeTypeID == QLatin1String("213"))
        diskPath = catalogue::FormTreePath(f->CurrentTreeID);

    // The Files pager keeps its page while other categories are shown, so these hold for every node.
    if (f->pcFiles->activePage() == f->OriginalImages) {
        // An empty path leaves the road here while OriginalImages is shown, so the contact browser
        // below is not refreshed for such nodes.
        if (diskPath.isEmpty())
            return;
        f->ShowDirImages();
    }
    if (f->pcFiles->activePage() == f->DBImages)
        f->ManageDBImageBrowser();
    if (f->pcCategories->activePage() == f->tsContacts && f->pcContacts->activePage() == f->pDBBrowser)
        f->ManageContactImageBrowser();
}

void CategoryTree::ChangeActiveTab()
{
    // Looks the page up by the dataset's NODETYPEID, not by the tree's current item; a type
    // without a category page returns with page and banner unchanged.
    const explorer::CategoryPage* category = explorer::categoryPageOfNodeType(treeField("NODETYPEID"));
    if (!category)
        return;
    m_form->pcCategories->setActivePage(m_form->pcCategories->findChild<QWidget*>(QLatin1String(category->page)));
    m_form->lCurrentCat->setText(QLatin1String(category->banner));
}

void CategoryTree::followSelection()
{
    // During a walk the selections on its way are ignored; walkEnded calls this again once the
    // last walk's keys are handled.
    if (m_walksPending > 0)
        return;
    QTreeWidgetItem* node = JvDBTreeView1->currentItem();
    if (!node || !dmMain->ftbTree->active())
        return;
    // Compares the node's key with the last followed TREEID: the same node only shows its page
    // again, a different one runs the full click road as if clicked.
    const QString id = widgets::DBTreeView::nodeKey(node).toString();
    if (id == m_followedId)
        ChangeActiveTab();
    else
        JvDBTreeView1Click(JvDBTreeView1);
}

void CategoryTree::walkEnded()
{
    // Counts down only a positive count and returns while other walks remain: two queued walks go
    // 2 to 1 (return), then 1 to 0 (finish).
    if (m_walksPending > 0 && --m_walksPending > 0)
        return;
    // Removed only when the count reaches zero, matching the single install GoToNode makes when it
    // becomes 1.
    qApp->removeEventFilter(this);
    followSelection();
}

bool CategoryTree::eventFilter(QObject* watched, QEvent* event)
try {
    // A click or key made while the command ran (commit-and-reopen takes its time) is handed over by the window
    // system ahead of the keys the command posted: it would act on the category root the walk starts from, on
    // a record of another folder or on none. The walk's own keys are posted, never spontaneous.
    if (m_walksPending > 0 && event->spontaneous()) {
        // Only user input starts the flush; paint, timer and all other events pass untouched.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            // Delivers the walk's keys and its queued walkEnded before this input goes on, so the
            // input acts on the node the walk reaches.
            finishWalks();
            break;
        default:
            break;
        }
    }
    // The event is not consumed; it goes on to its target after the flush.
    return QObject::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    // After an exception is reported, the event is swallowed by returning true.
    return true;
}

void CategoryTree::finishWalks()
{
    // The tree's posted key presses first, then the queued calls posted to this object, so each
    // walkEnded runs after the keys of its walk.
    QCoreApplication::sendPostedEvents(JvDBTreeView1, QEvent::KeyPress);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CategoryTree::ChangeActiveNode()
{
    // Collapsing first makes the active page index the node number of its root among the visible
    // nodes.
    JvDBTreeView1->collapseAllNodes();
    selectNodeNumber(m_form->pcCategories->activePageIndex());
    JvDBTreeView1->setFocus();
}

void CategoryTree::pcCategoriesChange(QObject*)
{
    ChangeActiveNode();
}

// ---------------------------------------------------------------- the tree walk

void CategoryTree::selectNodeNumber(int k)
{
    // A number past the visible nodes gives no node, and then nothing is selected.
    if (QTreeWidgetItem* node = JvDBTreeView1->visibleNode(k))
        JvDBTreeView1->selectNode(node);
}

void CategoryTree::sendKey(Qt::Key key)
{
    // Posted, not sent: the tree handles each key in posting order once control is back in the
    // event loop.
    QCoreApplication::postEvent(JvDBTreeView1, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void CategoryTree::GoToRootNode(const QString& id)
{
    // Any text that is no root id gives -1, and then only the focus moves.
    const int k = explorer::rootNodeNumber(id);
    if (k >= 0)
        selectNodeNumber(k);
    JvDBTreeView1->setFocus();
}

void CategoryTree::GoToNode(const QString& path, const QString& parentPath)
{
    if (path.isEmpty())
        return;
    // The default keys only open the selected root; a path below a root replaces them.
    std::vector<Qt::Key> keys{Qt::Key_Right};
    if (parentPath == QLatin1String("-1")) {
        GoToRootNode(path);
    } else {
        GoToRootNode(explorer::textBeforeFirstBlank(path));
        // The path's first token is the root TREEID; the count-clicks path is read by walkKeys as
        // blank-terminated sibling positions.
        keys = explorer::walkKeys(explorer::FormNodeTreePathByCountClicks(path));
    }
    for (Qt::Key key : keys) {
        sendKey(key);
        JvDBTreeView1->setFocus();
    }
    // Posted behind the keys: the page follows the node the walk reaches.
    if (++m_walksPending == 1)
        qApp->installEventFilter(this);
    // The queued call goes to this object, which finishWalks flushes after the keys; the filter is
    // installed only when the count goes from 0 to 1, so overlapping walks share one install.
    QMetaObject::invokeMethod(
        this, [this] { ui::guarded([this] { walkEnded(); }); }, Qt::QueuedConnection);
}

void CategoryTree::SelectFirstCategoryRoot()
{
    JvDBTreeView1->setFocus();
    if (QTreeWidgetItem* first = JvDBTreeView1->visibleNode(0)) {
        JvDBTreeView1->selectNode(first);
        // Marks the first root as followed without the click road, so a later selectionSettled for
        // it only shows its page again.
        m_followedId = widgets::DBTreeView::nodeKey(first).toString();
    }
    JvDBTreeView1->setFocus();
}

// ---------------------------------------------------------------- menu items

void CategoryTree::Insert1Click(QObject*)
{
    // Menu items forward to the buttons below the tree or to FolderCommands, so menu and buttons
    // run the same code.
    m_form->aRxSpeedButton5->click();
}

void CategoryTree::Delete1Click(QObject*)
{
    m_form->aRxSpeedButton4->click();
}

void CategoryTree::Cut1Click(QObject* Sender)
{
    m_form->folderCommands->Cut1Click(Sender);
}

void CategoryTree::Paste1Click(QObject* Sender)
{
    m_form->folderCommands->Paste1Click(Sender);
}

void CategoryTree::ScanLocation1Click(QObject*)
{
    m_form->aRxSpeedButton3->click();
}

void CategoryTree::MoveUpOneLevel1Click(QObject* Sender)
{
    m_form->folderCommands->MoveUpOneLevel1Click(Sender);
}
