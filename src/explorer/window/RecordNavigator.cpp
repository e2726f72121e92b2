#include "RecordNavigator.h"

#include "RecordPages.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/shell/AddressOpener.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/FieldDataLink.h"
#include "platform/widgets/FieldFocus.h"
#include "platform/widgets/PageControl.h"

#include <QToolButton>

RecordNavigator::RecordNavigator(TForm1* form, RecordPages* pages) : QObject(form), m_form(form), m_pages(pages)
{
    setObjectName(QStringLiteral("RecordNavigator"));
    const std::pair<QToolButton*, void (RecordNavigator::*)(QObject*)> handlers[] = {
        {form->aRxSpeedButton6, &RecordNavigator::aLbSpeedButton4Click},
        {form->aRxSpeedButton7, &RecordNavigator::aLbSpeedButton5Click},
        {form->aRxSpeedButton22, &RecordNavigator::aLbSpeedButton6Click},
        {form->aRxSpeedButton8, &RecordNavigator::aLbSpeedButton7Click},
        {form->aRxSpeedButton9, &RecordNavigator::aLbSpeedButton8Click},
        {form->aRxSpeedButton10, &RecordNavigator::aLbSpeedButton9Click},
        {form->aRxSpeedButton11, &RecordNavigator::aLbSpeedButton10Click},
        {pages->aLbButton9, &RecordNavigator::aLbButton9Click},
        {pages->aLbButton10, &RecordNavigator::aLbButton10Click},
        {pages->aLbButton11, &RecordNavigator::aLbButton11Click},
        {pages->aLbButton32, &RecordNavigator::aLbButton32Click},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, ui::handlerSlot(this, handler, button));
}

db::Table* RecordNavigator::RecordDataSet() const
{
    TdmMain* dm = dmMain;
    QWidget* page = m_form->pcCategories->activePage();
    if (page == m_form->tsContacts)
        return m_form->pcContacts->activePage() == m_form->pcContactPictures ? dm->ftbContactPics : dm->ftbContacts;
    if (page == m_form->tsUrls)
        return dm->ftbUrls;
    if (page == m_form->tsTexts)
        return dm->ftbTreeTexts;
    if (page == m_form->tsBooks)
        return dm->ftbBooks;
    if (page == m_form->tsNotes)
        return dm->ftbNotes;
    if (page == m_form->tsPasswords)
        return dm->ftbPasswords;
    if (page == m_form->tsMovies)
        return dm->ftbMovies;
    return dm->ftbFiles;
}

bool RecordNavigator::MovesThumbnailBrowser() const
{
    return m_form->pcCategories->activePage() == m_form->tsFiles && m_form->pcFiles->activePage() == m_form->DBImages;
}

// ---------------------------------------------------------------- record buttons

void RecordNavigator::aLbSpeedButton4Click(QObject*)
{
    db::Table* records = RecordDataSet();
    records->insert();
    // What the user types next goes into the new record, not to the tree that Save left the focus in (where it
    // would search for a node and leave the record behind).
    widgets::focusFirstField(m_form->pcCategories->activePage(), records);
}

void RecordNavigator::aLbSpeedButton5Click(QObject*)
{
    RecordDataSet()->remove();
}

void RecordNavigator::aLbSpeedButton6Click(QObject*)
{
    // Posts and commits the pending changes of every dataset, not only the page's; an error skips the walk.
    m_form->SaveAndOpenTreeDatabase();
    m_form->GoToNode(m_form->CurrentNodePath, m_form->ParentNodePath);
}

void RecordNavigator::aLbSpeedButton7Click(QObject*)
{
    MoveRecord(&db::DataSet::first);
}

void RecordNavigator::aLbSpeedButton8Click(QObject*)
{
    MoveRecord(&db::DataSet::prior);
}

void RecordNavigator::aLbSpeedButton9Click(QObject*)
{
    MoveRecord(&db::DataSet::next);
}

void RecordNavigator::aLbSpeedButton10Click(QObject*)
{
    MoveRecord(&db::DataSet::last);
}

void RecordNavigator::MoveRecord(void (db::DataSet::*move)())
{
    // The four moves rebuild the same browser for the selected node: the file rows stay where they are.
    if (MovesThumbnailBrowser())
        m_form->ManageDBImageBrowser();
    else
        (RecordDataSet()->*move)();
}

// ---------------------------------------------------------------- web addresses

void RecordNavigator::OpenAddress(db::Table* table, const char* field, widgets::DBEdit* edit)
{
    // The address the edit shows: what the user typed there goes into the field first, as leaving the edit does.
    edit->link()->updateRecord();
    const QString address = table->fieldByName(QLatin1String(field))->asString();
    if (address.isEmpty())
        return;
    // Handed over as it is, blanks included; an address the system cannot open fails without a message.
    shell::addressOpener().openAddress(address);
}

void RecordNavigator::aLbButton9Click(QObject*)
{
    OpenAddress(dmMain->ftbContacts, "PERSURL", m_pages->edContactPERSURL);
}

void RecordNavigator::aLbButton10Click(QObject*)
{
    OpenAddress(dmMain->ftbUrls, "URL", m_pages->DBEdit19);
}

void RecordNavigator::aLbButton11Click(QObject*)
{
    OpenAddress(dmMain->ftbMovies, "MOVIEURL", m_pages->edMovieMOVIEURL);
}

void RecordNavigator::aLbButton32Click(QObject*)
{
    OpenAddress(dmMain->ftbPasswords, "URLS", m_pages->DBEdit21);
}
