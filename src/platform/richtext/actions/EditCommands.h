#pragma once

// The logic of the Edit menu's commands, on a text document alone: find, replace and the case of letters.

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace richtext {

/// What the find and replace commands look for.
struct FindOptions
{
    QString text;
    bool matchCase = false;
    bool wholeWords = false;
    /// Towards the end of the document (else towards its start).
    bool down = true;
};

/// The next match after the selection of `from` (before it when searching up), going round the document
/// once; a null cursor when the document holds none.
QTextCursor findMatch(const QTextDocument& document, const QTextCursor& from, const FindOptions& options);

/// True when the selection of `cursor` is exactly a match of `options`.
bool isMatch(const QTextCursor& cursor, const FindOptions& options);

/// Puts `replacement` in place of the selection of `cursor`, in the formatting of the selection's first
/// character.
void replaceSelection(QTextCursor& cursor, const QString& replacement);

/// Replaces every match in the document, front to back, as one editing step; text put in is not searched
/// again. Returns how many were replaced.
int replaceAllMatches(QTextDocument& document, const FindOptions& options, const QString& replacement);

/// Character cases the case command gives the selected text.
enum class CharCase
{
    Upper,
    Lower,
    Title,
    Toggle
};

/// `text` in `mode`; `wordStart` tells whether the text begins a word and is left telling whether the
/// text after it would, so that a word split over runs of several formats is cased as one.
QString changedCase(const QString& text, CharCase mode, bool& wordStart);

/// Changes the case of the text selected by `cursor`, run by run so that each keeps its format; pictures
/// and other objects stay as they are. One editing step; `cursor` then selects the changed text.
void changeCaseOfSelection(QTextCursor& cursor, CharCase mode);

} // namespace richtext
