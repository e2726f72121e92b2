#pragma once

#include <QObject>

class QProgressBar;
class QScrollArea;
class SizeBox;
class TForm1;
class ThumbnailBrowserFrame;

/// The folder picture browser, page "Folder browser" (OriginalImages) of the Files pager pcFiles: the pictures
/// lying directly in the selected scanned volume or folder, read from disk at each refill and shown as tiles.
/// Also the pager's change handler, which refills the browser of the page the user turns to.
class FolderBrowser : public QObject
{
    Q_OBJECT
public:
    /// Builds the browser frame on OriginalImages and connects the size boxes and the pager.
    explicit FolderBrowser(TForm1* form);

    /// Empties sbFolderImages and fills it with a tile for every readable picture file whose TREEPID is the
    /// TREEID of ftbTree's current row, in the order the database gives the rows (on dmMain->fqryAny), letting
    /// window messages run after each tile. Unreadable files are skipped without a message.
    void ShowDirImages();
    /// The user turned pcFiles to another page: "Folder browser" refills this browser when the current node is a
    /// scanned volume or folder with a disk path; "DB browser" rebuilds the stored-thumbnail browser.
    void pcFilesChange(QObject* Sender);

    void cbFx2Click(QObject* Sender);
    void cbFx4Click(QObject* Sender);
    void cbFx6Click(QObject* Sender);
    void cbFx2Change(QObject* Sender);
    void cbFx4Change(QObject* Sender);
    void cbFx6Change(QObject* Sender);

    ThumbnailBrowserFrame* frame;
    QScrollArea* sbFolderImages;
    QProgressBar* LoadingNodeFolderImages;
    SizeBox* cbFx2; // "x2"
    SizeBox* cbFx4; // "x4"
    SizeBox* cbFx6; // "x8"

private:
    TForm1* m_form;
};
