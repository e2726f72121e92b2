/*
 * Builds the Volume Thumbnail Builder group and the stored-thumbnail browser, whose scroll box,
 * progress bar and size boxes come from a ThumbnailBrowserFrame. Build passes the picture files
 * and the ThumbQuality value to catalogue::BuildVolumeThumbnails and moves ProgressBar1 through
 * two callbacks. ManageDBImageBrowser refills the browser inside a Refill: it counts the node's
 * stored thumbnails, then walks the rows and places a tile for each non-empty picture, using the
 * bitmap the hidden DBTreeImageFile1 decoded. BindDataControls must have run first, since that
 * decoding depends on it.
 */
#include "StoredThumbnails.h"

#include "SizeBox.h"
#include "ThumbnailBox.h"
#include "ThumbnailBrowserFrame.h"

#include "app/TForm1.h"
#include "catalogue/JpegPicture.h"
#include "catalogue/ThumbnailBuilder.h"
#include "catalogue/ThumbnailStatements.h"
#include "datastore/TdmMain.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBImage.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

StoredThumbnails::StoredThumbnails(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("StoredThumbnails"));

    // Under the quality track bar and the scan button, left of the MP3 tag scanner.
    gbThumbnailBuilder = new QGroupBox(QStringLiteral(" Volume Thumbnail Builder"), form->DCPage14);
    gbThumbnailBuilder->setObjectName(QStringLiteral("gbThumbnailBuilder"));
    gbThumbnailBuilder->setGeometry(8, 108, 542, 60);
    aRxSpeedButton12 = new QToolButton(gbThumbnailBuilder);
    aRxSpeedButton12->setObjectName(QStringLiteral("aRxSpeedButton12"));
    aRxSpeedButton12->setText(QStringLiteral("Build"));
    aRxSpeedButton12->setGeometry(10, 24, 90, 25);
    ProgressBar1 = new QProgressBar(gbThumbnailBuilder);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(110, 28, 420, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // The design names are kept as they are: the frame's "x8" box is stored as cbx6 and wired to
    // the cbx6 handlers.
    const ThumbnailBrowserFrame::Names names{
        "gbDBImages", "sbDBImages", "gbDBBrowserSetup", "DB browser setup", "LoadingNodeDBImages", "cbx2",
        "cbx4",       "cbx6"};
    // The frame runs this callback for every size-box toggle, so each toggle refills the browser
    // through the form's ManageDBImageBrowser.
    frame = new ThumbnailBrowserFrame(form->DBImages, names, [form] { form->ManageDBImageBrowser(); });
    sbDBImages = frame->scrollBox;
    form->sbDBImages = sbDBImages;
    LoadingNodeDBImages = frame->progressBar;
    cbx2 = frame->box2;
    cbx4 = frame->box4;
    cbx6 = frame->box8;

    DBTreeImageFile1 = new widgets::DBImage(form->DBImages);
    DBTreeImageFile1->setObjectName(QStringLiteral("DBTreeImageFile1"));
    DBTreeImageFile1->setGeometry(0, 0, 250, 250);
    DBTreeImageFile1->setDataField(QStringLiteral("IMAGEDATA"));
    DBTreeImageFile1->hide();

    connect(aRxSpeedButton12, &QToolButton::clicked, this,
            ui::handlerSlot(this, &StoredThumbnails::aRxSpeedButton12Click, aRxSpeedButton12));
    connect(form->ThumbQuality, &QSlider::valueChanged, this,
            ui::handlerSlot(this, &StoredThumbnails::ThumbQualityChange, form->ThumbQuality));
    connect(cbx2, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &StoredThumbnails::cbx2Click, cbx2));
    connect(cbx4, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &StoredThumbnails::cbx4Click, cbx4));
    connect(cbx6, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &StoredThumbnails::cbx6Click, cbx6));
    // toggled() also fires for changes the program makes, so each box that sizeBoxClick actually
    // unchecks causes its own refill.
    connect(cbx2, &SizeBox::toggled, this, ui::handlerSlot(this, &StoredThumbnails::cbx2Change, cbx2));
    connect(cbx4, &SizeBox::toggled, this, ui::handlerSlot(this, &StoredThumbnails::cbx4Change, cbx4));
    connect(cbx6, &SizeBox::toggled, this, ui::handlerSlot(this, &StoredThumbnails::cbx6Change, cbx6));
}

void StoredThumbnails::BindDataControls()
{
    DBTreeImageFile1->setDataSource(dmMain->dsPicsDBBrowser1);
}

void StoredThumbnails::aRxSpeedButton12Click(QObject*)
{
    QProgressBar* bar = ProgressBar1;
    catalogue::ThumbnailBuildProgress progress;
    // Qt shows a bar whose range is empty as busy; a volume without pictures leaves the bar empty instead.
    progress.setMaximum = [bar](int count) { bar->setMaximum(count > 0 ? count : 1); };
    // The build lets no window messages run: the bar paints itself at every step.
    progress.setPosition = [bar](int n) {
        bar->setValue(n);
        bar->repaint();
    };
    catalogue::BuildVolumeThumbnails(*m_form->pictureFiles, m_form->ThumbQuality->value(), progress);
}

void StoredThumbnails::ThumbQualityChange(QObject*)
{
    m_form->lChoosedQuality->setText(QString::number(m_form->ThumbQuality->value()));
}

void StoredThumbnails::ManageDBImageBrowser()
{
    // Made before anything else. Creating it marks any refill still running between tiles as
    // interrupted, and its destructor decides whether skipped pictures are reported.
    ThumbnailBrowserFrame::Refill refill(*frame);
    ClearThumbnailBox(sbDBImages);
    const QString treeId = dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString();

    db::Query* count = dmMain->fqryMany;
    count->setSql(catalogue::storedThumbnailCountStatement(treeId));
    count->open();
    const QString found = count->fieldByName(QStringLiteral("countnodeimages"))->asString();
    // With nothing to show, the box stays empty. The Refill ends having skipped nothing, which
    // drops a skip message that has not yet been shown.
    if (found == QLatin1String("0") || found.isEmpty())
        return;

    db::Query* rows = dmMain->fqryPicsDBBrowser1;
    rows->setSql(catalogue::storedThumbnailRowsStatement(treeId));
    rows->open();
    rows->first();
    LoadingNodeDBImages->setMaximum(found.toInt());
    // Watching starts only after this refill's own setSql and open, so only a later close of the
    // query, made by other work run between tiles, interrupts it.
    refill.watch(rows);
    catalogue::ThumbnailCursor cursor;
    // n numbers the rows from 1 for the progress bar. With 3 stored thumbnails the maximum is 3
    // and the bar goes 1, 2, 3; empty rows still advance it.
    for (int n = 1; !rows->eof(); ++n) {
        LoadingNodeDBImages->setValue(n);
        const QByteArray stored = rows->fieldByName(QStringLiteral("IMAGEDATA"))->asBytes();
        // A row without a picture has no tile, as in the contact browser; a damaged one is skipped and told.
        if (!stored.isEmpty()) {
            // DBTreeImageFile1 decoded the row's picture when the query moved to it; the tile takes that bitmap.
            refill.placeStoredTile(JpegPicture::fromData(stored, DBTreeImageFile1->picture()), cursor);
            // A newer refill, or a close of the query, ran while this tile was being placed.
            // Returning without rows->next() leaves the box to the newer work.
            if (refill.interrupted())
                return;
        }
        rows->next();
    }
}

void StoredThumbnails::cbx2Click(QObject*)
{
    // The clicked box comes first, then the other two in the order they are unchecked: clicking x2
    // unchecks x8 and then x4.
    frame->sizeBoxClick(cbx2, cbx6, cbx4);
}

void StoredThumbnails::cbx4Click(QObject*)
{
    frame->sizeBoxClick(cbx4, cbx2, cbx6);
}

void StoredThumbnails::cbx6Click(QObject*)
{
    frame->sizeBoxClick(cbx6, cbx2, cbx4);
}

void StoredThumbnails::cbx2Change(QObject*)
{
    frame->sizeBoxChange();
}

void StoredThumbnails::cbx4Change(QObject*)
{
    frame->sizeBoxChange();
}

void StoredThumbnails::cbx6Change(QObject*)
{
    frame->sizeBoxChange();
}
