/*
 * Builds the program setup page into the window's frames. It creates a four-picture image list, a
 * data-aware tree over the program parameters, nine two-column grids on pages 1 to 9 of pcParams,
 * and nine navigator buttons in LMDGroupBox5. Everything the page does is driven by the TAB_INDEX
 * field of the parameter row the tree has selected: a click or a followed selection turns the page
 * and sets the heading, and each button looks up the matching list table and runs one dataset
 * operation on it. The data module dmMain must exist before BindDataControls and before any
 * handler runs, because every handler reads the parameter table through it.
 */
#include "SetupPage.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PageControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

/// The setup tree's pictures, 16 x 16: a stack of cards for a group of lists, a ruled sheet for a list; the
/// selected variants lit.
QPixmap paramTreePicture(int index)
{
    // Odd indices are the selected variants, so 0 and 1 are the card stack and 2 and 3 are the
    // ruled sheet.
    const bool selected = index % 2 == 1;
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (index < 2) {
        const QColor card = selected ? QColor(250, 200, 60) : QColor(110, 140, 190);
        // Counting down draws the back card first, so the front card at k = 0 ends up on top. The
        // k = 2 card sits at (5, 1) and is lightened to 150%; the front card sits at (1, 5) at
        // 100%.
        for (int k = 2; k >= 0; --k) {
            p.setPen(QColor(40, 50, 80));
            p.setBrush(card.lighter(100 + 25 * k));
            p.drawRect(1 + 2 * k, 5 - 2 * k, 10, 9);
        }
    } else {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(selected ? QColor(255, 240, 150) : QColor(250, 250, 250));
        p.drawRect(2, 1, 11, 14);
        p.setPen(selected ? QColor(180, 90, 0) : QColor(70, 100, 170));
        // This draws three rules, at y = 4, 7 and 10; the next step, 13, is past the bound.
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(4, y, 11, y);
    }
    return picture;
}

// One grid column: the dataset field, the header caption and the width in pixels passed to
// addColumn.
struct ListColumn
{
    const char* field;
    const char* title;
    int width;
};

/// A grid filling its page of pcParams, with two columns.
widgets::DBGrid* listGrid(QWidget* page, const char* name, const ListColumn& id, const ListColumn& text)
{
    auto* grid = new widgets::DBGrid(page);
    grid->setObjectName(QLatin1String(name));
    grid->addColumn(QLatin1String(id.field), QLatin1String(id.title), id.width);
    grid->addColumn(QLatin1String(text.field), QLatin1String(text.title), text.width);
    // Passing the page as the parent installs this layout on the page, so the grid fills it with a
    // 4 px margin.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    return grid;
}

QString currentEntryField(const char* column)
{
    // The value comes from whatever row of ftbProgramParams is current, so it follows the tree's
    // selection; the named field is dereferenced without a check.
    return dmMain->ftbProgramParams->fieldByName(QLatin1String(column))->asString();
}

} // namespace

SetupPage::SetupPage(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("SetupPage"));

    ilParamTree = new widgets::ImageList(QSize(16, 16), this);
    ilParamTree->setObjectName(QStringLiteral("ilParamTree"));
    // The pictures are added in index order, so an ICONID of 0 to 3 in a parameter row picks the
    // picture that paramTreePicture draws for that index.
    for (int i = 0; i < 4; ++i)
        ilParamTree->add(paramTreePicture(i));

    // The tree links parent and child rows through TREEID and TREEPID, shows PNAME as each node's
    // text and uses ICONID as the index into ilParamTree.
    JvDBTreeView3 = new widgets::DBTreeView(form->LMDGroupBox4);
    JvDBTreeView3->setObjectName(QStringLiteral("JvDBTreeView3"));
    JvDBTreeView3->setGeometry(8, 24, 224, 441);
    JvDBTreeView3->setMasterField(QStringLiteral("TREEID"));
    JvDBTreeView3->setDetailField(QStringLiteral("TREEPID"));
    JvDBTreeView3->setItemField(QStringLiteral("PNAME"));
    JvDBTreeView3->setIconField(QStringLiteral("ICONID"));
    JvDBTreeView3->setImages(ilParamTree);
    JvDBTreeView3->setDragDropMode(QAbstractItemView::NoDragDrop);

    // The lists in the order of TAB_INDEX 1 to 9, each on the page of the same number.
    widgets::PageControl* pages = form->pcParams;
    // The page number k must agree with the position k - 1 of the same table in CurrentList and
    // with the data source in BindDataControls; reordering any one of these alone sends the
    // buttons to a different list from the one shown.
    DBGrid3 = listGrid(pages->widget(1), "DBGrid3", {"ID_MEDIA", "Media", 44}, {"DESCRIPTION", "Description", 263});
    DBGrid4 = listGrid(pages->widget(2), "DBGrid4", {"ID_CATEGORY", "ID", 45}, {"DESCRIPTION", "Description", 264});
    DBGrid8 = listGrid(pages->widget(3), "DBGrid8", {"ID_VIDEO_FORMAT", "ID", 45}, {"DESCRIPTION", "Description", 263});
    DBGrid9 = listGrid(pages->widget(4), "DBGrid9", {"ID_CODEC", "ID", 47}, {"DESCRIPTION", "Description", 263});
    DBGrid10 = listGrid(pages->widget(5), "DBGrid10", {"ID_FRAME_RATE", "ID", 50}, {"FRAME_RATE", "Frame rate", 257});
    DBGrid7 = listGrid(pages->widget(6), "DBGrid7", {"ID_MOVIE_RATING", "ID", 56}, {"DESCRIPTION", "Description", 252});
    DBGrid6 = listGrid(pages->widget(7), "DBGrid6", {"ID_AUDIO_FORMAT", "ID", 51}, {"DESCRIPTION", "Description", 257});
    DBGrid5 =
        listGrid(pages->widget(8), "DBGrid5", {"ID_VIDEO_RESOLUTION", "ID", 53}, {"RESOLUTION", "Description", 256});
    DBGrid11 = listGrid(pages->widget(9), "DBGrid11", {"COUNTRYID", "ID", 36}, {"CNAME", "Name", 256});

    // Each entry holds where to store the created button and the member handler its click runs.
    struct Button
    {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (SetupPage::*handler)(QObject*);
    };
    const Button buttons[] = {
        {&aLbButton16, "aLbButton16", "First", &SetupPage::aLbButton16Click},
        {&aLbButton17, "aLbButton17", "Prior", &SetupPage::aLbButton17Click},
        {&aLbButton18, "aLbButton18", "Next", &SetupPage::aLbButton18Click},
        {&aLbButton19, "aLbButton19", "Last", &SetupPage::aLbButton19Click},
        {&aLbButton20, "aLbButton20", "Ins", &SetupPage::aLbButton20Click},
        {&aLbButton21, "aLbButton21", "Edit", &SetupPage::aLbButton21Click},
        {&aLbButton22, "aLbButton22", "Save", &SetupPage::aLbButton22Click},
        {&aLbButton23, "aLbButton23", "Cancel", &SetupPage::aLbButton23Click},
        {&aLbButton24, "aLbButton24", "Refr", &SetupPage::aLbButton24Click},
    };
    // The buttons step 72 px from x = 8, which puts the ninth at 8 + 8 × 72 = 584; with a width of
    // 66 this leaves a 6 px gap between them.
    int left = 8;
    for (const Button& b : buttons) {
        *b.button = new QPushButton(QLatin1String(b.caption), form->LMDGroupBox5);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setGeometry(left, 24, 66, 25);
        left += 72;
        // The button itself is handed to the handler as its Sender.
        connect(*b.button, &QPushButton::clicked, this, ui::handlerSlot(this, b.handler, *b.button));
    }
    connect(JvDBTreeView3, &widgets::DBTreeView::nodeClicked, this,
            ui::handlerSlot(this, &SetupPage::JvDBTreeView3Click, JvDBTreeView3));
    // Whatever selects an entry (the keyboard, the tree rebuilt by commit-and-reopen), the page and the heading
    // follow it as a click would: the page shown is always the list the buttons act on. The start's entry keeps
    // the start's heading until an entry is clicked.
    new widgets::NodeFollower(
        JvDBTreeView3, [this] { JvDBTreeView3Click(JvDBTreeView3); }, [this] { ShowEntryPage(); });
}

void SetupPage::BindDataControls()
{
    // This dereferences dmMain, so it can only be called once the data module has been created.
    TdmMain* dm = dmMain;
    JvDBTreeView3->setDataSource(dm->dsProgramParams);
    DBGrid3->setDataSource(dm->dsMediaTypes);
    DBGrid4->setDataSource(dm->dsMovieCategories);
    DBGrid8->setDataSource(dm->dsVideoFormat);
    DBGrid9->setDataSource(dm->dsCodecs);
    DBGrid10->setDataSource(dm->dsFrameRates);
    DBGrid7->setDataSource(dm->dsMovieRating);
    DBGrid6->setDataSource(dm->dsAudioFormat);
    DBGrid5->setDataSource(dm->dsVideoResolution);
    DBGrid11->setDataSource(dm->dsCountriesParam);
}

// ---------------------------------------------------------------- the tree

void SetupPage::JvDBTreeView3Click(QObject*)
{
    // The page is turned first, then the heading takes the entry's LABEL_TEXT.
    ShowEntryPage();
    m_form->lParamName->setText(currentEntryField("LABEL_TEXT"));
}

void SetupPage::ShowEntryPage()
{
    // TAB_INDEX is compared as text with "0" to "9", so "3" shows page 3, while "10", " 3" or an
    // empty value matches nothing and leaves the current page as it is.
    for (int page = 0; page <= 9; ++page)
        if (currentEntryField("TAB_INDEX") == QString::number(page))
            m_form->pcParams->setActivePageIndex(page);
}

// ---------------------------------------------------------------- the buttons

db::Table* SetupPage::CurrentList() const
{
    TdmMain* dm = dmMain;
    // Position k - 1 holds the table for TAB_INDEX k, in the same order as the grids on pages 1 to
    // 9.
    const std::array<db::Table*, 9> lists = {dm->ftbMediaTypes,  dm->ftbMovieCategories, dm->ftbVideoFormat,
                                             dm->ftbCodecs,      dm->ftbFrameRates,      dm->ftbMovieRating,
                                             dm->ftbAudioFormat, dm->ftbVideoResolution, dm->ftbCountriesParam};
    // A TAB_INDEX of "0" falls outside 1 to 9 and yields nullptr, so on page 0 the buttons do
    // nothing.
    for (int k = 1; k <= 9; ++k)
        if (currentEntryField("TAB_INDEX") == QString::number(k))
            return lists[static_cast<std::size_t>(k - 1)];
    return nullptr;
}

void SetupPage::ApplyToCurrentList(void (db::Table::*operation)())
{
    // With no list named, the operation is skipped silently.
    if (db::Table* list = CurrentList())
        (list->*operation)();
}

void SetupPage::aLbButton16Click(QObject*)
{
    ApplyToCurrentList(&db::Table::first);
}

void SetupPage::aLbButton17Click(QObject*)
{
    ApplyToCurrentList(&db::Table::prior);
}

void SetupPage::aLbButton18Click(QObject*)
{
    ApplyToCurrentList(&db::Table::next);
}

void SetupPage::aLbButton19Click(QObject*)
{
    ApplyToCurrentList(&db::Table::last);
}

void SetupPage::aLbButton20Click(QObject*)
{
    ApplyToCurrentList(&db::Table::append);
}

void SetupPage::aLbButton21Click(QObject*)
{
    ApplyToCurrentList(&db::Table::edit);
}

void SetupPage::aLbButton22Click(QObject*)
{
    ApplyToCurrentList(&db::Table::post);
}

void SetupPage::aLbButton23Click(QObject*)
{
    ApplyToCurrentList(&db::Table::cancel);
}

void SetupPage::aLbButton24Click(QObject*)
{
    ApplyToCurrentList(&db::Table::refresh);
}
