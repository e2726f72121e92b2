#pragma once

#include <QByteArray>
#include <QString>

namespace catalogue {

/// Reader of the ID3v1 tag at the end of an MP3 file: the last 128 bytes, beginning with "TAG".
/// Setting the file name reads the tag; a file that cannot be read or holds no tag, and a path that names
/// no regular file (a pipe is never opened), leave the five texts empty and raise no error. Text fields are cut at their first zero byte and read as Latin-1,
/// the only character set ID3v1 knows.
class Id3v1
{
public:
    static constexpr int kTagSize = 128;

    /// Reads the tag of the file at path.
    void setFileName(const QString& path);
    /// Takes the five texts from a 128-byte tag block; anything else (wrong size, no "TAG") empties them.
    void readTag(const QByteArray& block);

    QString FileName() const { return m_fileName; }
    QString SongName() const { return m_songName; }
    QString Artist() const { return m_artist; }
    QString Album() const { return m_album; }
    QString Year() const { return m_year; }
    QString Comment() const { return m_comment; }

private:
    void clearTexts();

    QString m_fileName;
    QString m_songName;
    QString m_artist;
    QString m_album;
    QString m_year;
    QString m_comment;
};

} // namespace catalogue
