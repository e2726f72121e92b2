/*
 * Builds the fixed-size main window. A tabless top pager holds four pages that the bottom button
 * bar chooses between. Below it are the database, search and setup pages with their nested pagers
 * and their banners. After that come the part objects that carry each page's behaviour, all
 * parented to this window. The constructor runs FormCreate, the first show runs FormShow (banners
 * placed, databases started), and closing runs FormClose (save). The data-module methods are
 * forwards to dmMain or to the parts, so they need dmMain, which is created after this window.
 */
#include "TForm1.h"

#include "AboutPage.h"

#include "catalogue/PictureFiles.h"
#include "catalogue/window/ContactPictures.h"
#include "catalogue/window/FolderBrowser.h"
#include "catalogue/window/Mp3Pages.h"
#include "catalogue/window/ScanCommand.h"
#include "catalogue/window/StoredThumbnails.h"
#include "catalogue/window/UrlSnapshots.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/FolderCommands.h"
#include "explorer/window/RecordCutPaste.h"
#include "explorer/window/PasswordPanel.h"
#include "explorer/window/RecordNavigator.h"
#include "explorer/window/RecordPages.h"
#include "explorer/window/SetupPage.h"
#include "platform/shell/ShellIcons.h"
#include "search/window/SimpleSearchPage.h"
#include "search/window/TreeSearchPage.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PageControl.h"
#include "resources/Pictures.h"
#include "texts/TEditTexts.h"
#include "texts/window/TextsPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// This is the single main window. It stays null until CreateProgramObjects makes it and again
// after a failed start or DestroyProgramObjects, and the termination handler tests it for that.
TForm1* Form1 = nullptr;

namespace {

// The shell library's icon numbers, two digits each: 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 40, 73, 2.
const char* const kShellIconNumbers = "000304050607080910111215407302";

// Returning the widget lets a control be created, named and stored in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* box = named(new QGroupBox(caption, parent), name);
    box->setGeometry(geometry);
    return box;
}

// The text sits beside the glyph, so the caption and the picture share the button's fixed
// rectangle.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, resources::Glyph glyph,
                         const QRect& geometry)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setIcon(QIcon(QPixmap::fromImage(resources::glyph(glyph))));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setGeometry(geometry);
    return button;
}

/// A pager filling its page, so that the page's part can lay its controls on the pager's pages.
widgets::PageControl* innerPager(QWidget* page, const char* name)
{
    // Unlike the outer pages, which use fixed coordinates, the inner pager follows its page's size
    // through this layout with 2-pixel margins.
    auto* pager = named(new widgets::PageControl(page), name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pager);
    return pager;
}

/// A banner panel: a stretched picture with a label over it.
QFrame* banner(QWidget* parent, const char* name, const QRect& geometry, QColor from, QColor to, QLabel** label,
               const char* labelName, const QString& caption, QColor textColor, QLabel** picture = nullptr)
{
    // The panel has no frame of its own. A scaled background label fills it with a picture built
    // for the panel size from the two colours. A caption label sits on top, inset 10 pixels at
    // each side.
    auto* panel = named(new QFrame(parent), name);
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    auto* background = new QLabel(panel);
    background->setGeometry(panel->rect());
    background->setScaledContents(true);
    background->setPixmap(QPixmap::fromImage(resources::bannerPicture(geometry.size(), from, to)));
    // Only the setup banner asks for its background label, which it keeps as Image6.
    if (picture)
        *picture = background;
    *label = named(new QLabel(caption, panel), labelName);
    (*label)->setGeometry(panel->rect().adjusted(10, 0, -10, 0));
    (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(10);
    font.setBold(true);
    (*label)->setFont(font);
    QPalette palette = (*label)->palette();
    palette.setColor(QPalette::WindowText, textColor);
    (*label)->setPalette(palette);
    return panel;
}

/// The height that a banner lying at `bannerTop` needs to cover the tab row of a pager at `pagerTop`.
int coveringHeight(widgets::PageControl* pager, int pagerTop, int bannerTop)
{
    // Example: with the pager at 16, the banner at 8 and a 21-pixel tab row, the height is 16 - 8
    // + 21 + 2 = 31. That reaches 2 pixels past the tabs' lower edge at 37.
    return pagerTop - bannerTop + pager->tabBar()->sizeHint().height() + 2;
}

} // namespace

// The order matters. The page builders create DCPage4, the buttons and every page widget first.
// The parts come next, with recordPages before recordNavigator, which takes it. ConnectHandlers
// needs the buttons to exist.
TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("TAMBRIX"));
    // Fixed single border with the system menu and the minimize box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window's 886 by 700 client area holds PageControl1 at (8,8), 872 by 673, and the button
    // bar along the bottom.
    setFixedSize(886, 700);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    // Tree pictures take indices 0 to kTreePictureCount - 1. Shell icons added later by
    // LoadImageListIcons follow them.
    ImageList1 = named(new widgets::ImageList(QSize(16, 16), this), "ImageList1");
    for (int i = 0; i < resources::kTreePictureCount; ++i)
        ImageList1->add(QPixmap::fromImage(resources::treePicture(i)));

    BuildMainPages();
    BuildDatabasePage();
    BuildSearchPage();
    BuildSetupPage();
    // The about page lays itself out on DCPage4, so BuildMainPages must run first.
    aboutPage = new AboutPage(DCPage4);
    categoryTree = new CategoryTree(this);
    folderCommands = new FolderCommands(this);
    recordCutPaste = new RecordCutPaste(this);
    recordPages = new RecordPages(this);
    recordNavigator = new RecordNavigator(this, recordPages);
    passwordPanel = new PasswordPanel(this);
    setupPage = new SetupPage(this);
    mp3Pages = new Mp3Pages(this);
    scanCommand = new ScanCommand(this);
    pictureFiles = new PictureFiles(this);
    folderBrowser = new FolderBrowser(this);
    storedThumbnails = new StoredThumbnails(this);
    contactPictures = new ContactPictures(this);
    urlSnapshots = new UrlSnapshots(this);
    simpleSearchPage = new SimpleSearchPage(this);
    treeSearchPage = new TreeSearchPage(this);
    ConnectHandlers();

    // Example: with an available area of 1920 by 1040, the centre is (960,520), so the window
    // moves to (960 - 443, 520 - 350) = (517,170).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // FormCreate runs before dmMain exists, because CreateProgramObjects builds this window first.
    // So FormCreate must not reach the data module.
    ui::guarded([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    // The guard keeps an exception from FormDestroy from leaving the destructor.
    ui::guarded([this] { FormDestroy(this); });
    // The window still loses the focus while its base class closes it; the parts that follow the focus must not
    // hear of it then, since this window's own members are already gone.
    QObject::disconnect(qApp, nullptr, recordCutPaste, nullptr);
}

// ---------------------------------------------------------------- layout

void TForm1::BuildMainPages()
{
    PageControl1 = named(new widgets::PageControl(this), "PageControl1");
    PageControl1->setGeometry(8, 8, 872, 673);
    // With its tabs hidden, the four main pages can be switched only through the bottom buttons.
    PageControl1->setTabsVisible(false);
    DCPage1 = PageControl1->addPage(QStringLiteral("DCPage1"), QStringLiteral("DATABASE"));
    DCPage2 = PageControl1->addPage(QStringLiteral("DCPage2"), QStringLiteral("SEARCH"));
    DCPage3 = PageControl1->addPage(QStringLiteral("DCPage3"), QStringLiteral("PROGRAM SETUP"));
    DCPage4 = PageControl1->addPage(QStringLiteral("DCPage4"), QStringLiteral("ABOUT"));
    PageControl1->setActivePage(DCPage1);

    // The button bar lies over the bottom edge of PageControl1; FormShow puts it in place.
    lmdgbMainButtons = frame(this, "lmdgbMainButtons", QString(), QRect(9, 660, 870, 37));
    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setPointSize(8);
    buttonFont.setBold(true);
    struct MainButton
    {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
        resources::Glyph glyph;
    };
    // Each entry fills one member through its pointer. All four buttons are 153 by 23 at y 7 in
    // the bar, and they differ only in left edge, caption and glyph.
    const MainButton buttons[] = {
        {&aLbButton28, "aLbButton28", "DATABASE", 8, resources::Glyph::Database},
        {&aLbButton29, "aLbButton29", "SEARCH", 176, resources::Glyph::Search},
        {&aLbButton30, "aLbButton30", "PROGRAM SETUP", 541, resources::Glyph::Setup},
        {&aLbButton31, "aLbButton31", "ABOUT", 709, resources::Glyph::About},
    };
    for (const MainButton& b : buttons) {
        *b.button = named(new QPushButton(QLatin1String(b.caption), lmdgbMainButtons), b.name);
        (*b.button)->setGeometry(b.left, 7, 153, 23);
        (*b.button)->setFont(buttonFont);
        (*b.button)->setIcon(QIcon(QPixmap::fromImage(resources::glyph(b.glyph))));
    }
    // The bar overlaps PageControl1's lower part, 660 to 681. Raising it keeps the buttons above
    // the pager.
    lmdgbMainButtons->raise();
}

void TForm1::BuildDatabasePage()
{
    // The tree frame and the Ins, Del and Scan buttons under it form the left column of the
    // database page, all at fixed coordinates.
    TreeFrame = frame(DCPage1, "TreeFrame", QString(), QRect(9, 9, 241, 557));
    aRxSpeedButton5 =
        speedButton(DCPage1, "aRxSpeedButton5", QStringLiteral("Ins"), resources::Glyph::Insert, QRect(9, 572, 78, 25));
    aRxSpeedButton4 = speedButton(DCPage1, "aRxSpeedButton4", QStringLiteral("Del"), resources::Glyph::Delete,
                                  QRect(90, 572, 78, 25));
    aRxSpeedButton3 = speedButton(DCPage1, "aRxSpeedButton3", QStringLiteral("Scan"), resources::Glyph::Scan,
                                  QRect(171, 572, 79, 25));

    CategoriesFrame = frame(DCPage1, "CategoriesFrame", QString(), QRect(258, 9, 601, 557));
    pcCategories = named(new widgets::PageControl(CategoriesFrame), "pcCategories");
    pcCategories->setGeometry(15, 16, 570, 537);
    // The category index order.
    tsContacts = pcCategories->addPage(QStringLiteral("tsContacts"), QStringLiteral("Contacts"));
    tsUrls = pcCategories->addPage(QStringLiteral("tsUrls"), QStringLiteral("URLs"));
    tsTexts = pcCategories->addPage(QStringLiteral("tsTexts"), QStringLiteral("Texts"));
    tsBooks = pcCategories->addPage(QStringLiteral("tsBooks"), QStringLiteral("Books"));
    tsNotes = pcCategories->addPage(QStringLiteral("tsNotes"), QStringLiteral("Notes"));
    tsPasswords = pcCategories->addPage(QStringLiteral("tsPasswords"), QStringLiteral("Passwords"));
    tsMovies = pcCategories->addPage(QStringLiteral("tsMovies"), QStringLiteral("Movies"));
    tsFiles = pcCategories->addPage(QStringLiteral("tsFiles"), QStringLiteral("Files"));
    pcCategories->setActivePage(tsContacts);

    // Each category page gets its own inner pager. Its list page is made active, so the category
    // opens on its list.
    pcContacts = innerPager(tsContacts, "pcContacts");
    tsContactFullData = pcContacts->addPage(QStringLiteral("tsContactFullData"), QStringLiteral("Contact Full Data"));
    pDBBrowser = pcContacts->addPage(QStringLiteral("pDBBrowser"), QStringLiteral("Browser"));
    tsContactPicture = pcContacts->addPage(QStringLiteral("tsContactPicture"), QStringLiteral("Picture"));
    pcContactPictures = pcContacts->addPage(QStringLiteral("pcContactPictures"), QStringLiteral("Pictures"));
    tsContactList = pcContacts->addPage(QStringLiteral("tsContactList"), QStringLiteral("Contacts"));
    pcContacts->setActivePage(tsContactList);

    pcUrls = innerPager(tsUrls, "pcUrls");
    tsUrlScreenshot = pcUrls->addPage(QStringLiteral("tsUrlScreenshot"), QStringLiteral("Screenshot"));
    tsUrlAddress = pcUrls->addPage(QStringLiteral("tsUrlAddress"), QStringLiteral("WWW address"));
    pcUrls->setActivePage(tsUrlAddress);

    pcTexts = innerPager(tsTexts, "pcTexts");
    tsFullText = pcTexts->addPage(QStringLiteral("tsFullText"), QStringLiteral("Full Text"));
    tsAllTexts = pcTexts->addPage(QStringLiteral("tsAllTexts"), QStringLiteral("All Texts"));
    pcTexts->setActivePage(tsAllTexts);
    // The font box of the formatting bar; the bar that shows it comes with the text editor.
    cmbFont = named(new QComboBox(tsFullText), "cmbFont");
    cmbFont->setMaxVisibleItems(20);
    cmbFont->hide();

    pcMovies = innerPager(tsMovies, "pcMovies");
    tsMovieDetails = pcMovies->addPage(QStringLiteral("tsMovieDetails"), QStringLiteral("Details"));
    tsMovieList = pcMovies->addPage(QStringLiteral("tsMovieList"), QStringLiteral("List"));
    pcMovies->setActivePage(tsMovieList);

    pcFiles = innerPager(tsFiles, "pcFiles");
    OriginalImages = pcFiles->addPage(QStringLiteral("OriginalImages"), QStringLiteral("Folder browser"));
    DBImages = pcFiles->addPage(QStringLiteral("DBImages"), QStringLiteral("DB browser"));
    DCPage15 = pcFiles->addPage(QStringLiteral("DCPage15"), QStringLiteral("MP3 tags"));
    DCPage14 = pcFiles->addPage(QStringLiteral("DCPage14"), QStringLiteral("Scan operations"));
    tsFileList = pcFiles->addPage(QStringLiteral("tsFileList"), QStringLiteral("List"));
    pcFiles->setActivePage(tsFileList);
    // The thumbnail quality of the stored-thumbnail builder, shown from the first show on.
    auto* qualityLabel = new QLabel(QStringLiteral("Quality"), DCPage14);
    qualityLabel->setGeometry(12, 12, 60, 20);
    ThumbQuality = named(new QSlider(Qt::Horizontal, DCPage14), "ThumbQuality");
    ThumbQuality->setGeometry(72, 10, 200, 26);
    ThumbQuality->setRange(1, 100);
    ThumbQuality->setValue(70);
    ThumbQuality->setTickInterval(1);
    ThumbQuality->setTickPosition(QSlider::TicksBelow);
    lChoosedQuality = named(new QLabel(QStringLiteral("0"), DCPage14), "lChoosedQuality");
    lChoosedQuality->setGeometry(160, 38, 40, 16);

    // Laid over the tab row of pcCategories by FormShow: the program chooses the category page.
    Panel17 =
        banner(CategoriesFrame, "Panel17", QRect(8, 560, 585, coveringHeight(pcCategories, 16, 8)), QColor(20, 50, 110),
               QColor(60, 120, 190), &lCurrentCat, "lCurrentCat", QStringLiteral("Contacts:"), Qt::yellow);

    // The record bar holds editing buttons (Ins, Del, Save), a records picture at x 272, and
    // navigation buttons (First, Prev, Next, Last).
    LMDGroupBox31 = frame(DCPage1, "LMDGroupBox31", QString(), QRect(258, 568, 601, 36));
    aRxSpeedButton6 = speedButton(LMDGroupBox31, "aRxSpeedButton6", QStringLiteral("Ins"), resources::Glyph::Insert,
                                  QRect(8, 6, 64, 25));
    aRxSpeedButton7 = speedButton(LMDGroupBox31, "aRxSpeedButton7", QStringLiteral("Del"), resources::Glyph::Delete,
                                  QRect(76, 6, 64, 25));
    aRxSpeedButton22 = speedButton(LMDGroupBox31, "aRxSpeedButton22", QStringLiteral("Save"), resources::Glyph::Save,
                                   QRect(144, 6, 64, 25));
    auto* recordsPicture = new QLabel(LMDGroupBox31);
    recordsPicture->setPixmap(QPixmap::fromImage(resources::glyph(resources::Glyph::Records, 24)));
    recordsPicture->setGeometry(272, 6, 24, 24);
    aRxSpeedButton8 = speedButton(LMDGroupBox31, "aRxSpeedButton8", QStringLiteral("First"), resources::Glyph::First,
                                  QRect(320, 6, 66, 25));
    aRxSpeedButton9 = speedButton(LMDGroupBox31, "aRxSpeedButton9", QStringLiteral("Prev"), resources::Glyph::Prior,
                                  QRect(389, 6, 66, 25));
    aRxSpeedButton10 = speedButton(LMDGroupBox31, "aRxSpeedButton10", QStringLiteral("Next"), resources::Glyph::Next,
                                   QRect(458, 6, 66, 25));
    aRxSpeedButton11 = speedButton(LMDGroupBox31, "aRxSpeedButton11", QStringLiteral("Last"), resources::Glyph::Last,
                                   QRect(527, 6, 66, 25));
}

void TForm1::BuildSearchPage()
{
    DCPageControl5 = innerPager(DCPage2, "DCPageControl5");
    DCPage13 = DCPageControl5->addPage(QStringLiteral("DCPage13"), QStringLiteral("Simple Search"));
    DCPage12 = DCPageControl5->addPage(QStringLiteral("DCPage12"), QStringLiteral("Tree Search Results"));
    // The search page opens on the tree search results rather than the simple search.
    DCPageControl5->setActivePage(DCPage12);

    LMDGroupBox8 = frame(DCPage12, "LMDGroupBox8", QStringLiteral("Result Items"), QRect(258, 9, 590, 520));
    pcSearchResult = named(new widgets::PageControl(LMDGroupBox8), "pcSearchResult");
    pcSearchResult->setGeometry(8, 15, 574, 497);
    // The result pages follow the same category order as pcCategories.
    pcc = pcSearchResult->addPage(QStringLiteral("pcc"), QStringLiteral("Contacts"));
    pcu = pcSearchResult->addPage(QStringLiteral("pcu"), QStringLiteral("URLs"));
    pct = pcSearchResult->addPage(QStringLiteral("pct"), QStringLiteral("Texts"));
    pcb = pcSearchResult->addPage(QStringLiteral("pcb"), QStringLiteral("Books"));
    pcn = pcSearchResult->addPage(QStringLiteral("pcn"), QStringLiteral("Notes"));
    pcp = pcSearchResult->addPage(QStringLiteral("pcp"), QStringLiteral("Passwords"));
    pcm = pcSearchResult->addPage(QStringLiteral("pcm"), QStringLiteral("Movies"));
    pcf = pcSearchResult->addPage(QStringLiteral("pcf"), QStringLiteral("Files"));
    pcSearchResult->setActivePage(pcc);
    // Laid over the tab row of pcSearchResult by FormShow: clicks in the result tree choose the page.
    SearchButtonHider =
        banner(LMDGroupBox8, "SearchButtonHider", QRect(8, 520, 574, coveringHeight(pcSearchResult, 15, 15)),
               QColor(250, 220, 40), QColor(250, 200, 0), &lmdlSearchResult, "lmdlSearchResult",
               QStringLiteral("Search Result"), QColor(192, 192, 192));
}

void TForm1::BuildSetupPage()
{
    LMDGroupBox4 = frame(DCPage3, "LMDGroupBox4", QStringLiteral("TAMBRIX Program Params"), QRect(9, 9, 660, 480));
    pcParams = named(new widgets::PageControl(LMDGroupBox4), "pcParams");
    pcParams->setGeometry(238, 8, 411, 462);
    // Ten pages are made. Example: i = 3 gives the name "ts3" and the caption "t3". Only the last
    // keeps "ts9" as its caption.
    for (int i = 0; i <= 9; ++i) {
        QString caption = i == 9 ? QStringLiteral("ts9") : QStringLiteral("t%1").arg(i);
        pcParams->addPage(QStringLiteral("ts%1").arg(i), caption);
    }
    pcParams->setActivePageIndex(0);
    // Laid over the tab row of pcParams and brought to the front by FormShow.
    const int bannerHeight = std::max(23, coveringHeight(pcParams, 8, 8));
    TreeParamsPanelLabel = banner(LMDGroupBox4, "TreeParamsPanelLabel", QRect(238, 480, 411, bannerHeight),
                                  QColor(60, 60, 70), QColor(130, 130, 145), &lParamName, "lParamName",
                                  QStringLiteral("SETUP PROGRAM PARAMS"), QColor(192, 192, 192), &Image6);
    // The background label came back through the optional out pointer, so it is named here instead
    // of inside banner.
    Image6->setObjectName(QStringLiteral("Image6"));
    LMDGroupBox5 = frame(DCPage3, "LMDGroupBox5", QStringLiteral("Controls"), QRect(9, 495, 660, 60));
}

void TForm1::ConnectHandlers()
{
    // Each click reaches its handler through ui::handlerSlot, with the clicked button passed as
    // the sender.
    connect(aLbButton28, &QPushButton::clicked, this, ui::handlerSlot(this, &TForm1::aLbButton28Click, aLbButton28));
    connect(aLbButton29, &QPushButton::clicked, this, ui::handlerSlot(this, &TForm1::aLbButton29Click, aLbButton29));
    connect(aLbButton30, &QPushButton::clicked, this, ui::handlerSlot(this, &TForm1::aLbButton30Click, aLbButton30));
    connect(aLbButton31, &QPushButton::clicked, this, ui::handlerSlot(this, &TForm1::aLbButton31Click, aLbButton31));
}

// ---------------------------------------------------------------- the window's events

void TForm1::showEvent(QShowEvent* event)
try {
    QWidget::showEvent(event);
    // Restoring from the taskbar shows the window again; the first show alone opens the databases.
    if (m_formShowDone)
        return;
    // The flag is set before FormShow runs, so a FormShow that throws is not run again when the
    // window is shown after a restore.
    m_formShowDone = true;
    ui::guarded([this] { FormShow(this); });
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void TForm1::closeEvent(QCloseEvent* event)
try {
    // The text editor window hands what was typed there to the record before the commit, and goes with
    // this window: the program ends with it, and nothing typed later lands in another record.
    if (EditTexts)
        ui::guarded([] { EditTexts->MainWindowClosing(); });
    // A failed save keeps the window open so that the user can put the record right.
    const bool saved = ui::guarded([this] { FormClose(this); });
    // The editor hears that the window closed only when FormClose succeeded. A refused close
    // leaves the editor in its closing state.
    if (saved && EditTexts)
        EditTexts->MainWindowClosed();
    if (saved)
        event->accept();
    else
        event->ignore();
} catch (...) {
    // Any exception escaping the close handling refuses the close, so the window stays open.
    ui::reportCaught(ui::Report::Now);
    event->ignore();
}

void TForm1::FormCreate(QObject*)
{
    // Clearing first keeps a repeated FormCreate from listing each family twice.
    cmbFont->clear();
    cmbFont->addItems(QFontDatabase::families());
    InitTextEditor();
    // The tree's shell icons come from the icon source path the shell layer reports.
    LoadImageListIcons(GetShellPath());
}

void TForm1::FormShow(QObject*)
{
    // These moves put the banners over the tab rows of their pagers and drop the button bar to its
    // final place, 4 pixels higher.
    Panel17->move(Panel17->x(), 8);
    TreeParamsPanelLabel->move(238, 8);
    lmdgbMainButtons->move(9, 656);
    SearchButtonHider->move(8, 15);

    // StartDatabases comes first. If it throws, the rest is skipped and m_startCompleted stays
    // false, and FormClose then takes the failed-start path.
    dmMain->StartDatabases();
    RepaintCategoryTree();
    // The label now shows the slider's preset value, 70 unless the slider has changed.
    lChoosedQuality->setText(QString::number(ThumbQuality->value()));
    // Raising the setup banner keeps it above pcParams, which it covers.
    TreeParamsPanelLabel->raise();
    SelectFirstCategoryRoot();
    // The flag is set last, only after every start step has succeeded.
    m_startCompleted = true;
}

void TForm1::FormClose(QObject*)
{
    if (m_startCompleted) {
        // After a full start, closing saves through the data module and returns without the
        // failed-start handling below.
        SaveAndOpenTreeDatabase();
        return;
    }
    // The start failed. With no dataset opened nothing can wait to be saved (what the transactions hold is
    // committed as the connections close), and a commit would only add a second error to the one shown. With
    // the tree opened, what was typed since is posted and committed; the reopening, which the failed start
    // could not do, is left out, so that a database the start cannot reopen does not keep the window open.
    if (dmMain->AnyDataSetOpen())
        dmMain->PostAndCommit();
}

void TForm1::FormDestroy(QObject*)
{
    // Without the stored-image scroll area or its content widget there are no tiles to free.
    if (!sbDBImages || !sbDBImages->widget())
        return;
    // Each pass deletes the first direct child of the content widget. The deletion removes it from
    // the children, so the loop ends when findChild returns null.
    while (auto* tile = sbDBImages->widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete tile;
}

// ---------------------------------------------------------------- main page buttons

void TForm1::aLbButton28Click(QObject*)
{
    // Each main button makes its own page of PageControl1 active: DATABASE, SEARCH, PROGRAM SETUP
    // and ABOUT in that order.
    PageControl1->setActivePage(DCPage1);
}

void TForm1::aLbButton29Click(QObject*)
{
    PageControl1->setActivePage(DCPage2);
}

void TForm1::aLbButton30Click(QObject*)
{
    PageControl1->setActivePage(DCPage3);
}

void TForm1::aLbButton31Click(QObject*)
{
    PageControl1->setActivePage(DCPage4);
}

// ---------------------------------------------------------------- tree icons

QString TForm1::GetShellPath()
{
    return shell::iconSourcePath();
}

void TForm1::LoadImageListIcons(const QString& FileName)
{
    // When the icon source cannot be used, the image list keeps only the built-in tree pictures.
    if (!shell::useIconSource(FileName))
        return;
    // Each parsed number adds one shell icon drawn at the list's width, 16 pixels. The icons
    // follow the tree pictures in order.
    for (int number : shell::parseIconNumbers(QLatin1String(kShellIconNumbers)))
        ImageList1->add(shell::shellIcon(number, ImageList1->size().width()));
}

// ---------------------------------------------------------------- data module operations

void TForm1::SaveAndOpenTreeDatabase()
{
    // This and the following data-module methods forward to dmMain. They may run only after
    // CreateProgramObjects has created it.
    dmMain->SaveAndOpenTreeDatabase();
}

QString TForm1::GetLastTreeID()
{
    return dmMain->GetLastTreeID();
}

QString TForm1::GetLastVolumeID()
{
    return dmMain->GetLastVolumeID();
}

void TForm1::UpdateDatabases()
{
    dmMain->UpdateDatabases();
}

void TForm1::UpdateTreeDatabase(int n)
{
    dmMain->UpdateTreeDatabase(n);
}

void TForm1::UpdateBlobsDatabase(int m)
{
    dmMain->UpdateBlobsDatabase(m);
}

// ---------------------------------------------------------------- seams of later parts

void TForm1::BindDataControls()
{
    // The record pages and the other trees bind theirs here as well.
    categoryTree->BindDataControls();
    // CreateProgramObjects calls this after dmMain exists, so each part can bind its controls to
    // the data module's datasets.
    recordPages->BindDataControls();
    passwordPanel->BindDataControls();
    setupPage->BindDataControls();
    mp3Pages->BindDataControls();
    storedThumbnails->BindDataControls();
    contactPictures->BindDataControls();
    urlSnapshots->BindDataControls();
    simpleSearchPage->BindDataControls();
    treeSearchPage->BindDataControls();
}

void TForm1::InitTextEditor()
{
    // The Texts page's editor and formatting bar; the part binds its editor when the data module exists.
    auto* textsPage = findChild<TextsPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!textsPage)
        textsPage = new TextsPage(this);
    textsPage->InitTextEditor();
}

void TForm1::RepaintCategoryTree()
{
    // repaint draws the tree at once rather than queueing an update, so the tree reflects the
    // databases just opened in FormShow.
    categoryTree->JvDBTreeView1->repaint();
}

void TForm1::SelectFirstCategoryRoot()
{
    // Choosing the first category root is the last step of FormShow before the start counts as
    // completed.
    categoryTree->SelectFirstCategoryRoot();
}

void TForm1::ShowDirImages()
{
    folderBrowser->ShowDirImages();
}

void TForm1::ManageDBImageBrowser()
{
    storedThumbnails->ManageDBImageBrowser();
}

void TForm1::ManageContactImageBrowser()
{
    contactPictures->ManageContactImageBrowser();
}

void TForm1::GoToRootNode(const QString& id)
{
    // Tree navigation is handled by categoryTree. The main window only forwards the root id, or
    // the path and parent path.
    categoryTree->GoToRootNode(id);
}

void TForm1::GoToNode(const QString& path, const QString& parentPath)
{
    categoryTree->GoToNode(path, parentPath);
}
