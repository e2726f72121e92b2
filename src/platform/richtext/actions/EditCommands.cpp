/*
 * Find, replace and case changing on a QTextDocument alone, with no editor. findFlags turns
 * FindOptions into Qt's find flags for findMatch, isMatch and replaceAllMatches, and
 * replaceSelection makes each replacement in the format of the text it replaces. Case changing
 * goes through changedCase, which carries a word-start flag from call to call. That lets
 * changeCaseOfSelection change a selection fragment by fragment, keeping each fragment's format,
 * and then write the changes back to front as one editing step.
 */
#include "platform/richtext/actions/EditCommands.h"

#include "platform/richtext/model/DocumentModel.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace richtext {

namespace {

// Moving up adds FindBackward; the other flags come from the options as they are.
QTextDocument::FindFlags findFlags(const FindOptions& options, bool forward)
{
    QTextDocument::FindFlags flags;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (!forward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

// Marks count as word characters, so a letter followed by a combining accent stays one word in
// Title case.
bool isWordCharacter(QChar c)
{
    // An apostrophe inside a word ("don't") does not start a new one.
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019) || c.isMark();
}

} // namespace

// Searching down starts at the selection's end, so the current match is not found again. Searching
// up starts at its start.
QTextCursor findMatch(const QTextDocument& document, const QTextCursor& from, const FindOptions& options)
{
    if (options.text.isEmpty())
        return {};
    const QTextDocument::FindFlags flags = findFlags(options, options.down);
    QTextCursor found =
        document.find(options.text, options.down ? from.selectionEnd() : from.selectionStart(), flags);
    // Not found, the search starts over once from the document's start (down) or end (up). A
    // second null means the document holds no match.
    if (found.isNull())
        found = document.find(options.text, options.down ? 0 : document.characterCount(), flags);
    return found;
}

// Searches forward from the selection's start and checks that the first match covers it exactly.
// With "cat" at 10 to 13, a selection of 10 to 13 is true; 10 to 12 ("ca") is false.
bool isMatch(const QTextCursor& cursor, const FindOptions& options)
{
    if (!cursor.hasSelection() || options.text.isEmpty() || !cursor.document())
        return false;
    const QTextCursor found =
        cursor.document()->find(options.text, cursor.selectionStart(), findFlags(options, true));
    return !found.isNull() && found.selectionStart() == cursor.selectionStart() &&
           found.selectionEnd() == cursor.selectionEnd();
}

// A cursor's charFormat is that of the character before its position. One past selectionStart
// therefore gives the first selected character's format: for a selection from 10, the format of
// character 10.
void replaceSelection(QTextCursor& cursor, const QString& replacement)
{
    QTextCursor first(cursor.document());
    first.setPosition(cursor.selectionStart() + 1);
    cursor.insertText(replacement, first.charFormat());
}

int replaceAllMatches(QTextDocument& document, const FindOptions& options, const QString& replacement)
{
    if (options.text.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = findFlags(options, true);
    int count = 0;
    QTextCursor step(&document);
    step.beginEditBlock();
    // After a replacement the match cursor sits at the end of the inserted text, and the search
    // resumes there. Replacing "a" with "aa" in "a" continues from 2, so "aa" is not matched
    // again.
    for (int position = 0;;) {
        QTextCursor match = document.find(options.text, position, flags);
        if (match.isNull())
            break;
        replaceSelection(match, replacement);
        position = match.position();
        ++count;
    }
    step.endEditBlock();
    return count;
}

// Walks by code point: a surrogate pair is taken as one two-unit piece, so case mapping sees the
// whole character. Pieces may change length, as "ß" in capitals becomes "SS".
QString changedCase(const QString& text, CharCase mode, bool& wordStart)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        const QChar c = text.at(i);
        // A high surrogate alone is no word character, so a pair is tested by its code point.
        const bool word = isWordCharacter(c) || (length == 2 && QChar::isLetterOrNumber(one.toUcs4().value(0)));
        switch (mode) {
        case CharCase::Upper:
            result += one.toUpper();
            break;
        case CharCase::Lower:
            result += one.toLower();
            break;
        case CharCase::Title:
            // Title uppercases a word character that follows a non-word character and lowercases
            // the rest. With wordStart true, "hELLO wORLD" becomes "Hello World".
            result += word && wordStart ? one.toUpper() : one.toLower();
            break;
        case CharCase::Toggle:
            // A piece that uppercasing leaves unchanged counts as upper and is lowered. "aB1"
            // becomes "Ab1"; the digit is unchanged either way.
            result += one.toUpper() == one ? one.toLower() : one.toUpper();
            break;
        }
        wordStart = !word;
        i += length;
    }
    return result;
}

void changeCaseOfSelection(QTextCursor& cursor, CharCase mode)
{
    QTextDocument* document = cursor.document();
    if (!document || !cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    struct Run
    {
        int from;
        int to;
        QString text;
        QTextCharFormat format;
    };
    // Changes are collected first and written afterwards, so the walk over fragments sees the
    // document unchanged.
    std::vector<Run> runs;
    int newEnd = end;
    // A cell selection changes the text of its cells only.
    for (auto [first, last] : selectedRanges(cursor))
        for (QTextBlock block = document->findBlock(first); block.isValid() && block.position() < last;
             block = block.next()) {
            // A word continues from before the range when the range starts mid-paragraph after a
            // word character. Selecting "llo" of "hello" in Title case leaves "llo", not "Llo".
            bool wordStart = !(first > block.position() && isWordCharacter(document->characterAt(first - 1)));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = std::max(first, fragment.position());
                const int to = std::min(last, fragment.position() + fragment.length());
                if (from >= to)
                    continue;
                const QString text = fragment.text().mid(from - fragment.position(), to - from);
                // Pictures and other objects are one replacement character each: they are left alone.
                if (fragment.charFormat().isImageFormat() || text.contains(QChar::ObjectReplacementCharacter)) {
                    wordStart = true;
                    continue;
                }
                QString changed = changedCase(text, mode, wordStart);
                if (changed != text) {
                    // newEnd follows every change of length. "ß" turned into "SS" adds 1, so the
                    // final selection covers the longer text.
                    newEnd += static_cast<int>(changed.size() - text.size());
                    // Only changed runs are rewritten. Each keeps its fragment's format through
                    // insertText.
                    runs.push_back({from, to, std::move(changed), fragment.charFormat()});
                }
            }
        }
    QTextCursor edit(document);
    edit.beginEditBlock();
    // Back to front: a change of length (German sharp s in capitals) moves nothing still to be changed.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        edit.setPosition(run->from);
        edit.setPosition(run->to, QTextCursor::KeepAnchor);
        edit.insertText(run->text, run->format);
    }
    edit.endEditBlock();
    // The cells of a cell selection stay selected as they were.
    if (cursor.hasComplexSelection())
        return;
    // All changes lie between start and end, so start keeps its place and newEnd marks the changed
    // text's end.
    cursor.setPosition(start);
    cursor.setPosition(newEnd, QTextCursor::KeepAnchor);
}

} // namespace richtext
