#include "catalogue/Id3v1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using catalogue::Id3v1;

namespace {

/// A field of the tag: the bytes given, then zero bytes up to its size.
QByteArray field(const QByteArray& bytes, int size)
{
    QByteArray f = bytes.left(size);
    f.append(QByteArray(size - f.size(), '\0'));
    return f;
}

QByteArray tagBlock(const QByteArray& title, const QByteArray& artist, const QByteArray& album, const QByteArray& year,
                    const QByteArray& comment, char genre = 17)
{
    QByteArray block = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
                       field(comment, 30) + QByteArray(1, genre);
    return block;
}

struct Texts
{
    QString song, artist, album, year, comment;
    friend bool operator==(const Texts&, const Texts&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Texts& t)
    {
        return os << '[' << t.song.toStdString() << '|' << t.artist.toStdString() << '|' << t.album.toStdString() << '|'
                  << t.year.toStdString() << '|' << t.comment.toStdString() << ']';
    }
};

Texts textsOf(const Id3v1& tag)
{
    return {tag.SongName(), tag.Artist(), tag.Album(), tag.Year(), tag.Comment()};
}

class Id3v1Test : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray audio(int size) const
    {
        QByteArray a(size, '\0');
        for (int i = 0; i < size; ++i)
            a[i] = static_cast<char>(i * 37 + 11);
        return a;
    }

    QTemporaryDir dir;
};

TEST_F(Id3v1Test, ReadsTheFiveTextsOfTheTagAtTheEnd)
{
    struct Case
    {
        const char* name;
        QByteArray block;
        Texts expected;
    };
    const QByteArray full30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    const Case cases[] = {
        {"plain",
         tagBlock("Song", "Artist", "Album", "1999", "Comment"),
         {"Song", "Artist", "Album", "1999", "Comment"}},
        // Full fields carry no zero byte: all 30 (and 4) bytes are kept, nothing of the next field.
        {"full fields", tagBlock(full30, full30, full30, "2024", full30), {full30, full30, full30, "2024", full30}},
        // Each field ends at its first zero byte, whatever follows it.
        {"cut at zero",
         tagBlock(QByteArray("Ab\0junk", 7), QByteArray("\0x", 2), "Al", QByteArray("19\0\x01", 4),
                  QByteArray("Note\0\0\x07", 7)),
         {"Ab", "", "Al", "19", "Note"}},
        // ID3v1 text is Latin-1: 0xE9 is the letter é, 0xFC is ü.
        {"latin-1",
         tagBlock("Caf\xE9", "M\xFCller", "\xC6sop", "2001", "\xA9 2001"),
         {QString::fromUtf8("Café"), QString::fromUtf8("Müller"), QString::fromUtf8("Æsop"), "2001",
          QString::fromUtf8("© 2001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("tagged.mp3"), audio(1000) + c.block);
        Id3v1 tag;
        tag.setFileName(path);
        EXPECT_EQ(tag.FileName(), path);
        EXPECT_EQ(textsOf(tag), c.expected);
    }
}

TEST_F(Id3v1Test, AFileWithoutAReadableTagGivesEmptyTextsAndNoError)
{
    const QByteArray tag = tagBlock("Song", "Artist", "Album", "1999", "Comment");
    struct Case
    {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"untagged", write(QStringLiteral("untagged.mp3"), audio(4000))},
        // The tag is not at the end: 200 bytes follow it.
        {"tag not last", write(QStringLiteral("inside.mp3"), audio(100) + tag + audio(200))},
        {"too short", write(QStringLiteral("short.mp3"), tag.left(127))},
        {"empty", write(QStringLiteral("empty.mp3"), QByteArray())},
        {"missing", dir.filePath(QStringLiteral("missing.mp3"))},
        {"a folder", dir.path()},
        {"no name", QString()},
    };
    Id3v1 reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is used file after file: each file's texts replace the texts of the one before.
        reader.setFileName(write(QStringLiteral("before.mp3"), audio(10) + tag));
        ASSERT_EQ(reader.SongName(), QStringLiteral("Song"));
        reader.setFileName(c.path);
        EXPECT_EQ(reader.FileName(), c.path);
        EXPECT_EQ(textsOf(reader), Texts{});
    }
}

TEST_F(Id3v1Test, ATagAloneIsAWholeFile)
{
    // Exactly 128 bytes: the file is its tag.
    Id3v1 tag;
    tag.setFileName(write(QStringLiteral("only.mp3"), tagBlock("S", "A", "B", "2000", "C")));
    EXPECT_EQ(textsOf(tag), (Texts{"S", "A", "B", "2000", "C"}));
}

} // namespace
