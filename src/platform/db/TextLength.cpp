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

qsizetype textSize(QStringView text, TextUnit unit)
{
    return unit == TextUnit::Characters ? characterCount(text) : text.toUtf8().size();
}

qsizetype indexAfterSize(QStringView text, qsizetype size, TextUnit unit)
{
    if (unit == TextUnit::Characters)
        return indexAfterCharacters(text, size);
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text, i))
            continue;
        const char32_t c = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes > size)
            return i;
    }
    return text.size();
}

QString leftOfSize(const QString& text, qsizetype size, TextUnit unit)
{
    return text.left(indexAfterSize(text, size, unit));
}

} // namespace db
