#include "TextLength.h"

namespace db {

namespace {

/// True when a character starts at index i: not the low half of a pair whose high half stands before it.
bool startsCharacter(QStringView text, qsizetype i)
{
    return !(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
}

/// The size of the character that starts at index i; 0 for the low half of a pair, counted with its high half.
qsizetype sizeAt(QStringView text, qsizetype i, TextUnit unit)
{
    if (!startsCharacter(text, i))
        return 0;
    if (unit == TextUnit::Characters)
        return 1;
    const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                           ? QChar::surrogateToUcs4(text[i], text[i + 1])
                           : text[i].unicode();
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

qsizetype characterCount(QStringView text)
{
    return textSize(text, TextUnit::Characters);
}

qsizetype indexAfterCharacters(QStringView text, qsizetype count)
{
    return indexAfterSize(text, count, TextUnit::Characters);
}

QString leftCharacters(const QString& text, qsizetype count)
{
    return text.left(indexAfterCharacters(text, count));
}

qsizetype textSize(QStringView text, TextUnit unit)
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        size += sizeAt(text, i, unit);
    return size;
}

qsizetype indexAfterSize(QStringView text, qsizetype size, TextUnit unit)
{
    qsizetype seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        seen += sizeAt(text, i, unit);
        if (seen > size)
            return i;
    }
    return text.size();
}

QString leftOfSize(const QString& text, qsizetype size, TextUnit unit)
{
    return text.left(indexAfterSize(text, size, unit));
}

} // namespace db
