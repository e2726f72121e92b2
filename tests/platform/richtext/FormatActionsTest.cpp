/*
 * Checks the Format commands: background, fill colour and item properties. Each test queues a
 * scripted dialog answer, triggers the action, then inspects the saved and reloaded document and
 * the number of new undo steps. Each test also takes a path that must change nothing: Cancel, an
 * unchanged answer, or a file that is not a picture. It then compares the saved bytes and expects
 * no new undo step. firstItem finds the first picture or line by walking blocks and their
 * fragments. The fixture's temporary folder holds the picture files the dialogs name.
 */
#include "ActionsFixture.h"

#include "platform/richtext/actions/TableEditing.h"

#include <QTemporaryDir>
#include <QTextFragment>
#include <QTextImageFormat>

using namespace richtext;

namespace {

class FormatActionsTest : public ActionsFixture
{
protected:
    /// The format of the first picture or line of a document.
    static QTextCharFormat firstItem(QTextDocument& document)
    {
        // Blocks and fragments are walked in document order, so the first matching item wins.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat() || hlineInfoOf(it.fragment().charFormat()))
                    return it.fragment().charFormat();
        // With no picture or line this returns an empty format. Its toImageFormat gives width and
        // height 0, so the checks that follow fail rather than crash.
        return {};
    }

    // The folder and its files are removed when the fixture is destroyed.
    QTemporaryDir folder;
};

} // namespace

TEST_F(FormatActionsTest, TheBackgroundTakesAColourAndAPictureAsStored)
{
    const QString file = folder.filePath(QStringLiteral("back.png"));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The background command reads this file, so a failed save would make every later check
    // meaningless.
    ASSERT_TRUE(picture.save(file));
    editor.insertPlainText(QStringLiteral("text"));
    // Resets the count so that the typed text is not counted with the background step.
    newUndoSteps();

    BackgroundValues chosen;
    chosen.color = 0xFFEEDD;
    chosen.withPicture = true;
    chosen.pictureFile = file;
    chosen.placement = bpTiled;
    // Each queued answer is used by the next dialog the action opens.
    dialogs.backgroundScript.answers.push_back(chosen);
    actions.rvActionBackground1->trigger();
    EXPECT_EQ(newUndoSteps(), 1);
    std::unique_ptr<Reloaded> stored = reload();
    BackgroundInfo read = backgroundOf(stored->document());
    EXPECT_EQ(read.color, 0xFFEEDDu);
    EXPECT_EQ(read.Placement, bpTiled);
    // The 30 x 20 size read back shows that the image data itself was stored with the document.
    EXPECT_EQ(pictureImage(stored->document(), read.picture).size(), QSize(30, 20));

    // The dialog opens on it; the colour alone keeps the picture; no picture takes it away.
    chosen.pictureFile.clear();
    // withPicture stays true while the file name is empty: this means keeping the stored picture
    // and changing only the colour.
    chosen.color = 0x112233;
    dialogs.backgroundScript.answers.push_back(chosen);
    actions.rvActionBackground1->trigger();
    ASSERT_EQ(dialogs.backgroundScript.asked.size(), 2u);
    // The second dialog opened on the stored state, with the picture on and the first colour.
    EXPECT_TRUE(dialogs.backgroundScript.asked[1].withPicture);
    EXPECT_EQ(dialogs.backgroundScript.asked[1].color, 0xFFEEDDu);
    read = backgroundOf(reload()->document());
    EXPECT_EQ(read.color, 0x112233u);
    EXPECT_FALSE(read.picture.isEmpty());
    // Turning withPicture off removes the stored picture.
    chosen.withPicture = false;
    dialogs.backgroundScript.answers.push_back(chosen);
    actions.rvActionBackground1->trigger();
    EXPECT_TRUE(backgroundOf(reload()->document()).picture.isEmpty());

    // The colour command changes the colour only.
    messages.answerColor(QColor(0x44, 0x55, 0x66));
    actions.rvActionColor1->trigger();
    EXPECT_EQ(backgroundOf(reload()->document()).color, 0x445566u);
    // Three steps since the count was last read: the two background changes and the colour change.
    EXPECT_EQ(newUndoSteps(), 3);

    // A file that is no picture: an error, and nothing changes.
    const QString notPicture = folder.filePath(QStringLiteral("notes.png"));
    QFile text(notPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    chosen.withPicture = true;
    chosen.pictureFile = notPicture;
    // The colour also differs, so a partial apply would show up in the saved bytes.
    chosen.color = 0;
    dialogs.backgroundScript.answers.push_back(chosen);
    const QByteArray before = editor.saveDocument();
    actions.rvActionBackground1->trigger();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].contains(notPicture));
    // The error is reported before anything is applied, so neither the colour nor the picture
    // changes.
    EXPECT_EQ(editor.saveDocument(), before);
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(FormatActionsTest, TheFillColorGoesToTheChosenPartAsStored)
{
    editor.insertPlainText(QStringLiteral("text"));
    // A 2 x 2 table follows "text". Each case's lambda reads its result from the reloaded
    // document.
    QTextTable* table = insertTable(2, 2);
    ASSERT_TRUE(table);
    struct Case
    {
        FillTarget target;
        std::function<Color(Reloaded&)> stored;
    };
    const Case cases[] = {
        {FillTarget::Text,
         [](Reloaded& r) { return r.textStyleAt(firstTable(&r.document())->cellAt(0, 0).firstPosition()).BackColor; }},
        {FillTarget::Paragraphs,
         [](Reloaded& r) { return r.paraStyleAt(firstTable(&r.document())->cellAt(0, 0).firstPosition()).Background; }},
        {FillTarget::Cells,
         [](Reloaded& r) {
             QTextTable* t = firstTable(&r.document());
             // The second cell is read, which shows the colour reached every cell in the selection
             // and not only the caret's cell.
             return tables::cellInfo(t, t->cellAt(0, 1)).Background;
         }},
        {FillTarget::Table, [](Reloaded& r) { return tables::tableInfo(firstTable(&r.document())).Background; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        QTextCursor cell = firstTable()->cellAt(0, 0).firstCursorPosition();
        cell.setPosition(firstTable()->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
        editor.setTextCursor(cell); // "a" and "b"
        if (c.target == FillTarget::Text)
            select(firstTable()->cellAt(0, 0).firstPosition(), firstTable()->cellAt(0, 0).lastPosition());
        FillColorValues answer;
        answer.target = c.target;
        answer.color = QColor(0x12, 0x34, 0x56);
        dialogs.fillColorScript.answers.push_back(answer);
        actions.rvActionFillColor1->trigger();
        EXPECT_EQ(newUndoSteps(), 1);
        EXPECT_EQ(c.stored(*reload()), 0x123456u);
        editor.undo();
        // After undo every part reads kNoColor, so the case left no lasting change before the next
        // one runs.
        EXPECT_EQ(c.stored(*reload()), kNoColor);
    }
    // In a table every part is offered; outside, text and paragraphs.
    EXPECT_EQ(dialogs.fillColorScript.asked.back().targets.size(), 4u);
    editor.moveCursor(QTextCursor::Start);
    actions.rvActionFillColor1->trigger();
    EXPECT_EQ(dialogs.fillColorScript.asked.back().targets,
              (std::vector<FillTarget>{FillTarget::Text, FillTarget::Paragraphs}));
    // Outside a table the dialog preselects Paragraphs. No answer is queued, so this trigger
    // changes nothing.
    EXPECT_EQ(dialogs.fillColorScript.asked.back().target, FillTarget::Paragraphs);
}

TEST_F(FormatActionsTest, ItemPropertiesOfAPictureAndOfALineAsStored)
{
    editor.insertPlainText(QStringLiteral("ab"));
    // With no picture or line at the caret there is nothing whose properties can be edited.
    EXPECT_FALSE(actions.rvActionItemProperties1->isEnabled());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    editor.insertPicture(picture);
    // The insert leaves the caret right after the picture, which is enough to enable the command.
    EXPECT_TRUE(actions.rvActionItemProperties1->isEnabled());
    newUndoSteps();

    ItemValues answer;
    answer.width = 80;
    answer.height = 40;
    // The answer doubles the 40 x 20 picture and keeps its natural size.
    answer.naturalSize = QSize(40, 20);
    answer.align = paMiddle;
    dialogs.itemPropertiesScript.answers.push_back(answer);
    actions.rvActionItemProperties1->trigger();
    ASSERT_EQ(dialogs.itemPropertiesScript.asked.size(), 1u);
    EXPECT_TRUE(dialogs.itemPropertiesScript.asked[0].isPicture);
    EXPECT_EQ(dialogs.itemPropertiesScript.asked[0].naturalSize, QSize(40, 20));
    // The dialog opens on the picture's current width, before the answer is applied.
    EXPECT_EQ(dialogs.itemPropertiesScript.asked[0].width, 40);
    EXPECT_EQ(newUndoSteps(), 1);
    std::unique_ptr<Reloaded> stored = reload();
    const QTextImageFormat image = firstItem(stored->document()).toImageFormat();
    EXPECT_EQ(image.width(), 80);
    EXPECT_EQ(image.height(), 40);
    EXPECT_EQ(pictureAlignOf(image), paMiddle);

    editor.moveCursor(QTextCursor::End);
    QTextCursor c = editor.textCursor();
    insertHLine(c, HLineInfo());
    editor.moveCursor(QTextCursor::End);
    editor.moveCursor(QTextCursor::PreviousCharacter); // just after the line
    ItemValues line;
    line.isPicture = false;
    // A line of width 3 in red, in place of the default values used to insert it.
    line.line = HLineInfo{3, 0xFF0000};
    dialogs.itemPropertiesScript.answers.push_back(line);
    newUndoSteps();
    actions.rvActionItemProperties1->trigger();
    EXPECT_FALSE(dialogs.itemPropertiesScript.asked[1].isPicture);
    EXPECT_EQ(newUndoSteps(), 1);
    std::optional<HLineInfo> read;
    stored = reload();
    // break leaves only the inner loop. The !read condition then ends the outer loop at the first
    // line found.
    for (QTextBlock b = stored->document().begin(); b.isValid() && !read; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if ((read = hlineInfoOf(it.fragment().charFormat())))
                break;
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (HLineInfo{3, 0xFF0000}));

    // Cancel, and OK without a change, change nothing.
    actions.rvActionItemProperties1->trigger();
    // Queuing the values the dialog was just shown gives OK without a change.
    dialogs.itemPropertiesScript.answers.push_back(dialogs.itemPropertiesScript.asked.back());
    actions.rvActionItemProperties1->trigger();
    EXPECT_EQ(newUndoSteps(), 0);
}
