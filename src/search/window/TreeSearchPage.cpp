/*
 * Builds the tree-search tab: a result tree linked by TREEID and TREEPID, the statistics boxes,
 * the search text and buttons, and a grid plus a details group on each of the eight result pages
 * listed in resultPages. The constructor only creates widgets and records a Binding for each grid
 * and detail control. BindDataControls attaches them to the data module later, so it must run
 * after dmMain exists. The buttons run RunTreeSearch or ClearTreeSearch under a BusyWindow.
 * Selecting a node switches pcSearchResult to its category's page through ShowResultPage.
 */
#include "TreeSearchPage.h"

#include "PlacedControl.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/CategoryPages.h"
#include "explorer/NodePaths.h"
#include "explorer/window/CategoryTree.h"
#include "platform/ui/BusyWindow.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"
#include "search/TreeSearch.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Chooses which bound control a detail becomes and which layout branch BuildResultPages takes for
// it.
enum class Kind
{
    Edit,
    Memo,
    Picture
};

// With caption nullptr the control starts at left 10 instead of 100 and gets no label.
struct Detail
{
    const char* caption; // nullptr: none
    const char* field;
    Kind kind;
};

struct GridColumn
{
    const char* field;
    // A null title reaches addColumn as an empty QString.
    const char* title; // nullptr: headed by the field's name
};

// Member pointers, so the static table can exist before the form's pages or dmMain: page is
// resolved while building, source while binding.
struct ResultPage
{
    QWidget* TForm1::*page;
    db::DataSource* TdmMain::*source;
    std::vector<GridColumn> columns;
    std::vector<Detail> details;
};

const std::vector<ResultPage>& resultPages()
{
    // Function-local static, built on the first call and shared by every later one.
    static const std::vector<ResultPage> pages = {
        {&TForm1::pcc,
         &TdmMain::dsc,
         {{"FNAME", "First name"}, {"SNAME", "Surname"}, {"FAMYLY", "Last name"}, {"TOWN", "City"}, {"GSM", "Mobile"}},
         {{"City:", "TOWN", Kind::Edit},
          {"e-mail:", "EMAIL1", Kind::Edit},
          {"ICQ:", "ICQNUM", Kind::Edit},
          {"Home phone:", "HOMEPHONE1", Kind::Edit},
          {"Work phone:", "WORKPHONE1", Kind::Edit},
          {"Picture:", "PICTURE", Kind::Picture}}},
        {&TForm1::pcu, &TdmMain::dsu, {{"URL", nullptr}}, {{nullptr, "DESCRIPTION", Kind::Memo}}},
        {&TForm1::pct, &TdmMain::dst, {{"TITLE", "Title"}}, {{nullptr, "DESCRIPTION", Kind::Memo}}},
        {&TForm1::pcb,
         &TdmMain::dsb,
         {{"BNAME", "Name"}},
         {{"Author:", "AUTOR", Kind::Edit}, {"Description:", "DESCRIPTION", Kind::Memo}}},
        {&TForm1::pcn, &TdmMain::dsn, {{"NOTES", "Notes"}}, {{nullptr, "NOTES", Kind::Memo}}},
        {&TForm1::pcp,
         &TdmMain::dsp,
         {{"URLS", "URLs"}, {"USERNAMES", "User name"}},
         {{"User name:", "USERNAMES", Kind::Edit}, {"Description:", "DESCRIPTION", Kind::Memo}}},
        {&TForm1::pcm,
         &TdmMain::dsm,
         {{"TITLE", "Title"}, {"TRANSLATEDTITLE", "Translated title"}},
         {{nullptr, "DESCRIPTION", Kind::Memo}}},
        {&TForm1::pcf,
         &TdmMain::dsf,
         {{"FILENAME", "Name"}, {"FILEDATE", "Date"}, {"FILESIZE", "Size"}},
         {{nullptr, "DESCRIPTION", Kind::Memo}}},
    };
    return pages;
}

} // namespace

TreeSearchPage::TreeSearchPage(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("TreeSearchPage"));
    QWidget* page = form->DCPage12;

    LMDGroupBox7 = placed(new QGroupBox(QStringLiteral("Result Tree"), page), "LMDGroupBox7", QRect(9, 9, 241, 520));
    JvDBTreeView4 = placed(new widgets::DBTreeView(LMDGroupBox7), "JvDBTreeView4", QRect(8, 18, 225, 494));
    JvDBTreeView4->setMasterField(QStringLiteral("TREEID"));
    JvDBTreeView4->setDetailField(QStringLiteral("TREEPID"));
    JvDBTreeView4->setItemField(QStringLiteral("NODENAME"));
    JvDBTreeView4->setIconField(QStringLiteral("ICONID"));
    JvDBTreeView4->setImages(form->ImageList1);

    LMDGroupBox9 = placed(new QGroupBox(QStringLiteral("Statistics"), page), "LMDGroupBox9", QRect(9, 535, 241, 72));
    placedLabel(LMDGroupBox9, "Tree Node Names Found:", QRect(8, 21, 140, 16));
    lmdeCountNodeNames = placed(new QLineEdit(LMDGroupBox9), "lmdeCountNodeNames", QRect(152, 18, 80, 21));
    placedLabel(LMDGroupBox9, "Items Found:", QRect(8, 46, 140, 16));
    lmdeCountItems = placed(new QLineEdit(LMDGroupBox9), "lmdeCountItems", QRect(152, 43, 80, 21));
    lmdeCountNodeNames->setReadOnly(true);
    lmdeCountItems->setReadOnly(true);

    LMDGroupBox10 = placed(new QGroupBox(QStringLiteral("Search Criteria and Options"), page), "LMDGroupBox10",
                           QRect(258, 535, 590, 72));
    eSearchText = placed(new QLineEdit(LMDGroupBox10), "eSearchText", QRect(8, 18, 260, 21));
    aLbButton25 = placed(new QPushButton(QStringLiteral("Search Database"), LMDGroupBox10), "aLbButton25",
                         QRect(274, 16, 130, 25));
    aLbButton27 = placed(new QPushButton(QStringLiteral("Clear last search results"), LMDGroupBox10), "aLbButton27",
                         QRect(410, 16, 172, 25));
    aLbButton26 = placed(new QPushButton(QStringLiteral("Go To Current Node In Database Tab"), LMDGroupBox10),
                         "aLbButton26", QRect(8, 43, 300, 25));

    BuildResultPages();
    ConnectHandlers();
}

void TreeSearchPage::BuildResultPages()
{
    for (const ResultPage& p : resultPages()) {
        // The page's object name prefixes every name made here: for a page named P the grid
        // becomes dbgP, the group gbDetailsP, and a detail on TOWN becomes PTOWN.
        QWidget* page = m_form->*p.page;
        const QString name = page->objectName();
        // placed takes a const char*, so the run-time name is set on the next line instead.
        auto* grid = placed(new widgets::DBGrid(page), "", QRect(4, 4, 558, 250));
        grid->setObjectName(QStringLiteral("dbg") + name);
        for (const GridColumn& c : p.columns)
            grid->addColumn(QLatin1String(c.field), c.title ? QLatin1String(c.title) : QString());
        grid->setReadOnly(true);
        resultGrids.push_back(grid);
        // A grid binding has control nullptr, and BindDataControls tells the two kinds apart by
        // grid being non-null.
        m_bindings.push_back({nullptr, grid, p.source, nullptr});

        auto* details = placed(new QGroupBox(QStringLiteral("Details"), page), "", QRect(4, 260, 558, 205));
        details->setObjectName(QStringLiteral("gbDetails") + name);
        // Captioned edits one below the other, a memo in the rest of the height, the picture on the right.
        int top = 20;
        for (const Detail& d : p.details) {
            // Captioned controls start at 100, leaving 10 to 98 for the label.
            const int left = d.caption ? 100 : 10;
            // A picture's caption is placed above the picture in its own branch.
            if (d.caption && d.kind != Kind::Picture)
                placedLabel(details, d.caption, QRect(10, top + 3, 88, 16));
            widgets::BoundControl* bound = nullptr;
            QWidget* widget = nullptr;
            if (d.kind == Kind::Edit) {
                auto* edit = new widgets::DBEdit(details);
                edit->setReadOnly(true);
                edit->setGeometry(left, top, 250, 22);
                bound = edit;
                widget = edit;
                top += 28;
            } else if (d.kind == Kind::Memo) {
                auto* memo = new widgets::DBMemo(details);
                memo->setReadOnly(true);
                // The memo fills the group to x 548 and y 197 from where it starts. For books the
                // Author edit moves top to 48, so the memo is 448 wide (548 - 100) and 149 high
                // (197 - 48).
                memo->setGeometry(left, top, 548 - left, 197 - top);
                bound = memo;
                widget = memo;
            } else {
                // The picture has a fixed place that ignores top; edits end at x 350 (100 + 250),
                // so it stays to their right.
                placedLabel(details, d.caption, QRect(370, 20, 80, 16));
                auto* picture = new widgets::DBImage(details);
                picture->setStretch(true);
                picture->setGeometry(370, 38, 150, 150);
                bound = picture;
                widget = picture;
            }
            widget->setObjectName(name + QLatin1String(d.field));
            // field points into the static table's string literals, which outlive every binding.
            m_bindings.push_back({bound, nullptr, p.source, d.field});
        }
    }
}

void TreeSearchPage::ConnectHandlers()
{
    connect(aLbButton25, &QPushButton::clicked, this,
            ui::handlerSlot(this, &TreeSearchPage::aLbButton25Click, aLbButton25));
    connect(aLbButton27, &QPushButton::clicked, this,
            ui::handlerSlot(this, &TreeSearchPage::aLbButton27Click, aLbButton27));
    connect(aLbButton26, &QPushButton::clicked, this,
            ui::handlerSlot(this, &TreeSearchPage::aLbButton26Click, aLbButton26));
    connect(JvDBTreeView4, &widgets::DBTreeView::nodeClicked, this,
            ui::handlerSlot(this, &TreeSearchPage::JvDBTreeView4Click, JvDBTreeView4));
    // Whatever selects a node (the keyboard, the tree rebuilt by a search), the result page and the banner follow
    // it as a click would. The start's node keeps the start's banner until a node is clicked.
    new widgets::NodeFollower(
        JvDBTreeView4, [this] { JvDBTreeView4Click(JvDBTreeView4); }, [this] { ShowResultPage(); });
}

void TreeSearchPage::BindDataControls()
{
    // The tree nests rows whose TREEPID equals another row's TREEID, as set in the constructor.
    JvDBTreeView4->setDataSource(dmMain->dsSearchResultsTree);
    for (const Binding& b : m_bindings) {
        if (b.grid) {
            // The source member pointer is resolved against dmMain only now, once the data module
            // exists.
            b.grid->setDataSource(dmMain->*b.source);
        } else {
            b.control->setDataSource(dmMain->*b.source);
            b.control->setDataField(QLatin1String(b.field));
        }
    }
}

void TreeSearchPage::aLbButton25Click(QObject*)
{
    // The BusyWindow lives for the whole search; its alive() is the heartbeat the search calls
    // between steps.
    ui::BusyWindow busy(m_form);
    const search::TreeSearchCounts counts = search::RunTreeSearch(eSearchText->text(), [&busy] { busy.alive(); });
    lmdeCountNodeNames->setText(counts.nodeNames);
    lmdeCountItems->setText(counts.items);
}

void TreeSearchPage::aLbButton27Click(QObject*)
{
    ui::BusyWindow busy(m_form);
    search::ClearTreeSearch([&busy] { busy.alive(); });
}

void TreeSearchPage::JvDBTreeView4Click(QObject*)
{
    // When no category is found, both the banner and the visible result page keep their last
    // state.
    if (const explorer::CategoryPage* category = ShowResultPage())
        m_form->lmdlSearchResult->setText(QLatin1String(category->banner));
}

const explorer::CategoryPage* TreeSearchPage::ShowResultPage()
{
    // The category comes from NODETYPEID of ftbSearchResultsTree's current record.
    const explorer::CategoryPage* category = explorer::categoryPageOfNodeType(
        dmMain->ftbSearchResultsTree->fieldByName(QStringLiteral("NODETYPEID"))->asString());
    if (category)
        m_form->pcSearchResult->setActivePage(
            m_form->pcSearchResult->findChild<QWidget*>(QLatin1String(category->searchResultPage)));
    return category;
}

void TreeSearchPage::aLbButton26Click(QObject*)
{
    // The tab switches first, so the database page shows even when there is nothing to walk to.
    m_form->PageControl1->setActivePage(m_form->DCPage1);
    db::Table* results = dmMain->ftbSearchResultsTree;
    // With an inactive or empty result table there is no current node, and the walk is skipped.
    if (!results->active() || results->isEmpty())
        return;
    const QString parentId = results->fieldByName(QStringLiteral("TREEPID"))->asString();
    const QString id = results->fieldByName(QStringLiteral("TREEID"))->asString();
    // A parent id of "-1" is passed on as it is; any other parent id is turned into its path.
    const QString parentPath =
        parentId == QLatin1String("-1") ? parentId : explorer::FormNodeTreePathByTreeIDs(parentId);
    const QString path = explorer::FormNodeTreePathByTreeIDs(id);
    // The walk counts nodes from the collapsed roots: whatever the user opened since is closed first.
    m_form->categoryTree->JvDBTreeView1->collapseAllNodes();
    // GoToNode receives the node's path and its parent's path, as built above.
    m_form->GoToNode(path, parentPath);
}
