#include "SimpleSearchPage.h"

#include "PlacedControl.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/ui/BusyWindow.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBGrid.h"
#include "search/SimpleSearch.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

SimpleSearchPage::SimpleSearchPage(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("SimpleSearchPage"));
    QWidget* page = form->DCPage13;

    LMDGroupBox48 = placed(new QGroupBox(QStringLiteral("Criteria"), page), "LMDGroupBox48", QRect(9, 9, 840, 60));
    PlusWords = placed(new QLineEdit(LMDGroupBox48), "PlusWords", QRect(12, 24, 600, 22));
    btnSearchProcedure =
        placed(new QPushButton(QStringLiteral("Search"), LMDGroupBox48), "btnSearchProcedure", QRect(624, 22, 100, 25));

    LMDGroupBox47 = placed(new QGroupBox(QStringLiteral("Results"), page), "LMDGroupBox47", QRect(9, 76, 840, 520));
    ShowSearchResults = placed(new widgets::DBGrid(LMDGroupBox47), "ShowSearchResults", QRect(8, 18, 824, 460));
    ShowSearchResults->addColumn(QStringLiteral("FOUNDEDNODENAME"), QStringLiteral("Node"), 200);
    // The path takes the rest of the grid's width, as a column as wide as its field would.
    ShowSearchResults->addColumn(QStringLiteral("FOUNDEDNODEPATH"), QStringLiteral("Node Path"), 600);
    // The hits are the rows of a query, which nobody edits.
    ShowSearchResults->setReadOnly(true);
    struct Button
    {
        QPushButton** button;
        const char* name;
        const char* caption;
    };
    const Button buttons[] = {
        {&aLbButton12, "aLbButton12", "First"},
        {&aLbButton13, "aLbButton13", "Prev"},
        {&aLbButton14, "aLbButton14", "Next"},
        {&aLbButton15, "aLbButton15", "Last"},
    };
    int left = 8;
    for (const Button& b : buttons) {
        *b.button = placed(new QPushButton(QLatin1String(b.caption), LMDGroupBox47), b.name, QRect(left, 486, 90, 25));
        left += 96;
    }
    ConnectHandlers();
}

void SimpleSearchPage::ConnectHandlers()
{
    connect(btnSearchProcedure, &QPushButton::clicked, this,
            ui::handlerSlot(this, &SimpleSearchPage::btnSearchProcedureClick, btnSearchProcedure));
    connect(aLbButton12, &QPushButton::clicked, this,
            ui::handlerSlot(this, &SimpleSearchPage::aLbButton12Click, aLbButton12));
    connect(aLbButton13, &QPushButton::clicked, this,
            ui::handlerSlot(this, &SimpleSearchPage::aLbButton13Click, aLbButton13));
    connect(aLbButton14, &QPushButton::clicked, this,
            ui::handlerSlot(this, &SimpleSearchPage::aLbButton14Click, aLbButton14));
    connect(aLbButton15, &QPushButton::clicked, this,
            ui::handlerSlot(this, &SimpleSearchPage::aLbButton15Click, aLbButton15));
    // The edit has no enter event of its own: its focus-in is it.
    PlusWords->installEventFilter(this);
}

bool SimpleSearchPage::eventFilter(QObject* watched, QEvent* event)
{
    // The user enters the box (a click, Tab, a shortcut, the program's choice). The focus coming back when the
    // window returns to the front or a popup menu closes is no entry: the box was the window's focus all along.
    if (watched == PlusWords && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded([this] { PlusWordsEnter(PlusWords); });
    }
    return QObject::eventFilter(watched, event);
}

void SimpleSearchPage::BindDataControls()
{
    ShowSearchResults->setDataSource(dmMain->dsSearchDatabase);
}

void SimpleSearchPage::btnSearchProcedureClick(QObject*)
{
    // The caption names the hits on the way, as often as the window is painted.
    ui::BusyWindow busy(m_form);
    search::RunSimpleSearch(
        PlusWords->text(), [&busy](const QString& caption) { busy.showCaption(caption); }, [&busy] { busy.alive(); });
}

void SimpleSearchPage::PlusWordsEnter(QObject*)
{
    PlusWords->clear();
}

void SimpleSearchPage::aLbButton12Click(QObject*)
{
    dmMain->sqlSearchDatabase->first();
}

void SimpleSearchPage::aLbButton13Click(QObject*)
{
    dmMain->sqlSearchDatabase->prior();
}

void SimpleSearchPage::aLbButton14Click(QObject*)
{
    dmMain->sqlSearchDatabase->next();
}

void SimpleSearchPage::aLbButton15Click(QObject*)
{
    dmMain->sqlSearchDatabase->last();
}
