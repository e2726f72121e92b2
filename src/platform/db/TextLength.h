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

} // namespace db
