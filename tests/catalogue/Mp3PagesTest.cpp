/*
 * Widget tests for the MP3 pages of the Files notebook: the scanner group on one page and the tag
 * grid on the next. The fixture catalogues a volume whose location is a temporary folder, so a
 * file row added with bytes also exists on disk at location plus its path, and a row without bytes
 * stands for a file missing there. Tree rows reach the running program only after
 * SaveAndOpenTreeDatabase. Rows written by the scan reach the blobs database file only on the next
 * such call.
 */
#include "explorer/RecordPagesFixture.h"

#include "catalogue/window/Mp3Pages.h"
#include "platform/widgets/DBGrid.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

using testsupport::Reader;

namespace {

/// An MP3 file as far as the tag is concerned: some bytes, then the 128-byte ID3v1 tag.
QByteArray mp3(const char* song, const char* artist, const char* album, const char* year, const char* comment)
{
    // leftJustified with truncation pads each text with zero bytes or cuts it, so each field keeps
    // its fixed size: 3 + 30 * 3 + 4 + 30 gives 127 bytes before the genre byte.
    QByteArray tag("TAG");
    for (auto [text, size] :
         {std::pair{song, 30}, std::pair{artist, 30}, std::pair{album, 30}, std::pair{year, 4}, std::pair{comment, 30}})
        tag += QByteArray(text).leftJustified(size, '\0', true);
    // 300 filler bytes, then the 128-byte tag, so the tag is the last 128 bytes of a 428-byte
    // file.
    return QByteArray(300, '\x11') + tag + '\x11'; // genre 17, never stored
}

/// Records the positions the progress bar shows each time it paints.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QProgressBar* bar) : m_bar(bar) { bar->installEventFilter(this); }
    std::vector<int> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Reading the value on each paint, rather than on valueChanged, records the positions
        // actually drawn during the scan.
        if (event->type() == QEvent::Paint)
            painted.push_back(m_bar->value());
        // Returning false lets the bar paint as usual.
        return false;
    }

private:
    QProgressBar* m_bar;
};

/// The records fixture and a catalogued volume on disk: node 7000 "Music" (volume 70) with the folder 7001
/// "Rock", which holds the folder 7002 "Deep"; the volume's location is a temporary folder.
class Mp3PagesTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        // The trailing slash lets file paths be appended directly; it is also part of the
        // FILE_NAME values expected later.
        location = disk.path() + QLatin1Char('/');
        // Both folders must exist so addFile can write files into Rock and Rock/Deep.
        ASSERT_TRUE(QDir(location).mkpath(QStringLiteral("Rock/Deep")));
        Reader tree(data.treePath());
        tree.exec(QStringLiteral("insert into treedb values (7000, 210, 'Music', 212, 70, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into treedb values (7001, 7000, 'Rock', 213, 70, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into treedb values (7002, 7001, 'Deep', 213, 70, 14, '1', '0')"));
        // Volume 70 stores the temporary location, and the disk paths of its files are built from
        // it.
        tree.exec(QStringLiteral("insert into volumes values (70, 1, 'v', '01.01.2024', 0, 0, 0, '/', '%1', 0)")
                      .arg(location));
        mp3Pages = Form1->mp3Pages;
    }
    /// A file row of the volume, and the file on disk when bytes are given.
    void addFile(int treeId, int folder, const QString& path, const QByteArray* bytes = nullptr)
    {
        // Only the last path part goes into the row; the folder id places the file, so the path
        // must match that folder.
        const QString name = path.section(QLatin1Char('/'), -1);
        Reader(data.treePath())
            .exec(QStringLiteral("insert into treefiles values (%1, %2, '%3', 1, '01.01.2024', 10, 2, 70, '', '', '')")
                      .arg(treeId)
                      .arg(folder)
                      .arg(name));
        // Without bytes the row is catalogued but no file exists on disk, which the scan still
        // stores with empty texts.
        if (!bytes)
            return;
        QFile file(location + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
    void scan()
    {
        // The button lives on DCPage14, so that page is shown before the click.
        showInnerPage(Form1->pcFiles, Form1->DCPage14);
        QTest::mouseClick(mp3Pages->bScanId3v1, Qt::LeftButton);
    }
    QString blobsValue(const QString& sql) { return Reader(data.blobsPath()).value(sql); }

    QTemporaryDir disk;
    QString location;
    Mp3Pages* mp3Pages = nullptr;
};

} // namespace

TEST_F(Mp3PagesTest, TheScannerGroupAndTheTagGridOnTheirPages)
{
    QGroupBox* group = mp3Pages->LMDGroupBox44;
    EXPECT_EQ(group->parentWidget(), Form1->DCPage14);
    EXPECT_EQ(group->title(), QStringLiteral("Volume MP3 Tag Scanner"));
    // Only the page's direct children are compared, so the group must not overlap any sibling
    // widget on the page.
    for (QWidget* other : Form1->DCPage14->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == group)
            continue;
        EXPECT_FALSE(group->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
    EXPECT_EQ(mp3Pages->bScanId3v1->text(), QStringLiteral("Scan Id3v1 Tags"));
    EXPECT_TRUE(mp3Pages->bScanId3v2->isHidden());
    EXPECT_EQ(mp3Pages->bScanId3v2->text(), QStringLiteral("New SCAN !!"));
    EXPECT_EQ(mp3Pages->pbMP3Scan->value(), 0);
    EXPECT_EQ(mp3Pages->pbMP3Scan->maximum(), 100);

    widgets::DBGrid* grid = mp3Pages->DBGrid12;
    EXPECT_EQ(grid->parentWidget(), Form1->DCPage15);
    EXPECT_EQ(grid->dataSource(), dmMain->dsMP3ID3V11);
    QStringList columns;
    for (const widgets::DBGrid::Column& c : grid->columns())
        columns << c.field + QLatin1Char(' ') + c.title + QLatin1Char(' ') + QString::number(c.width);
    EXPECT_EQ(columns, QStringList({"ARTIST_NAME Artist 177", "ALBUM_NAME Album 164", "SONG_NAME Song Name 121",
                                    "SONG_YEAR Year -1", "MP3_COMMENT Comment -1", "FILE_NAME File Name -1"}));
}

TEST_F(Mp3PagesTest, TheButtonScansTheWholeVolumeAndTheGridShowsTheTagsOfTheSelectedNodesFiles)
{
    const QByteArray one = mp3("Intro", "Band", "Debut", "1999", "first");
    const QByteArray two = mp3("Caf\xE9", "S\xF8ren", "Live", "2004", "");
    const QByteArray three = mp3("Deeper", "Band", "Later", "2010", "deep");
    addFile(7101, 7000, QStringLiteral("top.mp3"), &one);
    addFile(7102, 7001, QStringLiteral("Rock/two.MP3"), &two);
    addFile(7103, 7001, QStringLiteral("Rock/missing.Mp3"));
    addFile(7104, 7001, QStringLiteral("Rock/notes.txt"), &one);
    addFile(7105, 7002, QStringLiteral("Rock/Deep/three.mp3"), &three);
    Form1->SaveAndOpenTreeDatabase();

    // The folder Rock selected: the scan covers the whole volume, each step painted at once.
    clickNode(QStringLiteral("210 7000 7001"));
    // Installed after the node click, so it records only paints from the scan onward.
    PaintSpy spy(mp3Pages->pbMP3Scan);
    scan();
    std::vector<int> positions = spy.painted;
    // unique drops repeated paints of the same position, because one position can be painted more
    // than once.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (!positions.empty() && positions.front() == 0) // the page's first paint, before the scan
        positions.erase(positions.begin());
    // The volume holds four files with an MP3 extension: top, two, missing and three; notes.txt is
    // not counted. The bar steps 1 to 4 and then returns to 0.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(mp3Pages->pbMP3Scan->maximum(), 4);
    // The count checked below stays 4 after this second run, so no file gets a second row.
    scan(); // a second run replaces each file's row
    EXPECT_TRUE(program.dialogs.shown().empty());

    // Nothing committed; commit-and-reopen stores the rows and shows them.
    EXPECT_EQ(blobsValue(QStringLiteral("select count(*) from TREEMP3ID3V11")), QStringLiteral("0"));
    Form1->SaveAndOpenTreeDatabase();
    // One row per MP3 file, including missing.Mp3, whose file does not exist on disk.
    EXPECT_EQ(blobsValue(QStringLiteral("select count(*) from TREEMP3ID3V11")), QStringLiteral("4"));
    EXPECT_EQ(blobsValue(QStringLiteral("select count(*) from TREEMP3ID3V11 where MP3_GENRE <> ''")),
              QStringLiteral("0"));

    clickNode(QStringLiteral("210 7000 7001"));
    showInnerPage(Form1->pcFiles, Form1->DCPage15);
    widgets::DBGrid* grid = mp3Pages->DBGrid12;
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << grid->cellText(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    // Only the files directly in Rock appear. After sorting, 'S' comes before '|'. The missing
    // file gives five empty cells followed by its path.
    EXPECT_EQ(rows, QStringList({QString::fromUtf8("Søren|Live|Café|2004||") + location + "Rock/two.MP3",
                                 "|||||" + location + "Rock/missing.Mp3"}));
}

TEST_F(Mp3PagesTest, NodesWithoutVolumeOrMp3FilesScanNothingAndADatabaseErrorIsShownWithTheBarWhereItStopped)
{
    addFile(7101, 7000, QStringLiteral("first.mp3"));
    // 250 letters plus ".mp3" plus the location exceed the column, so storing this file's row
    // fails.
    addFile(7102, 7000, QString(250, QLatin1Char('n')) + QStringLiteral(".mp3")); // a path too long for FILE_NAME
    // A second volume, 8000, holding no MP3 file.
    Reader tree(data.treePath());
    tree.exec(QStringLiteral("insert into treedb values (8000, 210, 'Texts', 212, 80, 14, '1', '0')"));
    tree.exec(QStringLiteral("insert into volumes values (80, 1, 'w', '01.01.2024', 0, 0, 0, '/', '/nowhere/', 0)"));
    tree.exec(
        QStringLiteral("insert into treefiles values (8101, 8000, 'a.txt', 1, '01.01.2024', 10, 2, 80, '', '', '')"));
    Form1->SaveAndOpenTreeDatabase();

    // The Files root has no volume: nothing happens.
    clickNode(QStringLiteral("210"));
    scan();
    // The maximum is still its starting 100, so the scan never set a range for a node without a
    // volume.
    EXPECT_EQ(mp3Pages->pbMP3Scan->maximum(), 100);
    // No MP3 file: the bar ends empty, not running as a busy bar (which a range of nothing would show).
    clickNode(QStringLiteral("210 8000"));
    scan();
    EXPECT_EQ(mp3Pages->pbMP3Scan->value(), 0);
    EXPECT_GT(mp3Pages->pbMP3Scan->maximum(), mp3Pages->pbMP3Scan->minimum());
    EXPECT_TRUE(program.dialogs.shown().empty());

    // The hidden button does nothing.
    mp3Pages->bScanId3v2->click();
    EXPECT_TRUE(program.dialogs.shown().empty());

    clickNode(QStringLiteral("210 7000"));
    scan();
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    // The order of the two files is not fixed. If the long name comes first, the bar stops at 1
    // and no row is stored. Otherwise it stops at 2 with first.mp3 stored. Either way, stored rows
    // equal stoppedAt minus 1.
    const int stoppedAt = mp3Pages->pbMP3Scan->value();
    EXPECT_GE(stoppedAt, 1);
    EXPECT_LE(stoppedAt, 2);
    Form1->SaveAndOpenTreeDatabase();
    // Rows written before the failure survive and are committed by the reopen.
    EXPECT_EQ(blobsValue(QStringLiteral("select count(*) from TREEMP3ID3V11")), QString::number(stoppedAt - 1));
}

TEST_F(Mp3PagesTest, TheGridShowsTheSelectedNodesTagsAsSoonAsTheScanEnds)
{
    const QByteArray song = mp3("Fresh", "Band", "Live", "2004", "");
    addFile(7102, 7001, QStringLiteral("Rock/song.mp3"), &song);
    Form1->SaveAndOpenTreeDatabase();
    clickNode(QStringLiteral("210 7000 7001"));
    // No node click follows the scan, so the grid has to refresh on its own for the row to appear.
    scan();
    showInnerPage(Form1->pcFiles, Form1->DCPage15);
    widgets::DBGrid* grid = mp3Pages->DBGrid12;
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("Fresh"));
}
