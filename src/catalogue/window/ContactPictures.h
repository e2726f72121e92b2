#pragma once

#include <QObject>

class PictureImage;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class SizeBox;
class TForm1;
class ThumbnailBrowserFrame;

namespace widgets {
class DBImage;
}

/// The pictures of a contact on the Contacts page: the contact picture with its two buttons on "Contact Full
/// Data", the album's current picture and its load button on "Pictures", the album picture at full display
/// size on "Picture", and the contact picture browser on "Browser", which shows the album as thumbnail tiles.
class ContactPictures : public QObject
{
    Q_OBJECT
public:
    /// Builds the controls onto the contact pages and connects them.
    explicit ContactPictures(TForm1* form);

    /// Binds the picture controls to the data module's data sources; called once the data module exists.
    void BindDataControls();

    /// "Load from file" of the contact picture: a picture file fitted into 250 x 250 into PICTURE.
    void aLbButton7Click(QObject* Sender);
    /// "Paste from clipboard": the clipboard's bitmap fitted into 250 x 250 into PICTURE; silent without one.
    void aLbButton8Click(QObject* Sender);
    /// "Load from file" of the album: a picture file into the current album row (display picture and the
    /// picture as loaded); with no contact current, a message instead.
    void btnLoadNewPicClick(QObject* Sender);
    /// Rebuilds the contact picture browser for the current contact.
    void ManageContactImageBrowser();

    /// Page change of pcContacts made by the user: the browser page refills the browser.
    void pcContactsChange(QObject* Sender);
    // The size boxes of the browser: a click leaves only the clicked box checked; every change of a box
    // refills the browser with its scroll box hidden.
    void cbCx2Click(QObject* Sender);
    void cbCx4Click(QObject* Sender);
    void cbCx8Click(QObject* Sender);
    void cbCx2Change(QObject* Sender);
    void cbCx4Change(QObject* Sender);
    void cbCx8Change(QObject* Sender);

    // ---- "Contact Full Data", group "Person Names and Picture"
    QToolButton* aLbButton7; // "Load from file"
    QToolButton* aLbButton8; // "Paste from clipboard"
    /// Receives the clipboard's bitmap; never shown.
    PictureImage* TempImage;
    // ---- "Pictures", group "Current picture"
    widgets::DBImage* dbContactSmallPic;
    QPushButton* btnLoadNewPic; // "Load from file"
    // ---- "Picture"
    widgets::DBImage* EDBImage6;
    /// Fit target of the album's display picture, resized to 552 x 470 before use; never shown.
    PictureImage* imgTempContactPic;
    // ---- "Browser"
    ThumbnailBrowserFrame* contactBrowser;
    QScrollArea* sbContactPics;
    QProgressBar* pbContctPics;
    SizeBox* cbCx2;
    SizeBox* cbCx4;
    SizeBox* cbCx8;
    /// Holds the display picture of the browser query's current row; never shown.
    widgets::DBImage* dbContactPic;

private:
    /// The TREEID of the current contact as text; empty with no contact, or a new one not yet posted.
    QString CurrentContactID() const;
    /// Empties the browser when no contact is current.
    void EmptyBrowserWithoutContact();
    void BuildPictureButtons();
    void BuildAlbumPages();
    void BuildBrowserPage();
    void ConnectHandlers();

    TForm1* m_form;
};
