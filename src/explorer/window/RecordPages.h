#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QToolButton;
class QWidget;
class TForm1;

namespace db {
class DataSource;
}

namespace widgets {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBImage;
class DBLookupComboBox;
class DBMemo;
class DBRichEdit;
} // namespace widgets

/// The category record pages of the database page: on each category page (and its inner pages) the grid of
/// the records of the folder selected in the tree and the data-aware controls that edit the current record,
/// bound to the data module's data sources. Nothing here runs code of the program's own: the controls read and
/// write their fields, and the record navigator inserts, deletes, saves and moves.
class RecordPages : public QObject
{
    Q_OBJECT
public:
    /// Builds the controls onto the window's category pages.
    explicit RecordPages(TForm1* form);

    /// Binds every control to its data source of the data module; called once the data module exists.
    void BindDataControls();

    // ---- Contacts: "Contacts"
    widgets::DBGrid* DBGrid21;
    // ---- Contacts: "Contact Full Data"
    QGroupBox* gbPersonNames; // "Person Names and Picture"
    widgets::DBEdit* edContactFNAME;
    widgets::DBEdit* edContactSNAME;
    widgets::DBEdit* edContactFAMYLY;
    widgets::DBImage* EDBImage1;
    QGroupBox* gbCommunications; // "Communications"
    widgets::DBEdit* edContactEMAIL1;
    widgets::DBEdit* edContactEMAIL2;
    widgets::DBEdit* edContactPERSURL;
    QToolButton* aLbButton9;
    widgets::DBEdit* edContactICQNUM;
    widgets::DBEdit* edContactGSM;
    widgets::DBEdit* edContactHOMEPHONE1;
    widgets::DBEdit* edContactHOMEPHONE2;
    widgets::DBEdit* edContactWORKPHONE1;
    widgets::DBEdit* edContactWORKPHONE2;
    QGroupBox* gbAddress; // "Address"
    widgets::DBLookupComboBox* lcContactCOUNTRYID;
    widgets::DBEdit* edContactTOWN;
    widgets::DBEdit* edContactPOSTCODE;
    widgets::DBMemo* meContactSTREET;
    // ---- Contacts: "Pictures", the album of the current contact
    widgets::DBGrid* dbgPictures;
    QGroupBox* gbCurrentPicture; // "Current picture"
    widgets::DBMemo* DBMemo13;
    widgets::DBDateEdit* DBDateEdit2;

    // ---- URLs: "WWW address"
    widgets::DBGrid* DBGrid1;
    QGroupBox* gbUrlDetails; // "Details"
    widgets::DBEdit* DBEdit19;
    QToolButton* aLbButton10;
    widgets::DBMemo* meUrlDESCRIPTION;

    // ---- Texts: "All Texts"
    widgets::DBGrid* DBGrid2;
    QGroupBox* gbTextDescription; // "Description"
    widgets::DBMemo* DBMemo1;

    // ---- Books
    widgets::DBGrid* RxDBGrid5;
    widgets::DBEdit* edBookBNAME;
    widgets::DBEdit* edBookAUTOR;
    widgets::DBMemo* meBookDESCRIPTION;

    // ---- Notes
    widgets::DBGrid* RxDBGrid7;
    widgets::DBRichEdit* reNoteNOTES;

    // ---- Passwords; the cipher panel lies in the free space below the details
    widgets::DBGrid* RxDBGrid3;
    widgets::DBEdit* DBEdit21;
    QToolButton* aLbButton32;
    widgets::DBEdit* DBEdit22;
    widgets::DBMemo* DBMemo4;

    // ---- Movies: "List" and "Details"
    widgets::DBGrid* RxDBGrid6;
    widgets::DBEdit* edMovieTITLE;
    widgets::DBEdit* edMovieTRANSLATEDTITLE;
    widgets::DBLookupComboBox* lcMovieMEDIA;
    widgets::DBDateEdit* deMovieDATE_SAVED;
    widgets::DBEdit* edMovieDIRECTOR;
    widgets::DBEdit* edMoviePRODUCER;
    widgets::DBLookupComboBox* lcMovieCATEGORY;
    widgets::DBEdit* edMovieYEARS;
    widgets::DBEdit* edMovieLENGTHMIN;
    widgets::DBEdit* edMovieMOVIEURL;
    QToolButton* aLbButton11;
    widgets::DBRichEdit* reMovieDESCRIPTION;
    widgets::DBRichEdit* reMovieCOMMNENT;
    widgets::DBLookupComboBox* lcMovieVIDEO_FORMAT;
    widgets::DBLookupComboBox* lcMovieFRAME_RATE;
    widgets::DBLookupComboBox* lcMovieAUDIO_FORMAT;
    widgets::DBLookupComboBox* lcMovieRESOLUTION;
    widgets::DBEdit* edMovieFILESIZE;
    widgets::DBEdit* edMovieSUBTITLES;
    widgets::DBEdit* edMovieMEDIASCOUNT;
    widgets::DBLookupComboBox* lcMovieRATING;

    // ---- Files: "List"
    widgets::DBGrid* RxDBGrid1;
    QGroupBox* gbCurrentFile; // "Current File"
    widgets::DBEdit* edFileDESCRIPTION;
    widgets::DBEdit* edFileFILENAME;
    widgets::DBEdit* edFileFILESIZE;
    widgets::DBEdit* edFileFILEDATE;
    widgets::DBImage* EDBImage4;

private:
    void BuildContactPages();
    void BuildUrlPage();
    void BuildTextPage();
    void BuildBookPage();
    void BuildNotePage();
    void BuildPasswordPage();
    void BuildMoviePages();
    void BuildFilePage();

    TForm1* m_form;
};
