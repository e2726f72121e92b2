/*
 * Carries out the folder edits of the category tree: insert and delete by the Ins and Del buttons,
 * rename through the box over the tree, and cut and paste of folders. Each edit writes through
 * dmMain's queries or the tree dataset; insert, rename and paste then call saveAndWalkBack, which
 * saves and reopens the tree database, repaints the tree and walks back to the node recorded on
 * the form, while delete walks to the parent instead. The constructor needs form->categoryTree to
 * exist, since it builds the rename controls into its gbChangeNodeName box.
 */
#include "FolderCommands.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/FolderStatements.h"
#include "explorer/NodePaths.h"
#include "explorer/window/CategoryTree.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/CharacterLimit.h"
#include "platform/widgets/DBTreeView.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The column must exist in the dataset, since the field is used directly.
QString fieldText(db::DataSet* dataSet, const char* column)
{
    return dataSet->fieldByName(QLatin1String(column))->asString();
}

QPushButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // The icon comes from the parent's style, so it is the platform's standard cancel or apply
    // picture.
    button->setIcon(parent->style()->standardIcon(picture));
    button->setGeometry(geometry);
    return button;
}

} // namespace

FolderCommands::FolderCommands(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("FolderCommands"));
    QGroupBox* box = form->categoryTree->gbChangeNodeName;
    TreeNodeNewName = new QLineEdit(QStringLiteral("New Name"), box);
    TreeNodeNewName->setObjectName(QStringLiteral("TreeNodeNewName"));
    TreeNodeNewName->setGeometry(8, 8, 194, 21);
    // The filter turns a left release on the edit into TreeNodeNewNameClick.
    TreeNodeNewName->installEventFilter(this);
    aLbButton1 = pictureButton(box, "aLbButton1", QStyle::SP_DialogCancelButton, QRect(130, 33, 34, 24));
    aLbButton2 = pictureButton(box, "aLbButton2", QStyle::SP_DialogApplyButton, QRect(168, 33, 34, 24));

    connect(form->aRxSpeedButton5, &QToolButton::clicked, this,
            ui::handlerSlot(this, &FolderCommands::aRxSpeedButton5Click, form->aRxSpeedButton5));
    connect(form->aRxSpeedButton4, &QToolButton::clicked, this,
            ui::handlerSlot(this, &FolderCommands::aRxSpeedButton4Click, form->aRxSpeedButton4));
    connect(aLbButton1, &QPushButton::clicked, this,
            ui::handlerSlot(this, &FolderCommands::aLbButton1Click, aLbButton1));
    connect(aLbButton2, &QPushButton::clicked, this,
            ui::handlerSlot(this, &FolderCommands::aLbButton2Click, aLbButton2));
}

bool FolderCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the rename edit counts; the event still goes on to the edit.
    if (watched == TreeNodeNewName && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ui::guarded([this] { TreeNodeNewNameClick(TreeNodeNewName); });
    return QObject::eventFilter(watched, event);
}

void FolderCommands::saveAndWalkBack()
{
    // The order matters: the tree is repainted from the reopened database before GoToNode walks
    // its collapsed roots.
    m_form->SaveAndOpenTreeDatabase();
    m_form->RepaintCategoryTree();
    m_form->GoToNode(m_form->CurrentNodePath, m_form->ParentNodePath);
}

// ---------------------------------------------------------------- Ins and Del

void FolderCommands::aRxSpeedButton5Click(QObject*)
{
    // The permission is read as text from the current row of ftbNodeTypes; only "1" allows the
    // insert.
    if (fieldText(dmMain->ftbNodeTypes, "INSERTING") != QLatin1String("1"))
        return;
    explorer::NewFolder folder;
    // The parent type decides where the new folder's name, type and icon come from; None adds
    // nothing.
    switch (explorer::newFolderSource(fieldText(dmMain->ftbNodeTypes, "NODETYPEPID"))) {
    case explorer::NewFolderSource::ChildType:
        // A root type without a child type gives empty texts here, which the database refuses as integers.
        folder.name = fieldText(dmMain->ftbGetChildNode, "DESCRIPTION");
        folder.nodeTypeId = fieldText(dmMain->ftbGetChildNode, "NODETYPEID");
        folder.iconId = fieldText(dmMain->ftbGetChildNode, "ICONID");
        break;
    case explorer::NewFolderSource::OwnType:
        folder.name = explorer::kSubFolderName;
        folder.nodeTypeId = fieldText(dmMain->ftbTree, "NODETYPEID");
        folder.iconId = fieldText(dmMain->ftbTree, "ICONID");
        break;
    case explorer::NewFolderSource::None:
        return;
    }
    // The new TREEID derives from the form's last TREEID; the parent is the node the tree dataset
    // stands on.
    folder.treeId = explorer::newFolderTreeID(m_form->GetLastTreeID());
    folder.parentTreeId = fieldText(dmMain->ftbTree, "TREEID");

    db::Query* q = dmMain->IBQuery1;
    q->close();
    q->setSql(explorer::insertFolderStatement(folder));
    // The tree shows the new row only after saveAndWalkBack reopens the database.
    q->execSql();
    saveAndWalkBack();
}

void FolderCommands::aRxSpeedButton4Click(QObject*)
{
    // Only "1" in DELETING allows the delete.
    if (fieldText(dmMain->ftbNodeTypes, "DELETING") != QLatin1String("1"))
        return;
    db::Query* q = dmMain->IBQuery1;
    q->close();
    q->setSql(explorer::deleteFolderStatement(fieldText(dmMain->ftbTree, "TREEID")));
    q->execSql();
    // The view alone: the row is gone from the database, the node goes from the tree now.
    widgets::DBTreeView* tree = m_form->categoryTree->JvDBTreeView1;
    tree->removeNode(tree->currentItem());

    m_form->SaveAndOpenTreeDatabase();
    // Walks to the parent folder, with its own parent path derived by walkParentOfPath, since the
    // deleted node has no path left.
    m_form->GoToNode(m_form->ParentNodePath, explorer::walkParentOfPath(m_form->ParentNodePath));
}

// ---------------------------------------------------------------- Rename

void FolderCommands::MoveUpOneLevel1Click(QObject*)
{
    // No longer a name than the column holds: a longer one would only be refused when applied.
    if (db::Field* name = dmMain->ftbTree->findField(QStringLiteral("NODENAME")); name && name->size() > 0)
        widgets::limitCharacters(TreeNodeNewName, name->size(), name->textUnit());
    // Raised above the tree it overlays before it is shown.
    QGroupBox* box = m_form->categoryTree->gbChangeNodeName;
    box->raise();
    box->show();
}

void FolderCommands::TreeNodeNewNameClick(QObject*)
{
    // A click empties the edit, so the starting text "New Name" does not stay in front of the
    // typed name.
    TreeNodeNewName->clear();
}

void FolderCommands::aLbButton1Click(QObject*)
{
    m_form->categoryTree->gbChangeNodeName->hide();
    // Discards any pending edit of the tree row, so the node keeps its old name.
    dmMain->ftbTree->cancel();
}

void FolderCommands::aLbButton2Click(QObject*)
{
    db::Table* tree = dmMain->ftbTree;
    try {
        // Enters edit only when the row is neither editing nor inserting, so a pending insert is
        // posted with the new name.
        if (tree->state() != db::DataSetState::Edit && tree->state() != db::DataSetState::Insert)
            tree->edit();
        tree->fieldByName(QStringLiteral("NODENAME"))->setAsString(TreeNodeNewName->text());
        tree->post();
    } catch (...) {
        // A name the database refuses is not left pending: the tree table would stay in edit state, every
        // move of the tree would try the post again, and the next rename would go to the node moved to.
        tree->cancel();
        // Rethrown after the cancel, so the refusal still leaves this handler and saveAndWalkBack
        // and the hide below are skipped.
        throw;
    }
    saveAndWalkBack();
    // Hidden only after a successful post; after a refusal the box stays open with the typed name.
    m_form->categoryTree->gbChangeNodeName->hide();
}

// ---------------------------------------------------------------- Cut Node and Paste Node

void FolderCommands::Cut1Click(QObject*)
{
    // Records the cut folder on the form; nothing moves until Paste1Click, and a second cut
    // replaces the first.
    m_form->CutNodeTreeID = fieldText(dmMain->ftbTree, "TREEID");
    m_form->CutNodeTypeID = fieldText(dmMain->ftbTree, "NODETYPEID");
    m_form->categoryTree->Paste1->setVisible(true);
}

void FolderCommands::Paste1Click(QObject*)
{
    db::Query* q = dmMain->sqlOnClick;
    q->close();
    q->clearSql();
    q->setSql(explorer::nodeTypeStatement(m_form->CutNodeTypeID));
    q->open();
    // The parent type of the cut folder's type feeds the paste rule together with the target's
    // type.
    const QString cutParentTypeId = fieldText(q, "NODETYPEPID");

    const QString targetTreeId = fieldText(dmMain->ftbTree, "TREEID");
    const QString targetTypeId = fieldText(dmMain->ftbTree, "NODETYPEID");
    if (!explorer::folderPasteTypeAllowed(targetTypeId, m_form->CutNodeTypeID, cutParentTypeId))
        return;
    // Refused like any other paste the rule does not allow: onto the folder itself or below its descendants.
    if (explorer::liesOnNodePath(explorer::FormNodeTreePathByTreeIDs(targetTreeId), m_form->CutNodeTreeID))
        return;

    q->close();
    // The move reuses sqlOnClick, closed first like the query above.
    q->setSql(explorer::moveFolderStatement(targetTreeId, m_form->CutNodeTreeID));
    q->open();
    saveAndWalkBack();
    // Cleared after the walk back, and Paste hides until the next cut; CutNodeTypeID keeps its
    // value.
    m_form->CutNodeTreeID.clear();
    m_form->categoryTree->Paste1->setVisible(false);
}
