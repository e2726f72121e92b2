/*
 * Builds the record controls of every category page and later binds them to the data module. The
 * constructor only lays out. Each Build method puts grids, group boxes, labelled edits, memos,
 * lookup boxes, pictures and address buttons at fixed pixel positions on a page or group box that
 * the form already owns. BindDataControls must run once dmMain exists. It gives each control its
 * data source and field, and gives each lookup box its list source, shown field and key field.
 * RecordNavigator takes the four address buttons from here and connects them to the shell.
 */
#include "RecordPages.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBMemo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <initializer_list>

namespace {

// Parents the new control to `parent`, so it is destroyed with the page. It also sets the object
// name and places the control at `geometry`, in the parent's coordinates.
template <typename C> C* control(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* c = new C(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(geometry);
    return c;
}

/// A control with its label on the same row, from labelX to just before the control.
template <typename C>
C* labelled(QWidget* parent, const char* caption, int labelX, const char* name, const QRect& geometry)
{
    // The label sits 3 pixels lower than the control and is 16 high, which lines its text up with
    // a 22-pixel edit.
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String("l") + QLatin1String(name));
    // Worked example: labelX 10 and a control at (100, 24) give a label at (10, 27) that is 100 -
    // 10 - 4 = 86 wide. This leaves a 4-pixel gap before the control.
    label->setGeometry(labelX, geometry.y() + 3, geometry.x() - labelX - 4, 16);
    C* c = control<C>(parent, name, geometry);
    // Creating the label before the control lets the control be the label's buddy for keyboard
    // focus.
    label->setBuddy(c);
    return c;
}

/// A label over a control that lies below it.
void labelAbove(QWidget* parent, const char* caption, const char* controlName, const QRect& geometry)
{
    // The label takes the "l" prefix of the control it heads, as labelled() does. It gets no
    // buddy, because callers create the control only after this call.
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String("l") + QLatin1String(controlName));
    label->setGeometry(geometry);
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    // A group box is created like any other control and then given its title.
    auto* box = control<QGroupBox>(parent, name, geometry);
    box->setTitle(QLatin1String(caption));
    return box;
}

// One grid column: the field it shows, an optional header, and its width in pixels.
struct GridColumn
{
    const char* field;
    const char* title; // nullptr: headed by the field's name
    int width;
};

widgets::DBGrid* grid(QWidget* parent, const char* name, const QRect& geometry,
                      std::initializer_list<GridColumn> columns)
{
    auto* g = control<widgets::DBGrid>(parent, name, geometry);
    // Columns are added in list order, so the initializer list sets their order from left to
    // right. The field is read as Latin-1 and the title as UTF-8.
    for (const GridColumn& c : columns)
        g->addColumn(QLatin1String(c.field), c.title ? QString::fromUtf8(c.title) : QString(), c.width);
    return g;
}

/// The picture button beside an address edit that opens the address with the system shell.
QToolButton* addressButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = control<QToolButton>(parent, name, geometry);
    // Uses the theme's browser icon, or the style's forward arrow when the theme has none.
    button->setIcon(QIcon::fromTheme(QStringLiteral("internet-web-browser"),
                                     QApplication::style()->standardIcon(QStyle::SP_ArrowForward)));
    // Auto-raise keeps the button flat until the pointer is over it.
    button->setAutoRaise(true);
    return button;
}

// Every single-field control here goes through this: DBEdit, DBMemo, DBImage, DBDateEdit and
// DBRichEdit. The data source is set first and then the field within it.
void bindField(widgets::BoundControl* c, db::DataSource* source, const char* field)
{
    c->setDataSource(source);
    c->setDataField(QLatin1String(field));
}

// The list side (the source, the field shown and the key matched) is set up before bindField
// attaches the box to its record field.
void bindLookup(widgets::DBLookupComboBox* box, db::DataSource* source, const char* field, db::DataSource* list,
                const char* listField, const char* keyField)
{
    box->setListSource(list);
    box->setListField(QLatin1String(listField));
    box->setKeyField(QLatin1String(keyField));
    bindField(box, source, field);
}

} // namespace

// All pages are built in a fixed order, and nothing is bound or connected here. Binding waits for
// BindDataControls.
RecordPages::RecordPages(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("RecordPages"));
    BuildContactPages();
    BuildUrlPage();
    BuildTextPage();
    BuildBookPage();
    BuildNotePage();
    BuildPasswordPage();
    BuildMoviePages();
    BuildFilePage();
}

// ---------------------------------------------------------------- layout

void RecordPages::BuildContactPages()
{
    // The contact list fills the whole tsContactList page. GSM has a null title, so the field's
    // name heads it.
    DBGrid21 = grid(m_form->tsContactList, "DBGrid21", QRect(4, 4, 548, 470),
                    {{"FNAME", "First Name", 90},
                     {"SNAME", "S Name", 90},
                     {"FAMYLY", "Family", 90},
                     {"GSM", nullptr, 80},
                     {"HOMEPHONE1", "Home Phone", 90},
                     {"WORKPHONE1", "Work Phone 1", 90}});

    // The three group boxes stack with a 2-pixel gap. Names start at y 2 and are 160 high, which
    // puts Communications at 2 + 160 + 2 = 164 and Address at 164 + 162 + 2 = 328.
    QWidget* page = m_form->tsContactFullData;
    // The contact picture's two buttons (load from a file, paste) take their place beside the picture.
    gbPersonNames = group(page, "gbPersonNames", "Person Names and Picture", QRect(4, 2, 548, 160));
    // The name edits are spaced 28 pixels apart (y 24, 52, 80), and their labels run from x 10 to
    // 96.
    edContactFNAME =
        labelled<widgets::DBEdit>(gbPersonNames, "First Name:", 10, "edContactFNAME", QRect(100, 24, 200, 22));
    edContactSNAME =
        labelled<widgets::DBEdit>(gbPersonNames, "Surname:", 10, "edContactSNAME", QRect(100, 52, 200, 22));
    edContactFAMYLY =
        labelled<widgets::DBEdit>(gbPersonNames, "Last Name:", 10, "edContactFAMYLY", QRect(100, 80, 200, 22));
    // Stretch scales the contact picture to its 121 by 137 box, to the right of the name edits.
    EDBImage1 = control<widgets::DBImage>(gbPersonNames, "EDBImage1", QRect(330, 18, 121, 137));
    EDBImage1->setStretch(true);

    gbCommunications = group(page, "gbCommunications", "Communications", QRect(4, 164, 548, 162));
    edContactEMAIL1 =
        labelled<widgets::DBEdit>(gbCommunications, "e-mail 1:", 10, "edContactEMAIL1", QRect(90, 20, 180, 22));
    edContactEMAIL2 =
        labelled<widgets::DBEdit>(gbCommunications, "e-mail 2:", 10, "edContactEMAIL2", QRect(90, 48, 180, 22));
    // The web page edit is 154 wide instead of 180. It ends at 244, so the 24-pixel button at 246
    // ends at 270, where the other edits of this column end.
    edContactPERSURL =
        labelled<widgets::DBEdit>(gbCommunications, "WEB page:", 10, "edContactPERSURL", QRect(90, 76, 154, 22));
    aLbButton9 = addressButton(gbCommunications, "aLbButton9", QRect(246, 75, 24, 24));
    edContactICQNUM =
        labelled<widgets::DBEdit>(gbCommunications, "ICQ:", 10, "edContactICQNUM", QRect(90, 104, 180, 22));
    edContactGSM = labelled<widgets::DBEdit>(gbCommunications, "GSM:", 10, "edContactGSM", QRect(90, 132, 180, 22));
    // Right column: labels from 285 and edits from 375, so each label is 375 - 285 - 4 = 86 wide.
    edContactHOMEPHONE1 = labelled<widgets::DBEdit>(gbCommunications, "Home Phone 1:", 285, "edContactHOMEPHONE1",
                                                    QRect(375, 20, 162, 22));
    edContactHOMEPHONE2 = labelled<widgets::DBEdit>(gbCommunications, "Home Phone 2:", 285, "edContactHOMEPHONE2",
                                                    QRect(375, 48, 162, 22));
    edContactWORKPHONE1 = labelled<widgets::DBEdit>(gbCommunications, "Work Phone 1:", 285, "edContactWORKPHONE1",
                                                    QRect(375, 76, 162, 22));
    edContactWORKPHONE2 = labelled<widgets::DBEdit>(gbCommunications, "Work Phone 2:", 285, "edContactWORKPHONE2",
                                                    QRect(375, 104, 162, 22));

    gbAddress = group(page, "gbAddress", "Address", QRect(4, 328, 548, 148));
    lcContactCOUNTRYID =
        labelled<widgets::DBLookupComboBox>(gbAddress, "Country:", 10, "lcContactCOUNTRYID", QRect(100, 20, 200, 22));
    edContactTOWN = labelled<widgets::DBEdit>(gbAddress, "City:", 10, "edContactTOWN", QRect(100, 48, 200, 22));
    edContactPOSTCODE =
        labelled<widgets::DBEdit>(gbAddress, "Postal code:", 10, "edContactPOSTCODE", QRect(100, 76, 100, 22));
    // The street memo spans both columns, from x 100 to 537.
    meContactSTREET =
        labelled<widgets::DBMemo>(gbAddress, "Street Address:", 10, "meContactSTREET", QRect(100, 104, 437, 40));

    // The album of the current contact; its picture and its load button take the left of "Current picture".
    dbgPictures = grid(m_form->pcContactPictures, "dbgPictures", QRect(4, 4, 548, 226),
                       {{"DATE_ENTER", "Date:", 90}, {"DESCRIPTION", "Description:", 420}});
    // The current picture box starts 4 pixels below the album grid (4 + 226 + 4 = 234).
    gbCurrentPicture = group(m_form->pcContactPictures, "gbCurrentPicture", "Current picture", QRect(4, 234, 548, 240));
    // The caption is created before DBMemo13 exists, so labelAbove gives it no buddy.
    labelAbove(gbCurrentPicture, "Description:", "DBMemo13", QRect(190, 20, 120, 16));
    DBMemo13 = control<widgets::DBMemo>(gbCurrentPicture, "DBMemo13", QRect(190, 38, 348, 150));
    // The date label starts in the memo's column at 190 and is 230 - 190 - 4 = 36 wide.
    DBDateEdit2 =
        labelled<widgets::DBDateEdit>(gbCurrentPicture, "Date:", 190, "DBDateEdit2", QRect(230, 198, 130, 22));
    // The album's date edit and the movie's date edit (deMovieDATE_SAVED) are the only ones given
    // setDefaultToday(true).
    DBDateEdit2->setDefaultToday(true);
}

void RecordPages::BuildUrlPage()
{
    // Both URL grid columns have null titles and are headed by their field names.
    DBGrid1 = grid(m_form->tsUrlAddress, "DBGrid1", QRect(4, 4, 548, 222),
                   {{"URL", nullptr, 260}, {"DESCRIPTION", nullptr, 260}});
    // The snapshot buttons, the browser control and the small snapshot take the right of "Details".
    gbUrlDetails = group(m_form->tsUrlAddress, "gbUrlDetails", "Details", QRect(4, 230, 548, 244));
    // The address edit ends at 80 + 262 = 342, and its button starts 2 pixels later at 344. The
    // button ends at 368, level with the description memo's right edge (10 + 358).
    DBEdit19 = labelled<widgets::DBEdit>(gbUrlDetails, "Address:", 10, "DBEdit19", QRect(80, 20, 262, 22));
    aLbButton10 = addressButton(gbUrlDetails, "aLbButton10", QRect(344, 19, 24, 24));
    // This is the only address button given a tooltip.
    aLbButton10->setToolTip(QStringLiteral("Go to location"));
    labelAbove(gbUrlDetails, "Description:", "meUrlDESCRIPTION", QRect(10, 50, 120, 16));
    meUrlDESCRIPTION = control<widgets::DBMemo>(gbUrlDetails, "meUrlDESCRIPTION", QRect(10, 68, 358, 166));
}

void RecordPages::BuildTextPage()
{
    // The text list shows the title alone. The description is edited in the memo below it.
    DBGrid2 = grid(m_form->tsAllTexts, "DBGrid2", QRect(4, 4, 548, 330), {{"TITLE", "Title:", 500}});
    gbTextDescription = group(m_form->tsAllTexts, "gbTextDescription", "Description", QRect(4, 338, 548, 136));
    DBMemo1 = control<widgets::DBMemo>(gbTextDescription, "DBMemo1", QRect(8, 18, 532, 110));
}

void RecordPages::BuildBookPage()
{
    // The book page has no group box: the edits sit straight on the page, below the 556-wide grid,
    // 28 pixels apart.
    QWidget* page = m_form->tsBooks;
    RxDBGrid5 =
        grid(page, "RxDBGrid5", QRect(4, 4, 556, 300), {{"BNAME", "Book name:", 260}, {"AUTOR", "Author:", 260}});
    edBookBNAME = labelled<widgets::DBEdit>(page, "Name:", 10, "edBookBNAME", QRect(90, 312, 320, 22));
    edBookAUTOR = labelled<widgets::DBEdit>(page, "Author:", 10, "edBookAUTOR", QRect(90, 340, 320, 22));
    // The description label is aligned with the memo's top row, at y 371.
    meBookDESCRIPTION =
        labelled<widgets::DBMemo>(page, "Description:", 10, "meBookDESCRIPTION", QRect(90, 368, 466, 132));
}

void RecordPages::BuildNotePage()
{
    QWidget* page = m_form->tsNotes;
    // The notes grid ends at 254, and the unlabelled rich edit starts 4 pixels lower at 258.
    RxDBGrid7 = grid(page, "RxDBGrid7", QRect(4, 4, 556, 250), {{"DESCRIPTION", "Description:", 520}});
    reNoteNOTES = control<widgets::DBRichEdit>(page, "reNoteNOTES", QRect(4, 258, 556, 242));
}

void RecordPages::BuildPasswordPage()
{
    QWidget* page = m_form->tsPasswords;
    // The grid shows PASSWORDS as stored; no edit here is bound to it.
    RxDBGrid3 = grid(page, "RxDBGrid3", QRect(4, 4, 556, 216),
                     {{"URLS", nullptr, 180}, {"USERNAMES", nullptr, 170}, {"PASSWORDS", nullptr, 180}});
    // The address button follows the edit 2 pixels after its end (110 + 262 + 2 = 374).
    DBEdit21 = labelled<widgets::DBEdit>(page, "URL or Resourse:", 10, "DBEdit21", QRect(110, 228, 262, 22));
    aLbButton32 = addressButton(page, "aLbButton32", QRect(374, 227, 24, 24));
    DBEdit22 = labelled<widgets::DBEdit>(page, "Username:", 10, "DBEdit22", QRect(110, 256, 262, 22));
    // DBMemo4 ends at y 364, above the cipher panel that PasswordPanel builds on this page from y
    // 375.
    DBMemo4 = labelled<widgets::DBMemo>(page, "Description:", 10, "DBMemo4", QRect(110, 284, 288, 80));
}

void RecordPages::BuildMoviePages()
{
    // The movie list's columns have null titles and are headed by their field names.
    RxDBGrid6 = grid(m_form->tsMovieList, "RxDBGrid6", QRect(4, 4, 548, 470),
                     {{"TITLE", nullptr, 200}, {"DESCRIPTION", nullptr, 250}, {"RATING", nullptr, 60}});

    // Two columns: left labels at x 6 with controls from 100, right labels at 285 with controls
    // from 375. Rows are 26 pixels apart.
    QWidget* page = m_form->tsMovieDetails;
    using widgets::DBEdit;
    using widgets::DBLookupComboBox;
    // The left labels are 100 - 6 - 4 = 90 wide.
    edMovieTITLE = labelled<DBEdit>(page, "Title, Original:", 6, "edMovieTITLE", QRect(100, 6, 170, 22));
    edMovieTRANSLATEDTITLE =
        labelled<DBEdit>(page, "Translated Title:", 6, "edMovieTRANSLATEDTITLE", QRect(100, 32, 170, 22));
    lcMovieMEDIA = labelled<DBLookupComboBox>(page, "Media type:", 6, "lcMovieMEDIA", QRect(100, 58, 170, 22));
    deMovieDATE_SAVED = labelled<widgets::DBDateEdit>(page, "Date:", 6, "deMovieDATE_SAVED", QRect(100, 84, 130, 22));
    deMovieDATE_SAVED->setDefaultToday(true);
    edMovieDIRECTOR = labelled<DBEdit>(page, "Director:", 6, "edMovieDIRECTOR", QRect(100, 110, 170, 22));
    edMoviePRODUCER = labelled<DBEdit>(page, "Producer:", 6, "edMoviePRODUCER", QRect(100, 136, 170, 22));
    lcMovieCATEGORY = labelled<DBLookupComboBox>(page, "Category:", 6, "lcMovieCATEGORY", QRect(100, 162, 170, 22));
    edMovieYEARS = labelled<DBEdit>(page, "Year:", 6, "edMovieYEARS", QRect(100, 188, 60, 22));
    edMovieLENGTHMIN = labelled<DBEdit>(page, "Length min.:", 6, "edMovieLENGTHMIN", QRect(100, 214, 60, 22));
    // The URL edit is 144 wide, so the address button at 246 ends at 270, level with the 170-wide
    // controls above it.
    edMovieMOVIEURL = labelled<DBEdit>(page, "Url:", 6, "edMovieMOVIEURL", QRect(100, 240, 144, 22));
    aLbButton11 = addressButton(page, "aLbButton11", QRect(246, 239, 24, 24));

    lcMovieVIDEO_FORMAT =
        labelled<DBLookupComboBox>(page, "Video format:", 285, "lcMovieVIDEO_FORMAT", QRect(375, 6, 175, 22));
    lcMovieFRAME_RATE =
        labelled<DBLookupComboBox>(page, "Framerate:", 285, "lcMovieFRAME_RATE", QRect(375, 32, 175, 22));
    lcMovieAUDIO_FORMAT =
        labelled<DBLookupComboBox>(page, "Audio format:", 285, "lcMovieAUDIO_FORMAT", QRect(375, 58, 175, 22));
    lcMovieRESOLUTION =
        labelled<DBLookupComboBox>(page, "Resolution:", 285, "lcMovieRESOLUTION", QRect(375, 84, 175, 22));
    // The window's "Language:" edit beside it was bound to FILESIZE as well; the table holds no language, so the
    // page shows the size once, here.
    edMovieFILESIZE = labelled<DBEdit>(page, "Filesize:", 285, "edMovieFILESIZE", QRect(375, 110, 100, 22));
    edMovieSUBTITLES = labelled<DBEdit>(page, "Subtitles:", 285, "edMovieSUBTITLES", QRect(375, 136, 100, 22));
    edMovieMEDIASCOUNT = labelled<DBEdit>(page, "Disks:", 285, "edMovieMEDIASCOUNT", QRect(375, 162, 60, 22));
    lcMovieRATING = labelled<DBLookupComboBox>(page, "Rating:", 285, "lcMovieRATING", QRect(375, 188, 175, 22));

    // The two rich edits span both columns. The comment one starts 4 pixels below the description
    // one (268 + 100 + 4 = 372).
    reMovieDESCRIPTION =
        labelled<widgets::DBRichEdit>(page, "Description:", 6, "reMovieDESCRIPTION", QRect(100, 268, 450, 100));
    reMovieCOMMNENT = labelled<widgets::DBRichEdit>(page, "Comment:", 6, "reMovieCOMMNENT", QRect(100, 372, 450, 100));
}

void RecordPages::BuildFilePage()
{
    // The file list grid has null titles, so each column is headed by its field's name.
    RxDBGrid1 = grid(m_form->tsFileList, "RxDBGrid1", QRect(4, 4, 548, 300),
                     {{"FILENAME", nullptr, 280}, {"FILESIZE", nullptr, 100}, {"FILEDATE", nullptr, 130}});
    // The current file box starts 4 pixels below the 300-high grid.
    gbCurrentFile = group(m_form->tsFileList, "gbCurrentFile", "Current File", QRect(4, 308, 548, 166));
    using widgets::DBEdit;
    edFileDESCRIPTION =
        labelled<DBEdit>(gbCurrentFile, "Description:", 10, "edFileDESCRIPTION", QRect(84, 22, 290, 22));
    edFileFILENAME = labelled<DBEdit>(gbCurrentFile, "Name:", 10, "edFileFILENAME", QRect(84, 50, 290, 22));
    edFileFILESIZE = labelled<DBEdit>(gbCurrentFile, "Size:", 10, "edFileFILESIZE", QRect(84, 78, 120, 22));
    edFileFILEDATE = labelled<DBEdit>(gbCurrentFile, "Date:", 10, "edFileFILEDATE", QRect(84, 106, 150, 22));
    // The file picture sits to the right of the four edits, scaled into a 140-pixel square.
    EDBImage4 = control<widgets::DBImage>(gbCurrentFile, "EDBImage4", QRect(394, 20, 140, 140));
    EDBImage4->setStretch(true);
}

// ---------------------------------------------------------------- bindings

void RecordPages::BindDataControls()
{
    // Binding is grouped by page in the order the Build methods use. Each control is bound to one
    // data source of dmMain.
    TdmMain* dm = dmMain;

    // A grid gets only its data source; its columns were already tied to fields by name in grid().
    DBGrid21->setDataSource(dm->dsContacts);
    bindField(edContactFNAME, dm->dsContacts, "FNAME");
    bindField(edContactSNAME, dm->dsContacts, "SNAME");
    bindField(edContactFAMYLY, dm->dsContacts, "FAMYLY");
    // The contact picture is the PICTURE field of the contact record itself. The album below binds
    // the separate dsContactPics.
    bindField(EDBImage1, dm->dsContacts, "PICTURE");
    bindField(edContactEMAIL1, dm->dsContacts, "EMAIL1");
    bindField(edContactEMAIL2, dm->dsContacts, "EMAIL2");
    bindField(edContactPERSURL, dm->dsContacts, "PERSURL");
    bindField(edContactICQNUM, dm->dsContacts, "ICQNUM");
    bindField(edContactGSM, dm->dsContacts, "GSM");
    bindField(edContactHOMEPHONE1, dm->dsContacts, "HOMEPHONE1");
    bindField(edContactHOMEPHONE2, dm->dsContacts, "HOMEPHONE2");
    bindField(edContactWORKPHONE1, dm->dsContacts, "WORKPHONE1");
    bindField(edContactWORKPHONE2, dm->dsContacts, "WORKPHONE2");
    // Example: the box stores the contact's COUNTRYID. It shows CNAME from the dsCountries row
    // whose COUNTRYID matches.
    bindLookup(lcContactCOUNTRYID, dm->dsContacts, "COUNTRYID", dm->dsCountries, "CNAME", "COUNTRYID");
    bindField(edContactTOWN, dm->dsContacts, "TOWN");
    bindField(edContactPOSTCODE, dm->dsContacts, "POSTCODE");
    bindField(meContactSTREET, dm->dsContacts, "STREET");
    // The album grid and its memo and date follow dsContactPics. That is the dataset
    // RecordNavigator acts on while the Pictures page is shown.
    dbgPictures->setDataSource(dm->dsContactPics);
    bindField(DBMemo13, dm->dsContactPics, "DESCRIPTION");
    bindField(DBDateEdit2, dm->dsContactPics, "DATE_ENTER");

    DBGrid1->setDataSource(dm->dsUrls);
    bindField(DBEdit19, dm->dsUrls, "URL");
    bindField(meUrlDESCRIPTION, dm->dsUrls, "DESCRIPTION");

    DBGrid2->setDataSource(dm->dsTreeTexts);
    bindField(DBMemo1, dm->dsTreeTexts, "DESCRIPTION");

    RxDBGrid5->setDataSource(dm->dsBooks);
    bindField(edBookBNAME, dm->dsBooks, "BNAME");
    bindField(edBookAUTOR, dm->dsBooks, "AUTOR");
    bindField(meBookDESCRIPTION, dm->dsBooks, "DESCRIPTION");

    RxDBGrid7->setDataSource(dm->dsNotes);
    bindField(reNoteNOTES, dm->dsNotes, "NOTES");

    // USERNAMES and DESCRIPTION get edits. PASSWORDS stays in the grid alone and is written
    // through PasswordPanel.
    RxDBGrid3->setDataSource(dm->dsPasswords);
    bindField(DBEdit21, dm->dsPasswords, "URLS");
    bindField(DBEdit22, dm->dsPasswords, "USERNAMES");
    bindField(DBMemo4, dm->dsPasswords, "DESCRIPTION");

    RxDBGrid6->setDataSource(dm->dsMovies);
    bindField(edMovieTITLE, dm->dsMovies, "TITLE");
    bindField(edMovieTRANSLATEDTITLE, dm->dsMovies, "TRANSLATEDTITLE");
    // Each movie lookup stores an ID_… key in the movie field and shows the list's DESCRIPTION,
    // RESOLUTION or FRAME_RATE text.
    bindLookup(lcMovieMEDIA, dm->dsMovies, "MEDIA", dm->dsMediaTypes, "DESCRIPTION", "ID_MEDIA");
    bindField(deMovieDATE_SAVED, dm->dsMovies, "DATE_SAVED");
    bindField(edMovieDIRECTOR, dm->dsMovies, "DIRECTOR");
    bindField(edMoviePRODUCER, dm->dsMovies, "PRODUCER");
    bindLookup(lcMovieCATEGORY, dm->dsMovies, "CATEGORY", dm->dsMovieCategories, "DESCRIPTION", "ID_CATEGORY");
    bindField(edMovieYEARS, dm->dsMovies, "YEARS");
    bindField(edMovieLENGTHMIN, dm->dsMovies, "LENGTHMIN");
    bindField(edMovieMOVIEURL, dm->dsMovies, "MOVIEURL");
    bindField(reMovieDESCRIPTION, dm->dsMovies, "DESCRIPTION");
    bindField(reMovieCOMMNENT, dm->dsMovies, "COMMNENT");
    bindLookup(lcMovieVIDEO_FORMAT, dm->dsMovies, "VIDEO_FORMAT", dm->dsVideoFormat, "DESCRIPTION", "ID_VIDEO_FORMAT");
    // For the frame rate, the field shown in the list has the same name as the record field that
    // stores the key.
    bindLookup(lcMovieFRAME_RATE, dm->dsMovies, "FRAME_RATE", dm->dsFrameRates, "FRAME_RATE", "ID_FRAME_RATE");
    bindLookup(lcMovieAUDIO_FORMAT, dm->dsMovies, "AUDIO_FORMAT", dm->dsAudioFormat, "DESCRIPTION", "ID_AUDIO_FORMAT");
    bindLookup(lcMovieRESOLUTION, dm->dsMovies, "RESOLUTION", dm->dsVideoResolution, "RESOLUTION",
               "ID_VIDEO_RESOLUTION");
    bindField(edMovieFILESIZE, dm->dsMovies, "FILESIZE");
    bindField(edMovieSUBTITLES, dm->dsMovies, "SUBTITLES");
    bindField(edMovieMEDIASCOUNT, dm->dsMovies, "MEDIASCOUNT");
    bindLookup(lcMovieRATING, dm->dsMovies, "RATING", dm->dsMovieRating, "DESCRIPTION", "ID_MOVIE_RATING");

    RxDBGrid1->setDataSource(dm->dsFiles);
    bindField(edFileDESCRIPTION, dm->dsFiles, "DESCRIPTION");
    bindField(edFileFILENAME, dm->dsFiles, "FILENAME");
    bindField(edFileFILESIZE, dm->dsFiles, "FILESIZE");
    bindField(edFileFILEDATE, dm->dsFiles, "FILEDATE");
    // The file picture binds IMAGEDATA of dsTreeImages, not dsFiles. It follows a different data
    // source from the file edits beside it.
    bindField(EDBImage4, dm->dsTreeImages, "IMAGEDATA");
}
