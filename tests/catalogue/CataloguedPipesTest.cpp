// A catalogued file that has become a named pipe: every command that opens a catalogued or picked file passes it
// by, or refuses it with its name, and none waits on the pipe.
#include "explorer/RecordPagesFixture.h"
#include "support/PipeWatch.h"

#include "catalogue/DiskScan.h"
#include "catalogue/window/ContactPictures.h"
#include "catalogue/window/FolderBrowser.h"
#include "catalogue/window/Mp3Pages.h"
#include "catalogue/window/StoredThumbnails.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using testsupport::Reader;

namespace {

/// An MP3 file as far as its tag goes: some bytes, then the ID3v1 tag with the song's name.
QByteArray taggedMp3(const char* song)
{
    // 3 + 30 + 94 + 1 = 128 bytes, the size of an ID3v1 tag, placed after 300 filler bytes at the
    // file's end.
    return QByteArray(300, '\x11') + QByteArray("TAG") + QByteArray(song).leftJustified(30, '\0') +
           QByteArray(94, '\0') + '\x11';
}

class CataloguedPipesTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        location = disk.path() + QLatin1Char('/');
        write(QStringLiteral("quote.mp3"), taggedMp3("Quoted"));
        QImage picture(60, 40, QImage::Format_RGB888);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(location + QStringLiteral("ok.png"), "PNG"));
        write(QStringLiteral("other.mp3"), taggedMp3("Other"));

        // Read before the scan. The tests reach the scanned volume's node as "210 " followed by
        // this value.
        volume = dmMain->GetLastTreeID();
        catalogue::DiskScan scan;
        ASSERT_TRUE(scan.StartFileScanLocation(location));
        // Saves after the scan, so the rows are there when fileId reads treefiles through a
        // separate Reader.
        Form1->SaveAndOpenTreeDatabase();
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        // The ASSERT_TRUE below leaves only this helper, not SetUp, when the file cannot be
        // opened.
        QFile file(location + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString fileId(const char* name)
    {
        // Gives an empty string when no row has that name, which the test asserts against.
        return Reader(data.treePath())
            .value(QStringLiteral("select treeid from treefiles where filename = '%1'").arg(QLatin1String(name)));
    }

    QTemporaryDir disk;
    QString location;
    QString volume;
};

} // namespace

TEST_F(CataloguedPipesTest, EveryWayInPassesAPipeByOrRefusesItWithItsNameAndNoneWaitsOnIt)
{
    const QString mp3Id = fileId("quote.mp3");
    const QString pictureId = fileId("ok.png");
    ASSERT_FALSE(mp3Id.isEmpty());
    ASSERT_FALSE(pictureId.isEmpty());
    // After the scan, the two files become pipes of the same names.
    testsupport::PipeWatch mp3Pipe(location + QStringLiteral("quote.mp3"));
    testsupport::PipeWatch picturePipe(location + QStringLiteral("ok.png"));
    // The same path as picturePipe; the scripted picture dialog answers with it.
    const QString pipePath = location + QStringLiteral("ok.png");

    struct Way
    {
        const char* name;
        std::function<void()> use;
        bool refusedByName; // an error box names the pipe
    };
    // The first three ways act on the volume's node and must pass the pipes by silently. The last
    // two pick the pipe through the picture dialog and must give exactly one error that names it.
    const Way ways[] = {
        {"Scan Id3v1 Tags",
         [&] {
             clickNode(QStringLiteral("210 ") + volume);
             showInnerPage(Form1->pcFiles, Form1->DCPage14);
             QTest::mouseClick(Form1->mp3Pages->bScanId3v1, Qt::LeftButton);
         },
         false},
        {"Build",
         [&] {
             clickNode(QStringLiteral("210 ") + volume);
             showInnerPage(Form1->pcFiles, Form1->DCPage14);
             click(Form1->storedThumbnails->aRxSpeedButton12);
         },
         false},
        {"the folder browser",
         [&] {
             clickNode(QStringLiteral("210 ") + volume);
             showInnerPage(Form1->pcFiles, Form1->OriginalImages);
         },
         false},
        {"the contact's Load from file",
         [&] {
             // "1 2001" is the contact folder path used for both loads.
             clickNode(QStringLiteral("1 2001"));
             showInnerPage(Form1->pcContacts, Form1->tsContactFullData);
             program.dialogs.answerPicture(pipePath);
             click(Form1->contactPictures->aLbButton7);
         },
         true},
        {"the album's Load from file",
         [&] {
             clickNode(QStringLiteral("1 2001"));
             showInnerPage(Form1->pcContacts, Form1->pcContactPictures);
             program.dialogs.answerPicture(pipePath);
             QTest::mouseClick(Form1->contactPictures->btnLoadNewPic, Qt::LeftButton);
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Clearing the dialogs for each way makes the error count belong to this way alone.
        program.dialogs.clear();
        way.use();
        // waitedOn is checked after each way, so SCOPED_TRACE names the way that touched a pipe.
        EXPECT_FALSE(mp3Pipe.waitedOn());
        EXPECT_FALSE(picturePipe.waitedOn());
        if (way.refusedByName) {
            ASSERT_EQ(program.dialogs.errors().size(), 1);
            EXPECT_TRUE(program.dialogs.errors().first().contains(pipePath))
                << program.dialogs.errors().first().toStdString();
        } else {
            EXPECT_TRUE(program.dialogs.errors().isEmpty()) << program.dialogs.errors().join('\n').toStdString();
        }
        // Cancels any contact or album edit a way left open, so the next way and the final save
        // start from Browse.
        for (db::Table* pending : {dmMain->ftbContacts, dmMain->ftbContactPics})
            if (pending->state() != db::DataSetState::Browse)
                pending->cancel();
    }
    // Saves what the ways wrote before the blobs and tree databases are read directly.
    Form1->SaveAndOpenTreeDatabase();

    // The pipe's tag row is that of a file that cannot be read; the other file's tag is read as ever. No thumbnail
    // of the pipe, no picture taken from it.
    Reader blobs(data.blobsPath());
    // coalesce turns a null song_name into an empty string, so "|" followed by the path means a
    // tag row exists for the pipe with no song name.
    EXPECT_EQ(blobs.value(QStringLiteral("select coalesce(song_name, '') || '|' || file_name from treemp3id3v11 "
                                         "where treeid = ") +
                          mp3Id),
              QStringLiteral("|") + location + QStringLiteral("quote.mp3"));
    EXPECT_EQ(blobs.value(QStringLiteral("select song_name from treemp3id3v11 where treeid = ") + fileId("other.mp3")),
              QStringLiteral("Other"));
    // No thumbnail row is stored for the picture pipe.
    EXPECT_EQ(blobs.value(QStringLiteral("select count(*) from treeimagefiles where treeid = ") + pictureId),
              QStringLiteral("0"));
    Reader tree(data.treePath());
    // Neither load put a contact picture or an album row into the tree database.
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from treepeople where picture is not null")),
              QStringLiteral("0"));
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from treepeople_pics")), QStringLiteral("0"));
}
