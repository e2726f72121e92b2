/*
 * Checks the font commands on an editor that holds "plain styled". Each command runs on the word
 * "styled" and must change only that text's style, survive a save and reload, and undo as one
 * step. FontCase pairs a pointer to an action member with an optional lambda and a second lambda.
 * The optional lambda queues a dialog answer before the trigger. The second lambda turns a copy of
 * the default style into the expected one. Further tests check that a dialog answer keeps each
 * word's other settings, that grow and shrink step to set sizes, and that toggles follow the caret
 * and go disabled when the editor is read-only.
 */
#include "ActionsFixture.h"

#include <QFontDatabase>

#include <functional>

using namespace richtext;

namespace {

class FontActionsTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up before the editor is used here.
        ActionsFixture::SetUp();
        editor.insertPlainText(QStringLiteral("plain styled"));
        // Clearing the stacks keeps the typed text from being an undoable step, so the undo in
        // each case can only reach the command under test.
        editor.document()->clearUndoRedoStacks();
        // Called once here so that the count a test reads later starts from this point.
        newUndoSteps();
    }
};

struct FontCase
{
    const char* name;
    // A pointer to a member of RVActionsResource, applied with .* to the fixture's actions object,
    // so one table can name any action.
    QAction* RVActionsResource::*action;
    // Empty for commands that open no dialog; the test calls it only when it is set.
    std::function<void(ui::ScriptedDialogs&, ScriptedRichDialogs&)> answer; ///< queues the dialog's answer
    std::function<void(FontInfo&)> expected; ///< the change the selected text's style shows
};

} // namespace

TEST_F(FontActionsTest, EachCommandChangesTheSelectedTextsStyleAsStoredAsOneUndoStep)
{
    // The default style is 10 points, as the second test's Size check shows, so grow and grow one
    // point expect 11 and shrink expects 9.
    const FontCase cases[] = {
        {"bold", &RVActionsResource::rvActionFontBold1, {}, [](FontInfo& w) { w.set(fsBold, true); }},
        {"all caps", &RVActionsResource::rvActionFontAllCaps1, {}, [](FontInfo& w) { w.set(fsAllCaps, true); }},
        {"overline", &RVActionsResource::rvActionFontOverline1, {}, [](FontInfo& w) { w.set(fsOverline, true); }},
        {"grow", &RVActionsResource::rvActionFontGrow1, {}, [](FontInfo& w) { w.Size = 11; }},
        {"shrink", &RVActionsResource::rvActionFontShrink1, {}, [](FontInfo& w) { w.Size = 9; }},
        {"grow one point", &RVActionsResource::rvActionFontGrowOnePoint1, {}, [](FontInfo& w) { w.Size = 11; }},
        {"text color", &RVActionsResource::rvActionFontColor1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) { m.answerColor(QColor(Qt::red)); },
         [](FontInfo& w) { w.color = 0xFF0000; }},
        {"standard font dialog", &RVActionsResource::rvActionFonts1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) {
             QFont font(QStringLiteral("DejaVu Serif"), 14);
             font.setItalic(true);
             m.answerFont(font);
         },
         [](FontInfo& w) {
             w.FontName = QStringLiteral("DejaVu Serif");
             w.Size = 14;
             w.set(fsItalic, true);
         }},
        {"advanced font dialog", &RVActionsResource::rvActionFontEx1,
         [](ui::ScriptedDialogs&, ScriptedRichDialogs& d) {
             FontInfo answer; // the dialog opens on the selection's style, which is the default one
             answer.Script = spSuperscript;
             answer.CharSpacing = 3;
             answer.BackColor = 0xFFFF00;
             answer.set(fsOverline, true);
             answer.set(fsUnderline, true);
             d.advancedFontScript.answers.push_back(answer);
         },
         [](FontInfo& w) {
             w.Script = spSuperscript;
             w.CharSpacing = 3;
             w.BackColor = 0xFFFF00;
             w.set(fsOverline, true);
             w.set(fsUnderline, true);
         }},
    };
    // Captured once: every case undoes its change, so each case starts from this same style.
    const FontInfo plain = editor.rvStyle()->textStyle(0);
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        select(6, 12); // "styled"
        if (c.answer)
            c.answer(messages, dialogs);
        QAction* action = actions.*c.action;
        // ASSERT stops the case early, because triggering a disabled action would do nothing and
        // every later check would fail.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // Exactly one new step, so a command that builds its change in several edits must merge
        // them into a single undo step.
        EXPECT_EQ(newUndoSteps(), 1);

        FontInfo expected = plain;
        c.expected(expected);
        std::unique_ptr<Reloaded> stored = reload();
        // Offset 0 lies in "plain", outside the selection, and must keep the default formatting.
        // Offset 7 lies inside "styled".
        EXPECT_TRUE(stored->textStyleAt(0).isSameFormatting(plain));
        const FontInfo& styled = stored->textStyleAt(7);
        EXPECT_TRUE(styled.isSameFormatting(expected))
            << styled.FontName.toStdString() << " " << styled.Size << " style " << int(styled.Style) << " ex "
            << int(styled.StyleEx) << " script " << int(styled.Script) << " spacing " << styled.CharSpacing;

        editor.undo();
        EXPECT_TRUE(reload()->textStyleAt(7).isSameFormatting(plain));
        // SetUp cleared the stacks, so if undo is no longer available the command added exactly
        // one step.
        EXPECT_FALSE(editor.document()->isUndoAvailable());
    }
}

TEST_F(FontActionsTest, DialogsChangeOnlyWhatTheUserChangedOverSeveralStyles)
{
    // "plain" bold, "styled" italic at 20 points.
    select(0, 5);
    actions.rvActionFontBold1->trigger();
    select(6, 12);
    actions.rvActionFontItalic1->trigger();
    // The dialog answer starts from the current style's font, so the only field that differs is
    // the point size.
    QFont larger = editor.rvStyle()->textStyle(editor.currentTextStyleNo()).font();
    larger.setPointSize(20);
    messages.answerFont(larger);
    actions.rvActionFonts1->trigger(); // from a style of size 10 to 20, the rest as it was
    ASSERT_EQ(editor.rvStyle()->textStyle(editor.currentTextStyleNo()).Size, 20);

    select(0, 12);
    // With both words selected, the dialog opens on the current style. The check on asked[0]
    // confirms it received that style.
    const FontInfo first = editor.rvStyle()->textStyle(editor.currentTextStyleNo());
    FontInfo answer = first;
    // Only the colour differs from the style the dialog opened on. The stored result shows each
    // word keeping its own bold or italic and its own size, so only the changed field is applied.
    answer.color = 0x0000FF;
    dialogs.advancedFontScript.answers.push_back(answer);
    actions.rvActionFontEx1->trigger();
    ASSERT_EQ(dialogs.advancedFontScript.asked.size(), 1u);
    EXPECT_TRUE(dialogs.advancedFontScript.asked[0].isSameFormatting(first));

    std::unique_ptr<Reloaded> stored = reload();
    const FontInfo& bold = stored->textStyleAt(1);
    const FontInfo& italic = stored->textStyleAt(8);
    EXPECT_TRUE(bold.has(fsBold));
    EXPECT_FALSE(bold.has(fsItalic));
    EXPECT_EQ(bold.Size, 10);
    EXPECT_TRUE(italic.has(fsItalic));
    EXPECT_FALSE(italic.has(fsBold));
    EXPECT_EQ(italic.Size, 20);
    EXPECT_EQ(bold.color, 0x0000FFu);
    EXPECT_EQ(italic.color, 0x0000FFu);

    // OK without a change, and Cancel, change nothing.
    newUndoSteps();
    const QByteArray before = editor.saveDocument();
    // An answer equal to the current style stands for OK without a change.
    dialogs.advancedFontScript.answers.push_back(editor.rvStyle()->textStyle(editor.currentTextStyleNo()));
    actions.rvActionFontEx1->trigger();
    // The queue is now empty, so this trigger stands for Cancel.
    actions.rvActionFontEx1->trigger();
    messages.answerFont(editor.rvStyle()->textStyle(editor.currentTextStyleNo()).font());
    actions.rvActionFonts1->trigger();
    EXPECT_EQ(editor.saveDocument(), before);
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(FontActionsTest, GrowAndShrinkFollowTheFontsSizes)
{
    const QList<int> standard = QFontDatabase::standardSizes();
    // The expectations below assume these sizes are in Qt's standard list; the test stops if the
    // font database lacks them.
    ASSERT_TRUE(standard.contains(72) && standard.contains(48) && standard.contains(12) && standard.contains(14));
    struct Case
    {
        int from;
        bool grow;
        int to;
    };
    // Grow goes to the next larger expected size and shrink to the next smaller. For example 13
    // grows to 14 and shrinks to 12, and 95 grows to 100. At the ends the size stays put: 1638
    // does not grow and 1 does not shrink.
    const Case cases[] = {{12, true, 14},     {13, true, 14},  {72, true, 80},  {95, true, 100},
                          {1638, true, 1638}, {14, false, 12}, {13, false, 12}, {80, false, 72},
                          {100, false, 90},   {2, false, 1},   {1, false, 1}};
    for (const Case& c : cases) {
        select(0, 12);
        FontInfo w = editor.rvStyle()->textStyle(0);
        w.Size = c.from;
        // Every style in the selection is mapped to one of size c.from. findOrAddTextStyle reuses
        // an equal style or adds one.
        editor.applyTextStyleMapping([&](int) { return editor.rvStyle()->findOrAddTextStyle(w, 0); });
        (c.grow ? actions.rvActionFontGrow1 : actions.rvActionFontShrink1)->trigger();
        EXPECT_EQ(editor.rvStyle()->textStyle(editor.currentTextStyleNo()).Size, c.to)
            << c.from << (c.grow ? " grown" : " shrunk");
    }
}

TEST_F(FontActionsTest, TogglesShowTheCaretsStyleAndActOnlyOnEditableText)
{
    select(6, 12);
    actions.rvActionFontAllCaps1->trigger();
    // A collapsed caret inside "styled" must show the all-caps style that was just applied.
    // Overline was never set, so it stays unchecked.
    select(7, 7);
    EXPECT_TRUE(actions.rvActionFontAllCaps1->isChecked());
    EXPECT_FALSE(actions.rvActionFontOverline1->isChecked());
    select(2, 2);
    EXPECT_FALSE(actions.rvActionFontAllCaps1->isChecked());

    // In read-only mode every listed formatting command must be disabled, even with the caret
    // inside text.
    editor.setReadOnly(true);
    select(3, 3);
    for (QAction* a : {actions.rvActionFontAllCaps1, actions.rvActionFontOverline1, actions.rvActionFontGrow1,
                       actions.rvActionFontShrink1, actions.rvActionFontEx1, actions.rvActionFonts1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}
