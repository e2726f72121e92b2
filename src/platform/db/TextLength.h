#pragma once

#include <QString>
#include <QStringView>

namespace db {

/// The characters of a text as the database counts them in a UTF8 text column: Unicode code points. A
/// character outside the Basic Multilingual Plane (an emoji, for one) is one character, although Qt holds it
/// as two UTF-16 units.
qsizetype characterCount(QStringView text);

/// The UTF-16 index at which the character after the first `count` characters starts; text.size() when the
/// text has no more than `count` characters.
qsizetype indexAfterCharacters(QStringView text, qsizetype count);

/// The first `count` characters of a text, as the database counts them: a character is never cut in two.
QString leftCharacters(const QString& text, qsizetype count);

/// What the declared size of a text column counts: characters (code points) in a column with a character set,
/// bytes in one without, whose text this layer writes as UTF-8.
enum class TextUnit { Characters, Utf8Bytes };

/// The size of a text in `unit`.
qsizetype textSize(QStringView text, TextUnit unit);

/// The UTF-16 index after the longest start of the text whose size in `unit` is at most `size`: a character is
/// never cut in two.
qsizetype indexAfterSize(QStringView text, qsizetype size, TextUnit unit);

/// The longest start of a text whose size in `unit` is at most `size`.
QString leftOfSize(const QString& text, qsizetype size, TextUnit unit);

} // namespace db
