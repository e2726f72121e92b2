/*
 * Checks the language tables behind the rich-text action module and the captions they put on its
 * actions. One test walks every table, English first, and requires each to caption every action of
 * an RVActionsResource, to hold every message number and text key the English table has, and to
 * keep that table's %1 and %2 places. Another switches Language, calls Localize and reads the new
 * captions back from actions, a submenu, Message and Text. A last test renders each action's icon
 * at 16 by 16 pixels and requires at least one pixel that is not fully transparent.
 */
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/languages/Languages.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QSet>

#include <gtest/gtest.h>

using namespace richtext;

TEST(LanguagesTest, EveryLanguageCaptionsEveryActionAndCarriesEveryText)
{
    const RVActionsResource module;
    const std::vector<languages::LanguageTable>& tables = languages::tables();
    // The first table is the reference: the later loops take their message numbers and text keys
    // from it, so it must be the English one.
    const languages::LanguageTable& english = tables.front();
    ASSERT_EQ(QString::fromUtf8(english.name), QStringLiteral("English (US)"));
    EXPECT_GE(tables.size(), 6u);
    QSet<QString> names;
    for (const languages::LanguageTable& table : tables) {
        const QString language = QString::fromUtf8(table.name);
        SCOPED_TRACE(language.toStdString());
        // Each name is checked against those already seen, so two tables sharing a name fail here.
        EXPECT_FALSE(names.contains(language));
        names << language;
        for (QAction* action : module.actions()) {
            auto it = table.actions.find(action->objectName());
            // ASSERT rather than EXPECT because it->second is read next; an ASSERT failure returns
            // from the whole test body, so it ends the checks of all later languages too.
            ASSERT_NE(it, table.actions.end()) << "no caption for " << action->objectName().toStdString();
            EXPECT_FALSE(QString::fromUtf8(it->second.caption).isEmpty()) << action->objectName().toStdString();
            const QString hint = QString::fromUtf8(it->second.hint);
            // The hint is split at '|': section 0 is the text before the first bar and section -1
            // the text after the last, so "a|b" gives "a" and "b". With no bar, both sections are
            // the whole hint.
            EXPECT_FALSE(hint.section(QLatin1Char('|'), 0, 0).isEmpty()) << action->objectName().toStdString();
            EXPECT_FALSE(hint.section(QLatin1Char('|'), -1).isEmpty()) << action->objectName().toStdString();
        }
        // The loop runs over the English messages, not this table's own, so a table may carry
        // extra numbers but none fewer.
        for (const auto& [number, text] : english.messages) {
            auto it = table.messages.find(number);
            ASSERT_NE(it, table.messages.end()) << "no message " << number;
            EXPECT_FALSE(QString::fromUtf8(it->second).isEmpty());
        }
        for (const auto& [key, text] : english.texts) {
            auto it = table.texts.find(key);
            ASSERT_NE(it, table.texts.end()) << "no text " << key.toStdString();
            EXPECT_FALSE(QString::fromUtf8(it->second).isEmpty());
            // A text with places for values keeps them.
            for (const char* place : {"%1", "%2"})
                EXPECT_EQ(QString::fromUtf8(text).contains(QLatin1String(place)),
                          QString::fromUtf8(it->second).contains(QLatin1String(place)))
                    << key.toStdString();
        }
    }
}

TEST(LanguagesTest, SwitchingTheLanguageRecaptionsActionsAndTheirSubmenus)
{
    RVActionsResource module;
    // The test sets Language and then calls Localize, which must reapply the text, tool tip and
    // status tip of each action.
    module.Language = QStringLiteral("Español");
    module.Localize();
    EXPECT_EQ(module.rvActionFind1->text(), QStringLiteral("&Buscar..."));
    EXPECT_EQ(module.rvActionFind1->toolTip(), QStringLiteral("Buscar"));
    EXPECT_EQ(module.rvActionFind1->statusTip(), QStringLiteral("Busca texto"));
    // Localize must also reach the actions inside the submenu of the char-case action, not only
    // the module's top-level actions.
    EXPECT_EQ(module.rvActionCharCase1->menu()->actions().at(0)->text(), QStringLiteral("&MAYÚSCULAS"));
    EXPECT_EQ(module.Message(1), QStringLiteral("&Archivo"));
    // Message and Text answer from the same table, selected by Language.
    EXPECT_EQ(module.Text(QStringLiteral("find.title")), QStringLiteral("Buscar"));
    // A language the module does not carry falls back to English.
    EXPECT_EQ(languages::text(QStringLiteral("Klingon"), QStringLiteral("find.title")), QStringLiteral("Find"));
}

TEST(LanguagesTest, EveryActionShowsAPicture)
{
    const RVActionsResource module;
    for (QAction* action : module.actions()) {
        // Converting to ARGB32 gives a known pixel format, so qAlpha reads the real transparency
        // whatever format the icon was drawn in.
        const QImage image = action->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 0) << action->objectName().toStdString();
    }
}
