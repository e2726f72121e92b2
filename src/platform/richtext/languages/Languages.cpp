/*
 * Looks up the interface texts of the carried languages, falling back to English (US), the first
 * table, for unknown names and missing keys.
 */
#include "platform/richtext/languages/Languages.h"

namespace richtext::languages {

const std::vector<LanguageTable>& tables()
{
    static const std::vector<LanguageTable> all = {englishUS(), deutsch(), francais(), espanol(), italiano(), russkij()};
    return all;
}

const LanguageTable& table(const QString& language)
{
    for (const LanguageTable& t : tables())
        if (language == QString::fromUtf8(t.name))
            return t;
    return tables().front();
}

QStringList names()
{
    QStringList result;
    for (const LanguageTable& t : tables())
        result << QString::fromUtf8(t.name);
    return result;
}

QString text(const QString& language, const QString& key)
{
    // Searches the chosen table, then English (US); for English both entries are the same table,
    // searched twice.
    for (const LanguageTable* t : {&table(language), &tables().front()}) {
        auto it = t->texts.find(key);
        if (it != t->texts.end())
            return QString::fromUtf8(it->second);
    }
    return key;
}

} // namespace richtext::languages
