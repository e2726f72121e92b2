#include "RecordCutPaste.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/RecordCategories.h"
#include "explorer/window/CategoryTree.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <iterator>
#include <type_traits>

namespace {

/// The cut slot of each record category, in the order of explorer::recordCategories().
QString TForm1::*const kCutSlots[] = {
    &TForm1::CutContactID, &TForm1::CutUrlID,      &TForm1::CutTextID,  &TForm1::CutBookID,
    &TForm1::CutNoteID,    &TForm1::CutPasswordID, &TForm1::CutMovieID,
};
static_assert(std::size(kCutSlots) == std::tuple_size_v<std::decay_t<decltype(explorer::recordCategories())>>);

/// A paste whose record is no longer stored under the TREEID it was cut with (posted again since, which gives
/// it a new one, or deleted).
const char* const kRecordNotFound = "The cut record was not found: it was saved or deleted after the cut. Nothing "
                                    "was pasted; cut it again.";

} // namespace

RecordCutPaste::RecordCutPaste(TForm1* form)
    : QObject(form), m_form(form), m_window(form), m_categoryPages(form->pcCategories)
{
    setObjectName(QStringLiteral("RecordCutPaste"));
    menTreeItems = new QMenu(form->pcCategories);
    menTreeItems->setObjectName(QStringLiteral("menTreeItems"));
    Cut2 = menTreeItems->addAction(QStringLiteral("Cut"));
    Cut2->setObjectName(QStringLiteral("Cut2"));
    Paste2 = menTreeItems->addAction(QStringLiteral("Paste"));
    Paste2->setObjectName(QStringLiteral("Paste2"));
    Paste2->setVisible(false);

    // A right click on the category pages, or on a control inside them that has no menu of its own.
    form->pcCategories->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->pcCategories, &QWidget::customContextMenuRequested, this, &RecordCutPaste::popupMenu);
    connect(Cut2, &QAction::triggered, this, ui::handlerSlot(this, &RecordCutPaste::Cut2Click, Cut2));
    connect(Paste2, &QAction::triggered, this, ui::handlerSlot(this, &RecordCutPaste::Paste2Click, Paste2));
    // Enter and exit of the category pages follow the input focus within the main window.
    connect(qApp, &QApplication::focusChanged, this, &RecordCutPaste::onFocusChanged);
}

void RecordCutPaste::popupMenu(const QPoint& at)
{
    // The menu's root item is hidden while the focus is elsewhere; the menu then does not open.
    if (menTreeItems->menuAction()->isVisible())
        menTreeItems->popup(m_form->pcCategories->mapToGlobal(at));
}

bool RecordCutPaste::insideCategoryPages(const QWidget* widget) const
{
    return widget && (widget == m_categoryPages || m_categoryPages->isAncestorOf(widget));
}

void RecordCutPaste::onFocusChanged(QWidget* old, QWidget* now)
{
    // The focus also changes while the window is being destroyed, its own members gone already: only the
    // category pages, as long as they live, and the window's address are looked at.
    if (!m_categoryPages)
        return;
    const bool wasInside = insideCategoryPages(old);
    const bool isInside = insideCategoryPages(now);
    if (isInside && !wasInside)
        ui::guarded([this] { pcCategoriesEnter(m_categoryPages); });
    // Focus going to another window (or to none) is no exit: the window keeps its focused control.
    else if (wasInside && !isInside && now && now->window() == m_window)
        ui::guarded([this] { pcCategoriesExit(m_categoryPages); });
}

void RecordCutPaste::pcCategoriesEnter(QObject*)
{
    menTreeItems->menuAction()->setVisible(true);
}

void RecordCutPaste::pcCategoriesExit(QObject*)
{
    menTreeItems->menuAction()->setVisible(false);
}

void RecordCutPaste::emptySlots()
{
    for (QString TForm1::*slot : kCutSlots)
        (m_form->*slot).clear();
}

void RecordCutPaste::Cut2Click(QObject*)
{
    emptySlots();
    Paste2->setVisible(false);
    const explorer::RecordCategory* category =
        explorer::recordCategoryOfPage(m_form->pcCategories->activePage()->objectName());
    if (!category)
        return;
    db::Table* records = dmMain->*category->dataSet;
    // A record being edited is posted first, so that the TREEID kept is the one its post gives it. A new record
    // that holds nothing typed stays as it is: it has no TREEID, and nothing is cut.
    records->updateRecord();
    if (records->modified())
        records->post();
    else if (records->state() == db::DataSetState::Edit)
        records->cancel();
    QString& slot = m_form->*kCutSlots[category->index];
    slot = records->fieldByName(QStringLiteral("TREEID"))->asString();
    if (!slot.isEmpty())
        Paste2->setVisible(true);
}

void RecordCutPaste::Paste2Click(QObject*)
{
    widgets::DBTreeView* tree = m_form->categoryTree->JvDBTreeView1;
    const explorer::RecordCategory* moved = nullptr;
    QString movedId;
    bool found = false;
    for (const explorer::RecordCategory& category : explorer::recordCategories()) {
        const QString& slot = m_form->*kCutSlots[category.index];
        if (slot.isEmpty())
            continue;
        if (!explorer::recordPasteAllowed(category, m_form->CurrentNodeTypeID)) {
            tree->collapseAllNodes();
            tree->selectNode(tree->topLevelItem(category.index));
            tree->setFocus();
            ui::dialogs().showMessage(QLatin1String(category.message));
            return;
        }
        // A contact's album lies in the contact's folder too (the album page shows the rows of both
        // identifiers): it goes along from the folder the contact leaves, which is known only before the move.
        if (category.dataSet == &TdmMain::ftbContacts)
            dmMain->ContactAlbumFollows(slot, m_form->CurrentTreeID);
        db::Query* q = dmMain->sqlMoveTreeItem;
        q->close();
        q->setSql(explorer::moveRecordStatement(category, m_form->CurrentTreeID, slot));
        q->execSql();
        moved = &category;
        movedId = slot;
        found = q->rowsAffected() > 0;
        break;
    }
    tree->setFocus();
    emptySlots();
    Paste2->setVisible(false);
    if (!moved)
        return;
    if (!found) {
        ui::dialogs().showMessage(QLatin1String(kRecordNotFound));
        return;
    }
    ShowPastedRecord(*moved, movedId);
}

void RecordCutPaste::ShowPastedRecord(const explorer::RecordCategory& category, const QString& recordTreeId)
{
    // The folder pasted into is the node last clicked; the tree shows it selected, unless moved since.
    widgets::DBTreeView* tree = m_form->categoryTree->JvDBTreeView1;
    if (dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString() != m_form->CurrentTreeID)
        if (QTreeWidgetItem* folder = tree->findNode(m_form->CurrentTreeID))
            tree->selectNode(folder);
    db::Table* records = dmMain->*category.dataSet;
    records->refresh();
    records->locate(QStringLiteral("TREEID"), recordTreeId);
}
