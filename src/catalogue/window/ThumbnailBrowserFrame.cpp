/*
 * Builds the shared browser frame from design names and carries the size-box logic and the refill
 * bookkeeping. Each Refill takes a new serial from m_refills, so any older Refill whose serial no
 * longer matches sees itself as interrupted; while alive, each Refill counts in m_running. Skipped
 * pictures are counted per Refill. On a normal end the message is stored in the frame and shown by
 * one zero-delay timer, unless a refill is running then.
 */
#include "ThumbnailBrowserFrame.h"

#include "SizeBox.h"
#include "ThumbnailBox.h"

#include "catalogue/JpegPicture.h"
#include "platform/db/DataSet.h"
#include "platform/pictures/PictureError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ThumbnailBrowserFrame::ThumbnailBrowserFrame(QWidget* page, const Names& names, std::function<void()> refill)
    : QObject(page), m_refill(std::move(refill))
{
    setObjectName(QLatin1String(names.group) + QStringLiteral("Frame"));
    group = named(new QGroupBox(page), names.group);
    group->setGeometry(2, 2, 553, 472);

    scrollBox = named(new QScrollArea(group), names.scrollBox);
    scrollBox->setGeometry(11, 11, 531, 409);
    scrollBox->setHorizontalScrollBarPolicy(names.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable: the content keeps the size PlaceThumbnailTile gives it, and that size is what
    // makes the box scroll.
    scrollBox->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QLatin1String(names.scrollBox) + QStringLiteral("Content"));
    content->resize(0, 0);
    scrollBox->setWidget(content);

    setupGroup = named(new QGroupBox(QLatin1String(names.setupCaption), group), names.setupGroup);
    setupGroup->setGeometry(11, 425, 531, 42);
    loadingLabel = new QLabel(QStringLiteral("Loading:"), setupGroup);
    loadingLabel->setGeometry(8, 18, 50, 16);
    progressBar = named(new QProgressBar(setupGroup), names.progressBar);
    progressBar->setGeometry(60, 18, 257, 16);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    matrixLabel = new QLabel(QStringLiteral("Matrix setup"), setupGroup);
    matrixLabel->setGeometry(330, 18, 72, 16);
    box2 = named(new SizeBox(QStringLiteral("x2"), setupGroup), names.box2);
    box2->setGeometry(404, 16, 40, 20);
    box4 = named(new SizeBox(QStringLiteral("x4"), setupGroup), names.box4);
    box4->setGeometry(446, 16, 40, 20);
    box8 = named(new SizeBox(QStringLiteral("x8"), setupGroup), names.box8);
    box8->setGeometry(488, 16, 40, 20);
    // Checked before anyone listens: opening the window refills nothing.
    box4->setChecked(true);
}

void ThumbnailBrowserFrame::sizeBoxChange()
{
    scrollBox->hide();
    try {
        m_refill();
    } catch (...) {
        scrollBox->show();
        throw;
    }
    scrollBox->show();
}

void ThumbnailBrowserFrame::sizeBoxClick(QCheckBox* clicked, QCheckBox* first, QCheckBox* second)
{
    // Example with x4 checked: clicking x2 checks it, which refills once. Unchecking x8 changes
    // nothing, and unchecking x4 refills again. Clicking x4 while it is checked unchecks it (one
    // refill), and the last test checks it back (another refill).
    first->setChecked(false);
    second->setChecked(false);
    if (!box2->isChecked() && !box4->isChecked() && !box8->isChecked())
        clicked->setChecked(true);
}

ThumbnailBrowserFrame::Refill::Refill(ThumbnailBrowserFrame& frame)
    : m_frame(frame), m_serial(++frame.m_refills), m_exceptions(std::uncaught_exceptions())
{
    ++m_frame.m_running;
}

ThumbnailBrowserFrame::Refill::~Refill()
{
    // Disconnecting first ensures the lambda that points at this Refill cannot run after the
    // Refill is gone.
    QObject::disconnect(m_watch);
    --m_frame.m_running;
    // An error escaping the refill skips finish(), so neither a new message nor the clearing of an
    // old one happens.
    if (std::uncaught_exceptions() == m_exceptions)
        finish();
}

void ThumbnailBrowserFrame::Refill::watch(db::DataSet* rows)
{
    QObject::disconnect(m_watch);
    // A close of the rows, including the close done by a reopen, sets the flag that interrupted()
    // reads.
    m_watch = QObject::connect(rows, &db::DataSet::closed, &m_frame, [this] { m_rowsClosed = true; });
}

bool ThumbnailBrowserFrame::Refill::interrupted() const
{
    return m_rowsClosed || m_serial != m_frame.m_refills;
}

void ThumbnailBrowserFrame::Refill::placeStoredTile(const JpegPicture& picture, catalogue::ThumbnailCursor& cursor)
{
    try {
        PlaceThumbnailTile(m_frame.scrollBox, picture, m_frame.box2, m_frame.box4, m_frame.box8, cursor);
    } catch (const pictures::PictureError& error) {
        // One damaged picture must not end the browser at its row, nor raise a box at every refill.
        if (m_skipped++ == 0)
            m_firstError = ui::errorText(error);
    }
}

void ThumbnailBrowserFrame::Refill::finish()
{
    // An interrupted refill reports nothing; the newer refill decides the message.
    if (interrupted())
        return;
    if (m_skipped == 0) {
        // Clearing here takes back a message queued by an earlier refill but not yet shown.
        m_frame.m_skippedMessage.clear();
        return;
    }
    m_frame.m_skippedMessage =
        m_skipped == 1 ? QStringLiteral("A picture stored in the database cannot be shown: %1").arg(m_firstError)
                       : QStringLiteral("%1 pictures stored in the database cannot be shown; the first: %2")
                             .arg(m_skipped)
                             .arg(m_firstError);
    // One timer serves every refill that finishes before the event loop runs it, such as the two
    // refills of a size-box click; the last message stored is the one shown.
    if (!m_frame.m_tellQueued) {
        m_frame.m_tellQueued = true;
        QTimer::singleShot(0, &m_frame, ui::guardedSlot(&m_frame, &ThumbnailBrowserFrame::tellSkipped));
    }
}

void ThumbnailBrowserFrame::tellSkipped()
{
    m_tellQueued = false;
    // A refill running now (the message loop runs between its tiles) tells its own when it finishes.
    if (m_running > 0 || m_skippedMessage.isEmpty())
        return;
    // exchange empties the stored message before the dialog opens, so a later timer finds nothing
    // to show again.
    ui::dialogs().showError(std::exchange(m_skippedMessage, QString()));
}
