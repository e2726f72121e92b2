/*
 * Places the MP3 tag controls on two Files pages and runs the ID3v1 scan. The constructor puts the
 * scanner group on DCPage14 and a tag grid filling DCPage15, then connects both buttons. The grid
 * gets its data source later through BindDataControls. The scan handler passes the progress bar to
 * catalogue::ScanVolumeId3v1Tags as two callbacks.
 */
#include "Mp3Pages.h"

#include "app/TForm1.h"
#include "catalogue/Mp3TagScan.h"
#include "datastore/TdmMain.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBGrid.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Mp3Pages::Mp3Pages(TForm1* form) : QObject(form)
{
    setObjectName(QStringLiteral("Mp3Pages"));

    // Right of the thumbnail quality and the scan button, which hold the left of the page.
    LMDGroupBox44 = new QGroupBox(QStringLiteral("Volume MP3 Tag Scanner"), form->DCPage14);
    LMDGroupBox44->setObjectName(QStringLiteral("LMDGroupBox44"));
    // At x 290, right of the scan button the scan command places at x 12 with width 260.
    LMDGroupBox44->setGeometry(290, 8, 260, 92);
    pbMP3Scan = new QProgressBar(LMDGroupBox44);
    pbMP3Scan->setObjectName(QStringLiteral("pbMP3Scan"));
    pbMP3Scan->setGeometry(10, 24, 240, 18);
    // Until a scan sets its real maximum, the bar stands empty over 0 to 100 with no text.
    pbMP3Scan->setRange(0, 100);
    pbMP3Scan->setValue(0);
    pbMP3Scan->setTextVisible(false);
    bScanId3v1 = new QPushButton(QStringLiteral("Scan Id3v1 Tags"), LMDGroupBox44);
    bScanId3v1->setObjectName(QStringLiteral("bScanId3v1"));
    bScanId3v1->setGeometry(10, 54, 116, 25);
    bScanId3v2 = new QPushButton(QStringLiteral("New SCAN !!"), LMDGroupBox44);
    bScanId3v2->setObjectName(QStringLiteral("bScanId3v2"));
    bScanId3v2->setGeometry(134, 54, 116, 25);
    // The second button is built and connected but hidden, and its handler is empty.
    bScanId3v2->hide();

    DBGrid12 = new widgets::DBGrid(form->DCPage15);
    DBGrid12->setObjectName(QStringLiteral("DBGrid12"));
    DBGrid12->addColumn(QStringLiteral("ARTIST_NAME"), QStringLiteral("Artist"), 177);
    DBGrid12->addColumn(QStringLiteral("ALBUM_NAME"), QStringLiteral("Album"), 164);
    DBGrid12->addColumn(QStringLiteral("SONG_NAME"), QStringLiteral("Song Name"), 121);
    // The last three columns are given no width.
    DBGrid12->addColumn(QStringLiteral("SONG_YEAR"), QStringLiteral("Year"));
    DBGrid12->addColumn(QStringLiteral("MP3_COMMENT"), QStringLiteral("Comment"));
    DBGrid12->addColumn(QStringLiteral("FILE_NAME"), QStringLiteral("File Name"));
    // The layout makes the grid fill the page within a 4-pixel margin.
    auto* layout = new QVBoxLayout(form->DCPage15);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBGrid12);

    connect(bScanId3v1, &QPushButton::clicked, this, ui::handlerSlot(this, &Mp3Pages::bScanId3v1Click, bScanId3v1));
    connect(bScanId3v2, &QPushButton::clicked, this, ui::handlerSlot(this, &Mp3Pages::bScanId3v2Click, bScanId3v2));
}

void Mp3Pages::BindDataControls()
{
    DBGrid12->setDataSource(dmMain->dsMP3ID3V11);
}

void Mp3Pages::bScanId3v1Click(QObject*)
{
    QProgressBar* bar = pbMP3Scan;
    // `progress` lives only for this call, and its callbacks hold only the bar pointer, so they
    // can run only while the scan below runs.
    catalogue::Mp3ScanProgress progress;
    // Qt shows a bar whose range is empty as busy; a volume without MP3 files leaves the bar empty instead.
    progress.setMaximum = [bar](int count) { bar->setMaximum(count > 0 ? count : 1); };
    // The scan lets no window messages run: the bar paints itself at every step.
    progress.setPosition = [bar](int n) {
        bar->setValue(n);
        bar->repaint();
    };
    // Runs synchronously; the bar reaches its last value before this handler returns.
    catalogue::ScanVolumeId3v1Tags(progress);
}

void Mp3Pages::bScanId3v2Click(QObject*) {}
