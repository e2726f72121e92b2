#pragma once

#include <QObject>
#include <QSize>

class PictureImage;
class QGroupBox;
class QLabel;
class QToolButton;
class TForm1;
class WebBrowser;

namespace widgets {
class DBImage;
}

/// The page snapshots of a URL record: on "WWW address" the buttons "Download Screenshot", which loads the
/// record's address into the browser control, and "Save to database", which renders the loaded page at the size
/// of the screen into the record's small (250 x 250) and large (537 x 457) snapshot, with the small snapshot
/// beside them; on "Screenshot" the large snapshot.
class UrlSnapshots : public QObject
{
    Q_OBJECT
public:
    /// Builds the controls onto the URL pages and connects the buttons.
    explicit UrlSnapshots(TForm1* form);

    /// Binds the snapshot images to the data module's dsUrls; called once the data module exists.
    void BindDataControls();

    /// "Download Screenshot": writes an address still being typed in the Address edit into the field, then
    /// starts loading the URL of the current record into WebBrowser1.
    void aLbButton3Click(QObject* Sender);
    /// "Save to database": renders the loaded page at the screen's size and writes PICTURE and BIG_PICTURE of
    /// the current URL record, which it puts into edit mode and leaves unposted.
    void aLbButton4Click(QObject* Sender);
    /// Draws the page of `browser` at renderSize, twice: the small snapshot (fitted into ImageSquare, into
    /// PICTURE), then the large one (fitted into BigWWWScreenshot, into BIG_PICTURE). An error ends its own pass
    /// silently, writing nothing of it; the other pass runs all the same.
    void GenerateJPEGfromBrowser(WebBrowser* browser, QSize renderSize, QSize pictureSize);

    // ---- "WWW address", group "Details"
    QToolButton* aLbButton3;      // "Download Screenshot"
    QToolButton* aLbButton4;      // "Save to database"
    QGroupBox* gbBrowserAndImage; // holds the caption and the browser
    QLabel* lBrowserAndImage;     // "TBrowser and TImage", wrapped
    WebBrowser* WebBrowser1;
    widgets::DBImage* EDBImage2;
    // ---- "Screenshot"
    widgets::DBImage* EDBImage3;
    /// Fit target of the large snapshot, 537 x 457; never shown.
    PictureImage* BigWWWScreenshot;

private:
    TForm1* m_form;
};
