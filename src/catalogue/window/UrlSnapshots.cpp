#include "UrlSnapshots.h"

#include "PlacedControls.h"
#include "platform/widgets/WebBrowser.h"

#include "app/TForm1.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/PictureImage.h"
#include "catalogue/RecordPictures.h"
#include "datastore/TdmMain.h"
#include "explorer/window/RecordPages.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/FieldDataLink.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include <exception>

UrlSnapshots::UrlSnapshots(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("UrlSnapshots"));

    // The right of "Details", beside the address and its button.
    QGroupBox* details = form->recordPages->gbUrlDetails;
    aLbButton3 = glyphButton(details, "aLbButton3", QRect(376, 19, 24, 24), "go-down", QStyle::SP_ArrowDown,
                             "Download Screenshot");
    aLbButton4 = glyphButton(details, "aLbButton4", QRect(402, 19, 24, 24), "document-save",
                             QStyle::SP_DialogSaveButton, "Save to database");
    // The box is too narrow for its caption on one line: the caption wraps inside it, above the browser, where a
    // group box's own title would be cut.
    gbBrowserAndImage = placed(new QGroupBox(details), "gbBrowserAndImage", QRect(432, 12, 105, 81));
    lBrowserAndImage = placed(new QLabel(QStringLiteral("TBrowser and TImage"), gbBrowserAndImage), "lBrowserAndImage",
                              QRect(4, 2, 97, 14));
    lBrowserAndImage->setWordWrap(true);
    lBrowserAndImage->setFixedHeight(lBrowserAndImage->heightForWidth(lBrowserAndImage->width()));
    WebBrowser1 = placed(new WebBrowser(gbBrowserAndImage), "WebBrowser1",
                         QRect(4, lBrowserAndImage->geometry().bottom() + 2, 97, 113));
    placed(new QLabel(QStringLiteral("Site ScreenShot:"), details), "lEDBImage2", QRect(380, 95, 121, 16));
    EDBImage2 = placed(new widgets::DBImage(details), "EDBImage2", QRect(380, 111, 121, 129));

    EDBImage3 = placed(new widgets::DBImage(form->tsUrlScreenshot), "EDBImage3",
                       QRect(QPoint(2, 2), catalogue::kBigSnapshotSize));
    BigWWWScreenshot = new PictureImage(QStringLiteral("BigWWWScreenshot"), catalogue::kBigSnapshotSize, this);

    connect(aLbButton3, &QToolButton::clicked, this, ui::handlerSlot(this, &UrlSnapshots::aLbButton3Click, aLbButton3));
    connect(aLbButton4, &QToolButton::clicked, this, ui::handlerSlot(this, &UrlSnapshots::aLbButton4Click, aLbButton4));
}

void UrlSnapshots::BindDataControls()
{
    EDBImage2->setDataSource(dmMain->dsUrls);
    EDBImage2->setDataField(QStringLiteral("PICTURE"));
    EDBImage3->setDataSource(dmMain->dsUrls);
    EDBImage3->setDataField(QStringLiteral("BIG_PICTURE"));
}

void UrlSnapshots::aLbButton3Click(QObject*)
{
    // The address the edit shows: what the user is typing there goes into the field first, as with the button
    // that opens the address.
    m_form->recordPages->DBEdit19->link()->updateRecord();
    WebBrowser1->navigate(dmMain->ftbUrls->fieldByName(QStringLiteral("URL"))->asString());
}

void UrlSnapshots::aLbButton4Click(QObject*)
{
    // Without a page there is nothing to draw: say so before the record is touched.
    const QSize screen = WebBrowser1->screenSize();
    catalogue::EditUnlessEditing(*dmMain->ftbUrls);
    const QSize remembered = WebBrowser1->size();
    WebBrowser1->resize(WebBrowser1->width(), screen.height());
    WebBrowser1->resize(screen.width(), WebBrowser1->height());
    GenerateJPEGfromBrowser(WebBrowser1, WebBrowser1->size(), WebBrowser1->size());
    WebBrowser1->resize(WebBrowser1->width(), remembered.height());
    WebBrowser1->resize(remembered.width(), WebBrowser1->height());
}

void UrlSnapshots::GenerateJPEGfromBrowser(WebBrowser* browser, QSize renderSize, QSize pictureSize)
{
    struct Pass
    {
        PictureImage* target;
        const char* field;
    };
    const Pass passes[] = {{m_form->pictureFiles->ImageSquare(), "PICTURE"}, {BigWWWScreenshot, "BIG_PICTURE"}};
    for (const Pass& pass : passes) {
        try {
            catalogue::StoreSnapshot(*m_form->pictureFiles, browser->draw(renderSize), pictureSize, *pass.target,
                                     QLatin1String(pass.field));
        } catch (const std::exception&) {
            // A pass that fails writes nothing and says nothing; the next one runs all the same.
        }
    }
}
