#include "TextLength.h"

namespace db {

namespace {

/// True when a character starts at index i: not the low half of a pair whose high half stands before it.
bool startsCharacter(QStringView text, qsizetype i)
{
    return !(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
}

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (startsCharacter(text, i))
            ++count;
    return count;
}

qsizetype indexAfterCharacters(QStringView text, qsizetype count)
{
    qsizetype seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text, i))
            continue;
        if (seen == count)
            return i;
        ++seen;
    }
    return text.size();
}

QString leftCharacters(const QString& text, qsizetype count)
{
    return text.left(indexAfterCharacters(text, count));
}

} // namespace db
