/*
 * Reads the ID3v1 tags of one volume's MP3 files into TREEMP3ID3V11. The volume comes from the
 * current row of dmMain->ftbVolumes. dmMain->fqryAny first counts the matching TREEFILES rows and
 * then lists them. For each row, FilePaths gives the disk path, one reused Id3v1 reader reads the
 * tag, and dmMain->IBQuery2 rewrites the file's tag row by a delete followed by an insert.
 * Progress goes out only through the caller's two callbacks.
 */
#include "Mp3TagScan.h"

#include "DiskPaths.h"
#include "Id3v1.h"

#include "datastore/TdmMain.h"

namespace catalogue {

namespace {

// Shared by the volume lookup and the per-row reads, so each field is read as text in one way.
QString fieldText(db::DataSet* dataSet, const char* name)
{
    return dataSet->fieldByName(QLatin1String(name))->asString();
}

} // namespace

void ScanVolumeId3v1Tags(const Mp3ScanProgress& progress)
{
    const QString volumeId = fieldText(dmMain->ftbVolumes, "VOLUMEID");
    // An empty VOLUMEID means the current tree row has no volume, so nothing is counted or
    // written.
    if (volumeId.isEmpty())
        return;

    db::Query* files = dmMain->fqryAny;
    files->close();
    // The count runs as its own statement before the row query, so the progress maximum is known
    // before the first file. Both statements use the same condition, so the count matches the rows
    // walked. The volume id is placed into the statement text rather than bound.
    files->setSql(QStringLiteral("select count(*) bbb from treefiles t where t.volumeid = '%1' and "
                                 "( upper ( t.filename ) like '%.MP3' )")
                      .arg(volumeId));
    files->open();
    const int count = static_cast<int>(files->fieldByName(QStringLiteral("bbb"))->asInteger());

    files->close();
    files->setSql(QStringLiteral("select t.treeid, t.treepid from treefiles t where t.volumeid = '%1' and "
                                 "( upper ( t.filename ) like '%.MP3' )")
                      .arg(volumeId));
    files->open();
    files->first();

    progress.setMaximum(count);
    // n starts at 1, so the position set for the last file equals the maximum.
    int n = 1;
    db::Query* write = dmMain->IBQuery2;
    Id3v1 tag;
    FilePaths paths;
    while (!files->eof()) {
        progress.setPosition(n);
        const QString treeId = fieldText(files, "treeid");
        const QString treePid = fieldText(files, "treepid");
        // The reader reports an unreadable or untagged file as empty texts, never as an error.
        tag.setFileName(paths.path(treeId));

        // Deleting every row of the file first makes a repeated scan replace its row rather than
        // add another.
        write->close();
        write->setSql(QStringLiteral("delete from treemp3id3v11 where treeid = :treeid"));
        write->setParam(QStringLiteral("treeid"), treeId);
        write->execSql();

        write->close();
        // The insert names no columns, so the values must follow the table's column order. The
        // genre is written empty and search_result as "0" for every file.
        write->setSql(QStringLiteral("insert into treemp3id3v11 values ( :treeid, :treepid, :album_name, "
                                     ":artist_name, :mp3_comment, :file_name, :mp3_genre, :song_name, :song_year, "
                                     ":search_result )"));
        write->setParam(QStringLiteral("treeid"), treeId);
        write->setParam(QStringLiteral("treepid"), treePid);
        write->setParam(QStringLiteral("album_name"), tag.Album());
        write->setParam(QStringLiteral("artist_name"), tag.Artist());
        write->setParam(QStringLiteral("mp3_comment"), tag.Comment());
        write->setParam(QStringLiteral("file_name"), tag.FileName());
        write->setParam(QStringLiteral("mp3_genre"), QStringLiteral(""));
        write->setParam(QStringLiteral("song_name"), tag.SongName());
        write->setParam(QStringLiteral("song_year"), tag.Year());
        write->setParam(QStringLiteral("search_result"), QStringLiteral("0"));
        write->execSql();

        ++n;
        files->next();
    }
    // Position 0 clears the bar once all files are handled.
    progress.setPosition(0);
    // The tags of the selected node's files show at once, not only once another node is clicked.
    if (dmMain->ftbMP3ID3V11->active())
        dmMain->ftbMP3ID3V11->refresh();
}

} // namespace catalogue
