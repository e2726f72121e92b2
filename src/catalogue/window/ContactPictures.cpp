#include "ContactPictures.h"

#include "PlacedControls.h"
#include "SizeBox.h"
#include "ThumbnailBox.h"
#include "ThumbnailBrowserFrame.h"

#include "app/TForm1.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/JpegPicture.h"
#include "catalogue/PictureImage.h"
#include "catalogue/RecordPictures.h"
#include "datastore/TdmMain.h"
#include "explorer/window/RecordPages.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/PageControl.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

ContactPictures::ContactPictures(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("ContactPictures"));
    BuildPictureButtons();
    BuildAlbumPages();
    BuildBrowserPage();
    ConnectHandlers();
}

// ---------------------------------------------------------------- layout

void ContactPictures::BuildPictureButtons()
{
    // Beside the contact picture EDBImage1 (330, 18, 121 x 137) of "Person Names and Picture".
    QGroupBox* group = m_form->recordPages->gbPersonNames;
    aLbButton7 = glyphButton(group, "aLbButton7", QRect(458, 18, 24, 24), "document-open", QStyle::SP_DialogOpenButton,
                             "Load from file");
    aLbButton8 = glyphButton(group, "aLbButton8", QRect(458, 46, 24, 24), "edit-paste",
                             QStyle::SP_FileDialogContentsView, "Paste from clipboard");
    TempImage = new PictureImage(QStringLiteral("TempImage"), QSize(65, 49), this);
}

void ContactPictures::BuildAlbumPages()
{
    // The left of "Current picture"; the description and the date lie to its right.
    QGroupBox* group = m_form->recordPages->gbCurrentPicture;
    dbContactSmallPic = placed(new widgets::DBImage(group), "dbContactSmallPic", QRect(10, 20, 169, 144));
    dbContactSmallPic->setStretch(true);
    btnLoadNewPic = placed(new QPushButton(group), "btnLoadNewPic", QRect(10, 172, 169, 25));
    btnLoadNewPic->setText(QStringLiteral("Load from file"));

    EDBImage6 = placed(new widgets::DBImage(m_form->tsContactPicture), "EDBImage6", QRect(2, 2, 552, 470));
    EDBImage6->setStretch(false);
    imgTempContactPic = new PictureImage(QStringLiteral("imgTempContactPic"), QSize(105, 105), this);
}

void ContactPictures::BuildBrowserPage()
{
    ThumbnailBrowserFrame::Names names{"gbContactBrowser",
                                       "sbContactPics",
                                       "gbContactBrowserSetup",
                                       "Folder browser setup",
                                       "pbContctPics",
                                       "cbCx2",
                                       "cbCx4",
                                       "cbCx8"};
    names.horizontalScrollBar = true;
    contactBrowser =
        new ThumbnailBrowserFrame(m_form->pDBBrowser, names, [this] { m_form->ManageContactImageBrowser(); });
    sbContactPics = contactBrowser->scrollBox;
    pbContctPics = contactBrowser->progressBar;
    cbCx2 = contactBrowser->box2;
    cbCx4 = contactBrowser->box4;
    cbCx8 = contactBrowser->box8;

    dbContactPic = placed(new widgets::DBImage(m_form->pDBBrowser), "dbContactPic", QRect(0, 0, 250, 250));
    dbContactPic->hide();
}

void ContactPictures::ConnectHandlers()
{
    connect(aLbButton7, &QToolButton::clicked, this,
            ui::handlerSlot(this, &ContactPictures::aLbButton7Click, aLbButton7));
    connect(aLbButton8, &QToolButton::clicked, this,
            ui::handlerSlot(this, &ContactPictures::aLbButton8Click, aLbButton8));
    connect(btnLoadNewPic, &QPushButton::clicked, this,
            ui::handlerSlot(this, &ContactPictures::btnLoadNewPicClick, btnLoadNewPic));
    connect(m_form->pcContacts, &widgets::PageControl::changed, this,
            ui::handlerSlot(this, &ContactPictures::pcContactsChange, m_form->pcContacts));
    connect(cbCx2, &SizeBox::toggled, this, ui::handlerSlot(this, &ContactPictures::cbCx2Change, cbCx2));
    connect(cbCx4, &SizeBox::toggled, this, ui::handlerSlot(this, &ContactPictures::cbCx4Change, cbCx4));
    connect(cbCx8, &SizeBox::toggled, this, ui::handlerSlot(this, &ContactPictures::cbCx8Change, cbCx8));
    connect(cbCx2, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &ContactPictures::cbCx2Click, cbCx2));
    connect(cbCx4, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &ContactPictures::cbCx4Click, cbCx4));
    connect(cbCx8, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &ContactPictures::cbCx8Click, cbCx8));
}

void ContactPictures::BindDataControls()
{
    dbContactSmallPic->setDataSource(dmMain->dsContactPics);
    dbContactSmallPic->setDataField(QStringLiteral("PIC_THUMB"));
    EDBImage6->setDataSource(dmMain->dsContactPics);
    EDBImage6->setDataField(QStringLiteral("PIC_THUMB"));
    dbContactPic->setDataSource(dmMain->dsTemp1);
    dbContactPic->setDataField(QStringLiteral("PIC_THUMB"));
    // The browser empties as soon as no contact is current, also after a node click that refills no browser
    // (another category's node, or any node that is no scanned folder while the Files pager shows the folder
    // browser).
    connect(dmMain->dsContacts, &db::DataSource::activeChanged, this, &ContactPictures::EmptyBrowserWithoutContact);
    connect(dmMain->dsContacts, &db::DataSource::dataChanged, this, &ContactPictures::EmptyBrowserWithoutContact);
}

QString ContactPictures::CurrentContactID() const
{
    db::Table* contacts = dmMain->ftbContacts;
    return contacts->active() ? contacts->fieldByName(QStringLiteral("TREEID"))->asString() : QString();
}

void ContactPictures::EmptyBrowserWithoutContact()
{
    if (!CurrentContactID().isEmpty())
        return;
    ThumbnailBrowserFrame::Refill empty(*contactBrowser); // a refill under way stops
    ClearThumbnailBox(sbContactPics);
}

// ---------------------------------------------------------------- the picture writers

void ContactPictures::aLbButton7Click(QObject*)
{
    const QString fileName = ui::dialogs().openPicture(catalogue::qtNameFilter(catalogue::contactPictureFilter()));
    if (fileName.isEmpty())
        return;
    catalogue::LoadContactPictureFile(*m_form->pictureFiles, fileName);
}

void ContactPictures::aLbButton8Click(QObject*)
{
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage bitmap = clipboard->image();
    if (bitmap.isNull())
        return;
    catalogue::PasteContactPicture(*m_form->pictureFiles, *TempImage, bitmap);
}

void ContactPictures::btnLoadNewPicClick(QObject*)
{
    // The page shows no contact's name: without a contact the user would learn nothing from a button that does
    // nothing. A new contact not yet saved takes the picture; its album row takes the TREEID the contact gets.
    if (!dmMain->ContactIsCurrent()) {
        ui::dialogs().showMessage(
            QStringLiteral("There is no contact to add the picture to: the folder shown holds none. Add the contact "
                           "first."));
        return;
    }
    imgTempContactPic->setSize(catalogue::kAlbumDisplaySize);
    const QString fileName = ui::dialogs().openPicture(catalogue::qtNameFilter(catalogue::contactPictureFilter()));
    if (fileName.isEmpty())
        return;
    catalogue::LoadAlbumPictureFile(*m_form->pictureFiles, *imgTempContactPic, fileName);
}

// ---------------------------------------------------------------- the browser

void ContactPictures::ManageContactImageBrowser()
{
    ThumbnailBrowserFrame::Refill refill(*contactBrowser);
    ClearThumbnailBox(sbContactPics);
    const QString treeId = CurrentContactID();
    if (treeId.isEmpty())
        return;
    const QString treePid = dmMain->ftbContacts->fieldByName(QStringLiteral("TREEPID"))->asString();
    db::Query* count = dmMain->fqryContactPics;
    count->setSql(catalogue::contactAlbumCountSql(treeId, treePid));
    count->open();
    const QString rowCount = count->fieldByName(QStringLiteral("countnodeimages"))->asString();
    if (rowCount.isEmpty() || rowCount == QLatin1String("0"))
        return;
    db::Query* rows = dmMain->sqlTemp1;
    rows->setSql(catalogue::contactAlbumRowsSql(treeId, treePid));
    rows->open();
    rows->first();
    refill.watch(rows);
    pbContctPics->setMaximum(rowCount.toInt());
    int tile = 1;
    catalogue::ThumbnailCursor cursor;
    while (!rows->eof()) {
        pbContctPics->setValue(tile++);
        const QByteArray stored = rows->fieldByName(QStringLiteral("PIC_THUMB"))->asBytes();
        // A row started with "Ins" and saved before a picture was loaded has none to show: it gets no tile
        // rather than an error that would end the browser at every visit.
        if (!stored.isEmpty()) {
            // The picture dbContactPic shows for the row, with the bitmap it decoded: the tile decodes nothing.
            refill.placeStoredTile(JpegPicture::fromData(stored, dbContactPic->picture()), cursor);
            // A newer rebuild (a tree click, the pager, a size box) has refilled the box while messages ran.
            if (refill.interrupted())
                return;
        }
        rows->next();
    }
}

void ContactPictures::pcContactsChange(QObject*)
{
    if (m_form->pcContacts->activePage() == m_form->pDBBrowser)
        m_form->ManageContactImageBrowser();
}

void ContactPictures::cbCx2Click(QObject*)
{
    contactBrowser->sizeBoxClick(cbCx2, cbCx4, cbCx8);
}

void ContactPictures::cbCx4Click(QObject*)
{
    contactBrowser->sizeBoxClick(cbCx4, cbCx2, cbCx8);
}

void ContactPictures::cbCx8Click(QObject*)
{
    contactBrowser->sizeBoxClick(cbCx8, cbCx2, cbCx4);
}

void ContactPictures::cbCx2Change(QObject*)
{
    contactBrowser->sizeBoxChange();
}

void ContactPictures::cbCx4Change(QObject*)
{
    contactBrowser->sizeBoxChange();
}

void ContactPictures::cbCx8Change(QObject*)
{
    contactBrowser->sizeBoxChange();
}
