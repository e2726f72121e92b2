/*
 * Fills the folder browser's scroll box with tiles made from picture files read from disk. It also
 * refills a browser when the user turns the Files pager. ShowDirImages counts the folder's picture
 * rows on fqryAny and loads each file into the square image of PictureFiles. It then compresses
 * that bitmap to a JPEG and places it as a tile. After each tile it checks whether a newer refill
 * has taken the box. The size boxes route their clicks and changes to the shared
 * ThumbnailBrowserFrame.
 */
#include "FolderBrowser.h"

#include "SizeBox.h"
#include "ThumbnailBox.h"
#include "ThumbnailBrowserFrame.h"

#include "app/TForm1.h"
#include "catalogue/DiskPaths.h"
#include "catalogue/JpegPicture.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/PictureImage.h"
#include "catalogue/ThumbnailStatements.h"
#include "datastore/TdmMain.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/PageControl.h"

#include <QProgressBar>
#include <QScrollArea>

namespace {

/// The folder browser shows the fitted bitmap itself; the stream it carries is compressed at this quality.
constexpr int kFolderTileQuality = 100;

// Reads a column of ftbTree's current row as text.
QString treeField(const char* name)
{
    return dmMain->ftbTree->fieldByName(QLatin1String(name))->asString();
}

} // namespace

FolderBrowser::FolderBrowser(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("FolderBrowser"));
    const ThumbnailBrowserFrame::Names names{"gbFolderImages",
                                             "sbFolderImages",
                                             "gbFolderBrowserSetup",
                                             "Folder browser setup",
                                             "LoadingNodeFolderImages",
                                             "cbFx2",
                                             "cbFx4",
                                             "cbFx6"};
    // The frame refills through the form's ShowDirImages, so a size-box change rebuilds the
    // browser the same way a pager turn does.
    frame = new ThumbnailBrowserFrame(form->OriginalImages, names, [form] { form->ShowDirImages(); });
    sbFolderImages = frame->scrollBox;
    LoadingNodeFolderImages = frame->progressBar;
    cbFx2 = frame->box2;
    cbFx4 = frame->box4;
    // The frame's third box is held as cbFx6.
    cbFx6 = frame->box8;

    connect(cbFx2, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &FolderBrowser::cbFx2Click, cbFx2));
    connect(cbFx4, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &FolderBrowser::cbFx4Click, cbFx4));
    connect(cbFx6, &SizeBox::mouseClicked, this, ui::handlerSlot(this, &FolderBrowser::cbFx6Click, cbFx6));
    connect(cbFx2, &SizeBox::toggled, this, ui::handlerSlot(this, &FolderBrowser::cbFx2Change, cbFx2));
    connect(cbFx4, &SizeBox::toggled, this, ui::handlerSlot(this, &FolderBrowser::cbFx4Change, cbFx4));
    connect(cbFx6, &SizeBox::toggled, this, ui::handlerSlot(this, &FolderBrowser::cbFx6Change, cbFx6));
    connect(form->pcFiles, &widgets::PageControl::changed, this,
            ui::handlerSlot(this, &FolderBrowser::pcFilesChange, form->pcFiles));
}

void FolderBrowser::ShowDirImages()
{
    // Creating the Refill stops any refill still running. Because it is created before the clear,
    // the old loop cannot add tiles to the emptied box.
    ThumbnailBrowserFrame::Refill refill(*frame);
    ClearThumbnailBox(sbFolderImages);
    const QString treeId = treeField("TREEID");
    if (treeId.isEmpty())
        return;

    db::Query* rows = dmMain->fqryAny;
    // Leaves fqryAny on the first picture row. For example, a folder with 5 pictures gives count
    // 5, and the loop below advances the bar to 5.
    const int count = catalogue::OpenCountedRows(rows, catalogue::folderPictureCountStatement(treeId),
                                                 catalogue::folderPictureRowsStatement(treeId));
    // Qt shows a bar whose range is empty as busy; a folder without pictures leaves the bar empty instead.
    LoadingNodeFolderImages->setMaximum(count > 0 ? count : 1);
    // From here on, refill.interrupted() reports a newer rebuild that reused this query while
    // messages ran.
    refill.watch(rows);
    PictureFiles* pictures = m_form->pictureFiles;
    catalogue::ThumbnailCursor cursor;
    catalogue::FilePaths paths;
    // `n` counts rows, not tiles, so skipped files still advance the bar.
    for (int n = 1; !rows->eof(); ++n) {
        LoadingNodeFolderImages->setValue(n);
        const QString path = paths.path(rows->fieldByName(QStringLiteral("treeid"))->asString());
        if (pictures->LoadPictureFileIntoSquare(path)) {
            const JpegPicture picture = JpegPicture::compress(pictures->ImageSquare()->bitmap(), kFolderTileQuality);
            PlaceThumbnailTile(sbFolderImages, picture, cbFx2, cbFx4, cbFx6, cursor);
            // Returning at once leaves the rows and the bar to the newer refill.
            if (refill.interrupted())
                return;
        }
        rows->next();
    }
    // Reached only after every row was read: an empty TREEID or an interrupted refill leaves the
    // bar where it was.
    LoadingNodeFolderImages->setValue(0);
}

void FolderBrowser::pcFilesChange(QObject*)
{
    QString diskPath;
    const QString nodeType = treeField("NODETYPEID");
    // Only node types 212 and 213 get a disk path. Any other node leaves it empty, so the folder
    // page below is not refilled.
    if (nodeType == QLatin1String("212") || nodeType == QLatin1String("213"))
        diskPath = catalogue::FormTreePath(treeField("TREEID"));

    QWidget* shown = m_form->pcFiles->activePage();
    if (shown == m_form->OriginalImages) {
        if (diskPath.isEmpty())
            return;
        m_form->ShowDirImages();
    } else if (shown == m_form->DBImages) {
        // The DB browser page is rebuilt whatever the node type. Pages other than these two do
        // nothing.
        m_form->ManageDBImageBrowser();
    }
}

void FolderBrowser::cbFx2Click(QObject*)
{
    // The clicked box goes first and the other two after it, for the frame to uncheck.
    frame->sizeBoxClick(cbFx2, cbFx4, cbFx6);
}

void FolderBrowser::cbFx4Click(QObject*)
{
    frame->sizeBoxClick(cbFx4, cbFx2, cbFx6);
}

void FolderBrowser::cbFx6Click(QObject*)
{
    frame->sizeBoxClick(cbFx6, cbFx2, cbFx4);
}

void FolderBrowser::cbFx2Change(QObject*)
{
    frame->sizeBoxChange();
}

void FolderBrowser::cbFx4Change(QObject*)
{
    frame->sizeBoxChange();
}

void FolderBrowser::cbFx6Change(QObject*)
{
    frame->sizeBoxChange();
}
