/*
 * Drives the paragraph commands of the action module against the editor from ActionsFixture and
 * checks each result twice: in the live document and in a copy reloaded from what the editor
 * stores. A case triggers a QAction member picked through a pointer to member, optionally after
 * queuing a scripted dialog answer. It then counts undo steps with newUndoSteps and compares
 * paragraph styles with isSameFormatting. The lists helper flattens each block's list into a
 * "kind/level/start#item" string, so list structure before and after commands, undo and redo can
 * be compared as string lists. Dialog answers are queued before the trigger, because the command
 * asks its dialog while it runs.
 */
#include "ActionsFixture.h"

#include <QTextList>

#include <functional>

using namespace richtext;

namespace {

/// Three paragraphs, "one", "two" and "three"; the first two are selected.
class ParagraphActionsTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        editor.insertPlainText(QStringLiteral("one\ntwo\nthree"));
        // Clearing the stacks and then calling newUndoSteps once leaves the inserted text out of
        // the history. Each case then counts only the steps its own command adds.
        editor.document()->clearUndoRedoStacks();
        newUndoSteps();
        selectFirstTwo();
    }

    // In "one\ntwo\nthree", "one" spans 0 to 2, the newline is at 3 and "two" starts at 4. The
    // range 1 to 5 therefore touches the first two paragraphs without covering either one fully.
    void selectFirstTwo() { select(1, 5); }

    /// The list of each paragraph of a document: "-" for none, else its marker kind, level and start.
    static QStringList lists(QTextDocument& document)
    {
        QStringList result;
        // Blocks are walked in document order, so the result has one entry per paragraph. The
        // number after '#' is the block's index within its own QTextList, counting from 0;
        // "0/0/1#1" is the second item of a kind 0 list at level 0 that starts at 1.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
            QTextList* list = b.textList();
            if (!list) {
                result << QStringLiteral("-");
                continue;
            }
            const ListInfo info = listInfoOf(list->format());
            result << QStringLiteral("%1/%2/%3#%4")
                          .arg(info.Kind)
                          .arg(info.Level)
                          .arg(info.Start)
                          .arg(list->itemNumber(b));
        }
        return result;
    }
};

/// A command over the selected paragraphs and what it changes in their style; `first`, when given, runs before it
/// (and before the undo history starts).
struct ParagraphCase
{
    const char* name;
    // A pointer to a QAction* member of RVActionsResource, applied to the fixture's actions with
    // .*, so a single table of cases can name any command.
    QAction* RVActionsResource::*action;
    // Queues the answers for any dialog the command opens; it is empty for commands that ask
    // nothing.
    std::function<void(ui::ScriptedDialogs&, ScriptedRichDialogs&)> answer;
    // Applied to a copy of the paragraph's style from before the command, so each case states only
    // the fields it expects to change.
    std::function<void(ParaInfo&)> expected;
    // An optional command triggered while the starting state is built, before the undo history is
    // cleared; null means there is none.
    QAction* RVActionsResource::*first = nullptr;
};

/// A paragraph dialog answered with its initial values changed by `set`, the change expected.
ParagraphCase dialogCase(const char* name, QAction* RVActionsResource::*action,
                         DialogScript<ParaInfo> ScriptedRichDialogs::*script, std::function<void(ParaInfo&)> set)
{
    // The same set function is used twice. It fills the queued answer, starting from a default
    // ParaInfo, and it later turns the paragraph's prior style into the expected one.
    return {name, action,
            [script, set](ui::ScriptedDialogs&, ScriptedRichDialogs& d) {
                ParaInfo answer;
                set(answer);
                (d.*script).answers.push_back(answer);
            },
            set};
}

/// The paragraph dialog, answered with a value for each of its fields.
ParagraphCase paragraphDialog()
{
    return dialogCase("paragraph dialog", &RVActionsResource::rvActionParagraph1, &ScriptedRichDialogs::paragraphScript,
                      [](ParaInfo& w) {
                          w.Alignment = 2;
                          w.LeftIndent = 30;
                          w.RightIndent = 10;
                          // A negative first indent puts the first line to the left of the
                          // paragraph's other lines.
                          w.FirstIndent = -15;
                          w.SpaceBefore = 4;
                          w.SpaceAfter = 6;
                          w.LineSpacing = 130;
                      });
}

/// The borders and shading dialog, answered with a border, a background and no indent, left-aligned.
ParagraphCase bordersDialog()
{
    return dialogCase("borders dialog", &RVActionsResource::rvActionParaBorder1, &ScriptedRichDialogs::paraBorderScript,
                      [](ParaInfo& w) {
                          w.Alignment = 0;
                          w.LeftIndent = 0;
                          // Sides is a bit set. bsLeft | bsBottom yields an int, so it is cast
                          // back to uint8_t, because brace initialisation forbids the narrowing.
                          w.Border = ParaBorder{std::uint8_t(bsLeft | bsBottom), 2, 0xFF0000, 3};
                          w.Background = 0xFFFF00;
                      });
}

} // namespace

TEST_F(ParagraphActionsTest, EachCommandChangesTheSelectedParagraphsStyleAsStoredAsOneUndoStep)
{
    // The loop undoes each command before the next one, so every case starts from the same two
    // selected paragraphs and the same empty history.
    const ParagraphCase cases[] = {
        paragraphDialog(),
        bordersDialog(),
        {"line spacing 1.5", &RVActionsResource::rvActionLineSpacing1501, {}, [](ParaInfo& w) { w.LineSpacing = 150; }},
        {"double line spacing",
         &RVActionsResource::rvActionLineSpacing2001,
         {},
         [](ParaInfo& w) { w.LineSpacing = 200; }},
        {"no wrap", &RVActionsResource::rvActionWordWrap1, {}, [](ParaInfo& w) { w.NoWrap = true; }},
        {"centre", &RVActionsResource::rvActionAlignCenter, {}, [](ParaInfo& w) { w.Alignment = 2; }},
        {"indent", &RVActionsResource::rvActionIndentInc1, {}, [](ParaInfo& w) { w.LeftIndent = 24; }},
        {"background", &RVActionsResource::rvActionParaColor1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) { m.answerColor(QColor(Qt::green)); },
         [](ParaInfo& w) { w.Background = 0x00FF00; }},
    };
    // All three paragraphs share this style after SetUp. It is the baseline for every expectation
    // and for the unselected third paragraph.
    const ParaInfo plain = editor.rvStyle()->paraStyle(0);
    for (const ParagraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is set again on each pass, since a command and its undo can leave the
        // cursor elsewhere.
        selectFirstTwo();
        if (c.answer)
            c.answer(messages, dialogs);
        QAction* action = actions.*c.action;
        // QAction::trigger does nothing on a disabled action, so without this ASSERT the checks
        // below would report differences the command never had a chance to make.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // Exactly one step means the change to both paragraphs undoes together.
        EXPECT_EQ(newUndoSteps(), 1);

        ParaInfo expected = plain;
        c.expected(expected);
        // reload rebuilds the document from what the editor stores, so these checks cover the
        // stored form and not only the document in memory.
        std::unique_ptr<Reloaded> stored = reload();
        // Position 0 lies in "one", 5 in "two" and 9 in "three", the paragraph that was not
        // selected.
        EXPECT_TRUE(stored->paraStyleAt(0).isSameFormatting(expected));
        EXPECT_TRUE(stored->paraStyleAt(5).isSameFormatting(expected));
        EXPECT_TRUE(stored->paraStyleAt(9).isSameFormatting(plain));

        // The undo must restore the baseline and leave nothing more to undo, so the next case
        // starts from a clean history.
        editor.undo();
        EXPECT_TRUE(reload()->paraStyleAt(0).isSameFormatting(plain));
        EXPECT_FALSE(editor.document()->isUndoAvailable());
    }
}

TEST_F(ParagraphActionsTest, ListsOfTheSelectedParagraphsAsStored)
{
    actions.rvActionParaBullets1->trigger();
    EXPECT_EQ(newUndoSteps(), 1);
    // Bullets read back as kind 0, level 0, starting at 1. Both selected paragraphs share one list
    // as items 0 and 1, and "three" stays out of it.
    EXPECT_EQ(lists(reload()->document()), QStringList({"0/0/1#0", "0/0/1#1", "-"}));
    EXPECT_TRUE(actions.rvActionParaBullets1->isChecked());
    EXPECT_FALSE(actions.rvActionParaNumbering1->isChecked());

    // Numbering over bullets turns the list into numbers; again, takes it away.
    actions.rvActionParaNumbering1->trigger();
    // Numbering over a bulleted list changes the kind of that same list to 3, and the checked
    // states swap to match.
    EXPECT_EQ(lists(reload()->document()), QStringList({"3/0/1#0", "3/0/1#1", "-"}));
    EXPECT_TRUE(actions.rvActionParaNumbering1->isChecked());
    EXPECT_FALSE(actions.rvActionParaBullets1->isChecked());
    actions.rvActionParaNumbering1->trigger();
    EXPECT_EQ(lists(reload()->document()), QStringList({"-", "-", "-"}));
    // Out of the list, a paragraph is where its style puts it.
    EXPECT_EQ(editor.document()->begin().blockFormat().indent(), 0);
    // Two steps are counted: numbering over the bullets, and numbering taken away again. The
    // bullets' own step was already counted after the first trigger.
    EXPECT_EQ(newUndoSteps(), 2);

    // The dialog: upper roman numbers from 5 on the second level, over all three paragraphs.
    select(0, 12);
    // The range 0 to 12 reaches into "three", which starts at 8, so all three paragraphs are
    // covered. The answer sets upper roman numerals at level 1 starting at 5, which reads back as
    // kind 7.
    ListValues asked;
    asked.inList = true;
    asked.list = ListInfo{lkUpperRoman, 1, 5};
    dialogs.listScript.answers.push_back(asked);
    actions.rvActionParaList1->trigger();
    ASSERT_EQ(dialogs.listScript.asked.size(), 1u);
    EXPECT_FALSE(dialogs.listScript.asked[0].inList);
    // The dialog opened with inList false, because the paragraph it read had no list left. All
    // three paragraphs now form a single list, items 0 to 2.
    EXPECT_EQ(lists(reload()->document()), QStringList({"7/1/5#0", "7/1/5#1", "7/1/5#2"}));

    // It opens on the list at the caret; "no list" takes the paragraphs out.
    select(6, 6);
    // A default ListValues is the "no list" answer.
    dialogs.listScript.answers.push_back(ListValues());
    actions.rvActionParaList1->trigger();
    // The second opening is given the list of "two", the paragraph at the caret, which equals the
    // answer queued before.
    EXPECT_EQ(dialogs.listScript.asked[1], asked);
    // Taking the middle paragraph out leaves "one" and "three" in the same list, as items 0 and 1.
    EXPECT_EQ(lists(reload()->document()), QStringList({"7/1/5#0", "-", "7/1/5#1"}));
    // Two steps: the list set over all three paragraphs, and its removal from the middle one.
    EXPECT_EQ(newUndoSteps(), 2);
    editor.undo();
    // A single undo puts "two" back into the list as item 1, between the others.
    EXPECT_EQ(lists(*editor.document()), QStringList({"7/1/5#0", "7/1/5#1", "7/1/5#2"}));
}

TEST_F(ParagraphActionsTest, DialogsChangeOnlyWhatTheUserChanged)
{
    // The first paragraph centred, the second indented; the dialog changes the space after only.
    select(1, 1);
    // With the caret in "one", only that paragraph is centred; then only "two" is indented.
    actions.rvActionAlignCenter->trigger();
    select(5, 5);
    actions.rvActionIndentInc1->trigger();
    selectFirstTwo();
    // The answer carries the current paragraph's alignment and indent, yet each paragraph keeps
    // its own. SpaceAfter, the only field changed, reaches both.
    ParaInfo answer = editor.rvStyle()->paraStyle(editor.currentParaStyleNo());
    answer.SpaceAfter = 12;
    dialogs.paragraphScript.answers.push_back(answer);
    actions.rvActionParagraph1->trigger();

    std::unique_ptr<Reloaded> stored = reload();
    EXPECT_EQ(stored->paraStyleAt(0).Alignment, 2);
    EXPECT_EQ(stored->paraStyleAt(0).LeftIndent, 0);
    EXPECT_EQ(stored->paraStyleAt(5).Alignment, 0);
    // 24 is one indent step from zero, the same value the indent case in the first test expects.
    EXPECT_EQ(stored->paraStyleAt(5).LeftIndent, 24);
    EXPECT_EQ(stored->paraStyleAt(0).SpaceAfter, 12);
    EXPECT_EQ(stored->paraStyleAt(5).SpaceAfter, 12);

    // Cancel changes nothing.
    newUndoSteps();
    // No answers are queued for these three dialogs, which here counts as cancelling each of them.
    actions.rvActionParaBorder1->trigger();
    actions.rvActionParagraph1->trigger();
    actions.rvActionParaList1->trigger();
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(ParagraphActionsTest, TogglesShowTheCaretsParagraph)
{
    // In a plain paragraph, wrapping is on and single spacing is checked.
    EXPECT_TRUE(actions.rvActionWordWrap1->isChecked());
    EXPECT_TRUE(actions.rvActionLineSpacing1001->isChecked());
    // Both commands apply to the first two paragraphs, which SetUp selected.
    actions.rvActionWordWrap1->trigger();
    actions.rvActionLineSpacing2001->trigger();
    // Position 9 is in "three", which was never changed, so the defaults show again.
    select(9, 9);
    EXPECT_TRUE(actions.rvActionWordWrap1->isChecked());
    EXPECT_TRUE(actions.rvActionLineSpacing1001->isChecked());
    // Position 2 is in "one", which now has no wrap and double spacing; the toggles follow it.
    select(2, 2);
    EXPECT_FALSE(actions.rvActionWordWrap1->isChecked());
    EXPECT_TRUE(actions.rvActionLineSpacing2001->isChecked());
    EXPECT_FALSE(actions.rvActionLineSpacing1001->isChecked());

    // In a read-only editor each command listed here is disabled, whatever the paragraph at the
    // caret.
    editor.setReadOnly(true);
    select(3, 3);
    for (QAction* a : {actions.rvActionParagraph1, actions.rvActionParaBorder1, actions.rvActionParaList1,
                       actions.rvActionParaBullets1, actions.rvActionWordWrap1, actions.rvActionLineSpacing1501})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(ParagraphActionsTest, EveryParagraphCommandKeepsTheParagraphsList)
{
    // Cases with a fifth member first run another command, so the one under test has something to
    // change. Centre runs after right alignment, single spacing after double, and removing a page
    // break after inserting one.
    const ParagraphCase cases[] = {
        {"left", &RVActionsResource::rvActionAlignLeft1, {}, [](ParaInfo& w) { w.Alignment = 0; }},
        {"centre",
         &RVActionsResource::rvActionAlignCenter,
         {},
         [](ParaInfo& w) { w.Alignment = 2; },
         &RVActionsResource::rvActionAlignRight1},
        {"right", &RVActionsResource::rvActionAlignRight1, {}, [](ParaInfo& w) { w.Alignment = 1; }},
        {"justify", &RVActionsResource::rvActionAlignJustify1, {}, [](ParaInfo& w) { w.Alignment = 3; }},
        {"indent", &RVActionsResource::rvActionIndentInc1, {}, [](ParaInfo& w) { w.LeftIndent = 48; }},
        {"outdent", &RVActionsResource::rvActionIndentDec1, {}, [](ParaInfo& w) { w.LeftIndent = 0; }},
        {"background", &RVActionsResource::rvActionParaColor1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) { m.answerColor(QColor(Qt::yellow)); },
         [](ParaInfo& w) { w.Background = 0xFFFF00; }},
        paragraphDialog(),
        bordersDialog(),
        {"fill colour of the paragraph", &RVActionsResource::rvActionFillColor1,
         [](ui::ScriptedDialogs&, ScriptedRichDialogs& d) {
             FillColorValues answer;
             answer.target = FillTarget::Paragraphs;
             answer.color = QColor(Qt::cyan);
             d.fillColorScript.answers.push_back(answer);
         },
         [](ParaInfo& w) { w.Background = 0x00FFFF; }},
        {"no wrap", &RVActionsResource::rvActionWordWrap1, {}, [](ParaInfo& w) { w.NoWrap = true; }},
        {"single line spacing",
         &RVActionsResource::rvActionLineSpacing1001,
         {},
         [](ParaInfo& w) { w.LineSpacing = 100; },
         &RVActionsResource::rvActionLineSpacing2001},
        {"line spacing 1.5", &RVActionsResource::rvActionLineSpacing1501, {}, [](ParaInfo& w) { w.LineSpacing = 150; }},
        {"double line spacing",
         &RVActionsResource::rvActionLineSpacing2001,
         {},
         [](ParaInfo& w) { w.LineSpacing = 200; }},
        {"page break", &RVActionsResource::rvActionInsertPageBreak1, {}, [](ParaInfo& w) { w.PageBreakBefore = true; }},
        {"no page break",
         &RVActionsResource::rvActionRemovePageBreak1,
         {},
         [](ParaInfo& w) { w.PageBreakBefore = false; },
         &RVActionsResource::rvActionInsertPageBreak1},
    };
    // The three paragraphs form one bullet list with items 0 to 2. Every command, its undo and its
    // redo must leave this unchanged.
    const QStringList oneList = {"0/0/1#0", "0/0/1#1", "0/0/1#2"};
    for (const ParagraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Three bulleted items; the second centred and indented, with the caret at its start.
        editor.Clear();
        // Each case rebuilds the document from scratch, so the commands of one case cannot carry
        // over into the next.
        editor.insertPlainText(QStringLiteral("one\ntwo\nthree"));
        // 13 is the whole length of "one\ntwo\nthree", so all three paragraphs get bullets.
        select(0, 13);
        actions.rvActionParaBullets1->trigger();
        // The caret goes to position 4, the start of "two".
        select(4, 4);
        actions.rvActionAlignCenter->trigger();
        // This one indent step gives "two" a left indent of 24, so the indent case expects 48 and
        // the outdent case 0.
        actions.rvActionIndentInc1->trigger();
        if (c.first)
            (actions.*c.first)->trigger();
        ASSERT_EQ(lists(*editor.document()), oneList);
        // The style is taken after any first command, so each expectation changes only what the
        // command under test changes.
        const ParaInfo before = editor.rvStyle()->paraStyle(editor.currentParaStyleNo());
        // Clearing the history here keeps the setup commands out of the step count and out of the
        // undo below.
        editor.document()->clearUndoRedoStacks();
        newUndoSteps();
        // The caret is set again at the start of "two" after the setup commands.
        select(4, 4);

        if (c.answer)
            c.answer(messages, dialogs);
        (actions.*c.action)->trigger();
        EXPECT_EQ(newUndoSteps(), 1);
        EXPECT_EQ(lists(*editor.document()), oneList);
        ParaInfo expected = before;
        c.expected(expected);
        std::unique_ptr<Reloaded> stored = reload();
        EXPECT_EQ(lists(stored->document()), oneList);
        // Position 4 is "two", the only paragraph the command should touch. "one" must match the
        // editor's style 0.
        EXPECT_TRUE(stored->paraStyleAt(4).isSameFormatting(expected));
        EXPECT_TRUE(stored->paraStyleAt(0).isSameFormatting(editor.rvStyle()->paraStyle(0)));

        // Undo and redo must each keep the list whole while the paragraph's style goes back and
        // forth.
        editor.undo();
        EXPECT_EQ(lists(*editor.document()), oneList);
        EXPECT_TRUE(reload()->paraStyleAt(4).isSameFormatting(before));
        editor.redo();
        EXPECT_EQ(lists(*editor.document()), oneList);
        EXPECT_TRUE(reload()->paraStyleAt(4).isSameFormatting(expected));
    }
}

TEST_F(ParagraphActionsTest, ListCommandsOverSomeItemsChangeOnlyThoseItems)
{
    // Five bulleted items "1" to "5"; paragraph i starts at 2 * i.
    editor.Clear();
    // Each paragraph is one character plus a newline, so paragraph i (counting from 0) starts at 2
    // * i.
    editor.insertPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    select(0, 9);
    actions.rvActionParaBullets1->trigger();
    ASSERT_EQ(lists(*editor.document()), QStringList({"0/0/1#0", "0/0/1#1", "0/0/1#2", "0/0/1#3", "0/0/1#4"}));
    newUndoSteps();

    // Items 2 and 3 one level down: a list of their own there; the others go on numbering round them.
    select(2, 5);
    // The answer is bullets at level 1 starting at 1. The selection 2 to 5 covers paragraphs "2"
    // and "3".
    const ListValues deeper{true, ListInfo{lkBullet, 1, 1}};
    dialogs.listScript.answers.push_back(deeper);
    actions.rvActionParaList1->trigger();
    // "2" and "3" form a level 1 list, items 0 and 1. The level 0 list numbers "1", "4" and "5" as
    // items 0, 1 and 2, skipping over the nested ones.
    const QStringList nested = {"0/0/1#0", "0/1/1#0", "0/1/1#1", "0/0/1#1", "0/0/1#2"};
    EXPECT_EQ(lists(*editor.document()), nested);
    EXPECT_EQ(lists(reload()->document()), nested);

    // Item 4 down too: it joins the items just before it at that level.
    select(6, 6);
    // Position 6 is in "4".
    dialogs.listScript.answers.push_back(deeper);
    actions.rvActionParaList1->trigger();
    // "4" becomes item 2 of the level 1 list that "2" and "3" started, rather than a new list.
    const QStringList joined = {"0/0/1#0", "0/1/1#0", "0/1/1#1", "0/1/1#2", "0/0/1#1"};
    EXPECT_EQ(lists(reload()->document()), joined);

    // Numbering on the last item only.
    select(8, 8);
    // Position 8 is "5". Numbering only that item moves it into a kind 3 list of its own, where it
    // is item 0.
    actions.rvActionParaNumbering1->trigger();
    const QStringList numbered = {"0/0/1#0", "0/1/1#0", "0/1/1#1", "0/1/1#2", "3/0/1#0"};
    EXPECT_EQ(lists(reload()->document()), numbered);
    // Each of the three commands since the count was reset is one step.
    EXPECT_EQ(newUndoSteps(), 3);

    // The whole of a list selected changes that list.
    select(2, 7);
    // The range 2 to 7 covers all three level 1 items, so numbering changes the kind of that whole
    // list instead of splitting it.
    actions.rvActionParaNumbering1->trigger();
    EXPECT_EQ(lists(reload()->document()), QStringList({"0/0/1#0", "3/1/1#0", "3/1/1#1", "3/1/1#2", "3/0/1#0"}));

    // The first two undos remove the two numbering commands. The next two undo "4" and then "2"
    // and "3" going down a level.
    editor.undo();
    editor.undo();
    EXPECT_EQ(lists(*editor.document()), joined);
    editor.undo();
    editor.undo();
    EXPECT_EQ(lists(*editor.document()), QStringList({"0/0/1#0", "0/0/1#1", "0/0/1#2", "0/0/1#3", "0/0/1#4"}));
}

TEST_F(ParagraphActionsTest, ATableOrALineInsertedIntoAParagraphThatStartsAPageTakesNoBreakOfItsOwn)
{
    // The count is taken from the reloaded document: one for each paragraph whose stored style has
    // PageBreakBefore set.
    auto pageBreaks = [this] {
        int breaks = 0;
        std::unique_ptr<Reloaded> stored = reload();
        for (QTextBlock b = stored->document().begin(); b.isValid(); b = b.next())
            breaks += stored->paraStyleAt(b.position()).PageBreakBefore ? 1 : 0;
        return breaks;
    };
    // "two" starts at 4, so the break goes before it.
    select(4, 4); // "two" starts a page
    actions.rvActionInsertPageBreak1->trigger();
    ASSERT_EQ(pageBreaks(), 1);

    // The horizontal line goes in at position 6, inside "two", the paragraph that starts the page.
    select(6, 6);
    actions.rvActionInsertHLine1->trigger();
    // The block the line adds brings no second break.
    EXPECT_EQ(pageBreaks(), 1);

    // Position 5 is still inside "two", before where the line went in.
    select(5, 5);
    insertTable(2, 2);
    EXPECT_EQ(pageBreaks(), 1);
}
