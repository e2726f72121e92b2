#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace richtext::languages {

/// The caption and the hint ("Short|long") of one action.
struct Caption
{
    const char* caption;
    const char* hint;
};

/// The texts of one language: its name as listed (in its own script), the writing system its texts need of
/// a font, the numbered messages (menu titles and
/// other texts), the captions of the actions by action name, and the texts of the dialogs and the ruler by
/// key (for example "paragraph.title"; the key names its dialog first).
struct LanguageTable
{
    const char* name;
    QFontDatabase::WritingSystem writingSystem;
    std::map<int, const char*> messages;
    std::map<QString, Caption> actions;
    std::map<QString, const char*> texts = {};
};

/// Every language the module carries, English (US) first.
const std::vector<LanguageTable>& tables();
/// The table of a language by name; the first one for a name the module does not carry.
const LanguageTable& table(const QString& language);
/// The names of the languages, in the order of tables().
QStringList names();
/// A dialog's or the ruler's text by key in a language; the English (US) text where the language lacks it, the
/// key itself where no language has it.
QString text(const QString& language, const QString& key);

// One function per language, each in its own file.
LanguageTable englishUS();
LanguageTable deutsch();
LanguageTable francais();
LanguageTable espanol();
LanguageTable italiano();
LanguageTable russkij();

} // namespace richtext::languages
