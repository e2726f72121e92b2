#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QShowEvent;
class QSlider;
class QToolButton;

class AboutPage;
class ContactPictures;
class PictureFiles;
class UrlSnapshots;
class CategoryTree;
class FolderBrowser;
class FolderCommands;
class Mp3Pages;
class PasswordPanel;
class RecordNavigator;
class RecordPages;
class RecordCutPaste;
class ScanCommand;
class SetupPage;
class StoredThumbnails;
class SimpleSearchPage;
class TreeSearchPage;

namespace widgets {
class ImageList;
class PageControl;
} // namespace widgets

/// The main window: the frame of the four main pages and their page buttons, the tree icons, the
/// selection state and the cut slots, and the operations several pages call. The pages' own controls
/// and handlers belong to the parts of their subsystems, which fill the frames laid out here.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    /// Builds the window in its design layout and runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    /// Runs FormDestroy.
    ~TForm1() override;

    // ---- the window's events
    /// Fills the font box, prepares the formatting bar, appends the shell icons to ImageList1.
    void FormCreate(QObject* Sender);
    /// The first show: opens both databases, runs the update steps, commit-and-reopen, selects the first
    /// category root. Runs once.
    void FormShow(QObject* Sender);
    /// Commit-and-reopen before the window closes; an error keeps the window open.
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // ---- main page buttons: each only makes its page the active page of PageControl1
    void aLbButton28Click(QObject* Sender);
    void aLbButton29Click(QObject* Sender);
    void aLbButton30Click(QObject* Sender);
    void aLbButton31Click(QObject* Sender);

    // ---- tree icons
    /// The file standing for the system's shell icon library (the desktop icon theme).
    QString GetShellPath();
    /// Appends the 15 shell icons to ImageList1; a missing FileName leaves the list as it is.
    void LoadImageListIcons(const QString& FileName);

    // ---- operations of the data module that the pages call through the window
    void SaveAndOpenTreeDatabase();
    QString GetLastTreeID();
    QString GetLastVolumeID();
    void UpdateDatabases();
    void UpdateTreeDatabase(int n);
    void UpdateBlobsDatabase(int m);

    // ---- seams the parts of later subsystems fill
    /// Binds the data-aware controls to the data module's data sources; called once the module exists.
    void BindDataControls();
    /// Prepares the formatting bar of the Texts page (FormCreate step 2).
    void InitTextEditor();
    /// Repaints the category tree (FormShow step 6).
    void RepaintCategoryTree();
    /// Gives the category tree the focus, selects its node 0 and gives it the focus again (FormShow step 9).
    /// The selection state stays empty until the tree's selection first moves.
    void SelectFirstCategoryRoot();
    /// Refreshes the folder picture browser for the selected scanned volume or folder (node-click road).
    void ShowDirImages();
    /// Rebuilds the stored-thumbnail browser for the selected node (node-click road).
    void ManageDBImageBrowser();
    /// Refreshes the contact picture browser for the current contact (node-click road).
    void ManageContactImageBrowser();

    // ---- the category tree's walk, for the commands that end with commit-and-reopen
    /// Selects the category root of a TREEID and gives the tree the focus.
    void GoToRootNode(const QString& id);
    /// Walks the category tree to the node of a node path (parent path "-1" for a category root).
    void GoToNode(const QString& path, const QString& parentPath);

    // ---- selection state: the node last clicked in the category tree, all empty at start
    QString CurrentTreeID;
    QString CurrentTreePID;
    QString CurrentNodeTypeID;
    QString CurrentNodePath;
    QString ParentNodePath;

    // ---- cut slots: the folder cut with "Cut Node" and one record per category, all empty at start
    QString CutNodeTreeID;
    QString CutNodeTypeID;
    QString CutContactID;
    QString CutUrlID;
    QString CutTextID;
    QString CutBookID;
    QString CutNoteID;
    QString CutPasswordID;
    QString CutMovieID;

    // ---- tree icons: 16 pictures of our own, then the shell icons
    widgets::ImageList* ImageList1;

    // ---- main pages and their buttons
    widgets::PageControl* PageControl1;
    QWidget* DCPage1;
    QWidget* DCPage2;
    QWidget* DCPage3;
    QWidget* DCPage4;
    QGroupBox* lmdgbMainButtons;
    QPushButton* aLbButton28;
    QPushButton* aLbButton29;
    QPushButton* aLbButton30;
    QPushButton* aLbButton31;

    // ---- DCPage1, the database page
    /// The frame of the category tree JvDBTreeView1 (at 9, 9), which the tree part fills.
    QGroupBox* TreeFrame;
    QToolButton* aRxSpeedButton5; // "Ins"
    QToolButton* aRxSpeedButton4; // "Del"
    QToolButton* aRxSpeedButton3; // "Scan"
    /// The frame of the category pages (at 258, 9).
    QGroupBox* CategoriesFrame;
    widgets::PageControl* pcCategories;
    QWidget* tsContacts;
    QWidget* tsUrls;
    QWidget* tsTexts;
    QWidget* tsBooks;
    QWidget* tsNotes;
    QWidget* tsPasswords;
    QWidget* tsMovies;
    QWidget* tsFiles;
    widgets::PageControl* pcContacts;
    QWidget* tsContactFullData; // "Contact Full Data"
    QWidget* pDBBrowser;        // "Browser"
    QWidget* tsContactPicture;  // "Picture"
    QWidget* pcContactPictures; // "Pictures"
    QWidget* tsContactList;     // "Contacts"
    widgets::PageControl* pcUrls;
    QWidget* tsUrlScreenshot; // "Screenshot"
    QWidget* tsUrlAddress;    // "WWW address"
    widgets::PageControl* pcTexts;
    QWidget* tsFullText; // "Full Text"
    QWidget* tsAllTexts; // "All Texts"
    QComboBox* cmbFont;
    widgets::PageControl* pcMovies;
    QWidget* tsMovieDetails; // "Details"
    QWidget* tsMovieList;    // "List"
    widgets::PageControl* pcFiles;
    QWidget* OriginalImages; // "Folder browser"
    QWidget* DBImages;       // "DB browser"
    QWidget* DCPage15;       // "MP3 tags"
    QWidget* DCPage14;       // "Scan operations"
    QWidget* tsFileList;     // "List"
    QSlider* ThumbQuality;
    QLabel* lChoosedQuality;
    /// The stored-thumbnail browser's scroll box; made by that browser, nullptr until then.
    QScrollArea* sbDBImages = nullptr;
    QFrame* Panel17;
    QLabel* lCurrentCat;
    QGroupBox* LMDGroupBox31;
    QToolButton* aRxSpeedButton6;  // "Ins"
    QToolButton* aRxSpeedButton7;  // "Del"
    QToolButton* aRxSpeedButton22; // "Save"
    QToolButton* aRxSpeedButton8;  // "First"
    QToolButton* aRxSpeedButton9;  // "Prev"
    QToolButton* aRxSpeedButton10; // "Next"
    QToolButton* aRxSpeedButton11; // "Last"

    // ---- DCPage2, the search page
    widgets::PageControl* DCPageControl5;
    QWidget* DCPage13; // "Simple Search"
    QWidget* DCPage12; // "Tree Search Results"
    QGroupBox* LMDGroupBox8;
    widgets::PageControl* pcSearchResult;
    QWidget* pcc;
    QWidget* pcu;
    QWidget* pct;
    QWidget* pcb;
    QWidget* pcn;
    QWidget* pcp;
    QWidget* pcm;
    QWidget* pcf;
    QFrame* SearchButtonHider;
    QLabel* lmdlSearchResult;

    // ---- DCPage3, the program setup page
    QGroupBox* LMDGroupBox4;
    widgets::PageControl* pcParams;
    QFrame* TreeParamsPanelLabel;
    QLabel* Image6;
    QLabel* lParamName;
    QGroupBox* LMDGroupBox5;

    // ---- DCPage4, the about page
    AboutPage* aboutPage;

    // ---- parts of the window
    /// The category tree JvDBTreeView1 in TreeFrame, its menu and the node-click road.
    CategoryTree* categoryTree;
    /// Ins, Del, the rename box, "Cut Node" and "Paste Node" of the category tree.
    FolderCommands* folderCommands;
    /// The menu menTreeItems of the category pages: record "Cut" and "Paste".
    RecordCutPaste* recordCutPaste;
    /// The grids and data-aware controls of the category pages.
    RecordPages* recordPages;
    /// The record buttons of LMDGroupBox31 and the web address buttons of the category pages.
    RecordNavigator* recordNavigator;
    /// The cipher panel of the Passwords page.
    PasswordPanel* passwordPanel;
    /// The setup tree, the lists of pcParams and the buttons of "Controls" on DCPage3.
    SetupPage* setupPage;
    /// The MP3 tag scanner of "Scan operations" and the tag grid of "MP3 tags".
    Mp3Pages* mp3Pages;
    /// The Scan command (catalogue).
    ScanCommand* scanCommand;
    /// The picture working holders of the catalogue (ImageSquare and the loaders' helpers), shared by its
    /// picture features.
    PictureFiles* pictureFiles;
    /// The folder picture browser of the Files page "Folder browser", and the Files pager's change handler.
    FolderBrowser* folderBrowser;
    /// The volume thumbnail builder of "Scan operations" and the stored-thumbnail browser of "DB browser".
    StoredThumbnails* storedThumbnails;
    /// The contact picture, the album pages and the contact picture browser of the Contacts page.
    ContactPictures* contactPictures;
    /// The page snapshots of the URLs page.
    UrlSnapshots* urlSnapshots;
    /// The page "Simple Search" of the search page.
    SimpleSearchPage* simpleSearchPage;
    /// The page "Tree Search Results" of the search page.
    TreeSearchPage* treeSearchPage;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMainPages();
    void BuildDatabasePage();
    void BuildSearchPage();
    void BuildSetupPage();
    void ConnectHandlers();

    bool m_formShowDone = false;
    /// FormShow ran to its end: both databases are open.
    bool m_startCompleted = false;
};

/// The single main window of the program.
extern TForm1* Form1;
