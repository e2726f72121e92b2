#pragma once

class QLineEdit;

namespace widgets {

/// Lets a line edit hold at most `characters` characters as the database counts them in a text column (code
/// points: an emoji is one, though Qt holds it as two UTF-16 units); 0 or less lifts the limit. Of a text typed
/// or pasted beyond the limit, what does not fit is left out from its end, and a character is never cut in two.
void limitCharacters(QLineEdit* edit, int characters);

} // namespace widgets
