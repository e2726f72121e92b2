#pragma once

#include "platform/db/TextLength.h"

class QLineEdit;

namespace widgets {

/// Lets a line edit hold at most `size` characters as the database counts them in a text column (code
/// points: an emoji is one, though Qt holds it as two UTF-16 units), or `size` UTF-8 bytes in a column that counts
/// bytes; 0 or less lifts the limit. Of a text typed or pasted beyond the limit, what does not fit is left out
/// from its end, and a character is never cut in two.
void limitCharacters(QLineEdit* edit, int size, db::TextUnit unit = db::TextUnit::Characters);

/// Shows the program's `text` in a line edit limited by limitCharacters(): whole, also when it is longer than the
/// limit (an older database's single-byte text takes more bytes in UTF-8 than its column holds). The user may shorten
/// such a text but not make it longer than it has been since; whether a changed text fits is for its column to say
/// when the record is posted.
void showLimitedText(QLineEdit* edit, const QString& text);

} // namespace widgets
