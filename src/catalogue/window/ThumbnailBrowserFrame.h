#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class JpegPicture;
class SizeBox;

namespace catalogue {
struct ThumbnailCursor;
}

namespace db {
class DataSet;
}

/// The frame of one thumbnail browser page, shared by the folder picture browser, the stored-thumbnail browser
/// and the contact picture browser: a group of 553 x 472 holding the scroll box (531 x 409 at 11, 11) that
/// receives the tiles, and under it (at 11, 425) the setup group with the label "Loading:", the progress bar,
/// the label "Matrix setup" and the size boxes "x2", "x4", "x8" ("x4" checked). It also carries what the size
/// boxes do and the bookkeeping that lets a refill notice it was interrupted.
///
/// Use: build it on the browser's page with the design names, connect each box's toggled() to a change handler
/// that calls sizeBoxChange() and its mouseClicked() to a click handler that calls sizeBoxClick(), and fill the
/// scroll box with ClearThumbnailBox() and PlaceThumbnailTile() (ThumbnailBox.h) inside a Refill.
class ThumbnailBrowserFrame : public QObject
{
    Q_OBJECT
public:
    /// The design names of a browser's controls.
    struct Names
    {
        const char* group;        ///< the framed group of the page
        const char* scrollBox;    ///< e.g. "sbFolderImages"
        const char* setupGroup;   ///< the setup group under the scroll box
        const char* setupCaption; ///< e.g. "Folder browser setup"
        const char* progressBar;  ///< e.g. "LoadingNodeFolderImages"
        const char* box2;         ///< the box "x2", e.g. "cbFx2"
        const char* box4;         ///< the box "x4"
        const char* box8;         ///< the box "x8"
        /// False: horizontal scroll bar hidden, vertical as needed; true: both as needed.
        bool horizontalScrollBar = false;
    };

    /// Builds the frame on `page`. `refill` empties and refills the browser (ShowDirImages, ...); the change
    /// handlers of the size boxes run it. No box reports a change while the frame is built.
    ThumbnailBrowserFrame(QWidget* page, const Names& names, std::function<void()> refill);

    /// The change handler of any size box: hides the scroll box, refills the browser and shows the box again,
    /// also when the refill raises (the error then passes on with the tiles made so far shown).
    void sizeBoxChange();
    /// The click handler of a size box: unchecks `first` and then `second` (the other two boxes, each change
    /// refilling the browser), then checks `clicked` again when no box of the group is checked.
    void sizeBoxClick(QCheckBox* clicked, QCheckBox* first, QCheckBox* second);

    /// One refill of the browser. Starting one marks every earlier refill of the same browser as interrupted;
    /// watch() marks this one interrupted as well when other work closes or reopens the dataset it reads.
    /// A refill checks interrupted() after each PlaceThumbnailTile() and stops when it is set, so that the box
    /// ends up showing what the latest refill found and never rows of another statement.
    class Refill
    {
    public:
        explicit Refill(ThumbnailBrowserFrame& frame);
        ~Refill();
        Refill(const Refill&) = delete;
        Refill& operator=(const Refill&) = delete;

        /// From now on a close of `rows` (a new statement, commit-and-reopen) interrupts this refill.
        void watch(db::DataSet* rows);
        bool interrupted() const;

        /// Places a tile for a picture stored in the database (PlaceThumbnailTile, with the frame's scroll box
        /// and size boxes). A picture that cannot be decoded gets no tile and no error: when the refill ends
        /// (not interrupted, not by an error), one message tells how many were skipped, once the browser has come
        /// to rest: after the handler that refilled it, and once for the two refills of a size-box click. A later
        /// refill that skips nothing takes back a message not yet shown.
        void placeStoredTile(const JpegPicture& picture, catalogue::ThumbnailCursor& cursor);

    private:
        void finish();

        ThumbnailBrowserFrame& m_frame;
        quint64 m_serial;
        bool m_rowsClosed = false;
        QMetaObject::Connection m_watch;
        int m_skipped = 0;
        QString m_firstError;
        int m_exceptions; // in flight when the refill began
    };

    QGroupBox* group;
    QScrollArea* scrollBox;
    QGroupBox* setupGroup;
    QLabel* loadingLabel;
    QProgressBar* progressBar;
    QLabel* matrixLabel;
    SizeBox* box2;
    SizeBox* box4;
    SizeBox* box8;

private:
    /// Shows the message of the last finished refill, unless a refill is still running.
    void tellSkipped();

    std::function<void()> m_refill;
    quint64 m_refills = 0;
    int m_running = 0;         // refills under way, nested ones included
    QString m_skippedMessage;  // of the last refill that ran to its end
    bool m_tellQueued = false; // tellSkipped() is waiting for the event loop
};
