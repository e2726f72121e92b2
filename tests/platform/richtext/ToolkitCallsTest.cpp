/*
 * Checks that an exception thrown by one of the program's handlers, inside an editor override that
 * Qt calls itself, is shown as one error and does not reach the caller. Each case pairs a setup
 * that installs a failing handler with an action that makes Qt reach that handler. The actions are
 * a paste from the clipboard and a raw key event. Every case gets its own scripted dialogs, style
 * and editor, so errors never carry from one case to the next.
 */
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace richtext;

// Qt calls the editor's overrides of its own accord, and a handler of the program's fails inside.
TEST(ToolkitCallsTest, AnErrorInsideAnOverrideQtCallsIsShownAndGoesNoFurther)
{
    const struct
    {
        const char* what;
        std::function<void(DBRichViewEdit&)> fail;
        std::function<void(DBRichViewEdit&)> call;
    } cases[] = {
        {"Qt's own paste (Ctrl+V) of an address, the link handler failing",
         [](DBRichViewEdit& editor) {
             editor.OnReadHyperlink = [](DBRichViewEdit*, const QString&, int, int&, QString&) {
                 throw std::runtime_error("The link cannot be read.");
             };
         },
         [](DBRichViewEdit& editor) {
             auto* address = new QMimeData;
             address->setUrls({QUrl(QStringLiteral("https://example.org/"))});
             // QClipboard::setMimeData takes ownership of the data, so the object made with new is
             // not deleted here.
             QApplication::clipboard()->setMimeData(address);
             editor.paste();
         }},
        {"a key delivered to the editor, a listener to its keys failing",
         [](DBRichViewEdit& editor) {
             QObject::connect(&editor, &DBRichViewEdit::keyDown, &editor,
                              [] { throw std::runtime_error("The key cannot be taken."); });
         },
         [](DBRichViewEdit& editor) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             // Calling event() directly goes past the application's notify. So the error has to be
             // caught inside the editor's own handling, not by the application.
             static_cast<QObject&>(editor).event(&key);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedDialogs messages;
        ui::ScopedDialogs installed(&messages);
        RVStyle style;
        DBRichViewEdit editor;
        editor.setRVStyle(&style);
        c.fail(editor);
        EXPECT_NO_THROW(c.call(editor));
        // Runs pending events, so that an error reported for later display reaches the dialogs
        // before they are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.errors().size(), 1);
        // Only the leading "The " is checked, which both thrown texts share, so one check fits
        // either case.
        EXPECT_TRUE(messages.errors()[0].startsWith(QLatin1String("The "))) << messages.errors()[0].toStdString();
        // The editor goes on taking what is typed.
        editor.insertPlainText(QStringLiteral("after"));
        EXPECT_TRUE(editor.toPlainText().endsWith(QLatin1String("after")));
    }
}
