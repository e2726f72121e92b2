/*
 * Reads an ID3v1 tag. setFileName fetches the last 128 bytes of a regular file, and readTag splits
 * them into five fixed-width Latin-1 fields. All five are cleared first, so a missing or malformed
 * tag leaves them empty.
 */
#include "Id3v1.h"

#include "platform/files/RegularFile.h"

#include <QFile>

namespace catalogue {

namespace {

// Layout of the tag block: "TAG", title 30, artist 30, album 30, year 4, comment 30, genre 1.
constexpr int kTitleAt = 3;
constexpr int kArtistAt = 33;
constexpr int kAlbumAt = 63;
constexpr int kYearAt = 93;
constexpr int kCommentAt = 97;
constexpr int kTextSize = 30;
constexpr int kYearSize = 4;

// Takes size bytes starting at offset at and stops at the first zero byte, so a 30-byte title
// holding "Song" and then zero padding yields "Song".
QString textField(const QByteArray& block, int at, int size)
{
    const QByteArray field = block.mid(at, size);
    const qsizetype zero = field.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? field : field.left(zero));
}

} // namespace

void Id3v1::setFileName(const QString& path)
{
    m_fileName = path;
    QByteArray block;
    QFile file;
    // A file that cannot be opened, or is shorter than 128 bytes, leaves block empty, and readTag
    // then clears the texts.
    if (files::openRegularFile(file, path) && file.size() >= kTagSize && file.seek(file.size() - kTagSize))
        block = file.read(kTagSize);
    readTag(block);
}

void Id3v1::readTag(const QByteArray& block)
{
    clearTexts();
    if (block.size() != kTagSize || !block.startsWith("TAG"))
        return;
    m_songName = textField(block, kTitleAt, kTextSize);
    m_artist = textField(block, kArtistAt, kTextSize);
    m_album = textField(block, kAlbumAt, kTextSize);
    m_year = textField(block, kYearAt, kYearSize);
    m_comment = textField(block, kCommentAt, kTextSize);
}

void Id3v1::clearTexts()
{
    m_songName.clear();
    m_artist.clear();
    m_album.clear();
    m_year.clear();
    m_comment.clear();
}

} // namespace catalogue
