#include "platform/richtext/languages/Languages.h"

namespace richtext::languages {

const std::vector<LanguageTable>& tables()
{
    static const std::vector<LanguageTable> all = {englishUS(), deutsch()};
    return all;
}

const LanguageTable& table(const QString& language)
{
    for (const LanguageTable& t : tables())
        if (language == QLatin1String(t.name))
            return t;
    return tables().front();
}

QStringList names()
{
    QStringList result;
    for (const LanguageTable& t : tables())
        result << QLatin1String(t.name);
    return result;
}

} // namespace richtext::languages
