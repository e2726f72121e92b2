/*
 * Tests ScriptedDialogs, a Dialogs implementation that answers from queued replies and records
 * every dialog asked for. Queued answers are used in order, each by one call of its own kind. Once
 * a queue is empty, a question gets Cancel, or No when Cancel is not offered, and a chooser
 * returns an empty or absent result. ScopedDialogs makes a set current for its lifetime and
 * restores the previous one afterwards.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersInTheQueuedOrderThenCancels)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    dialogs.answerQuestion(ui::Answer::Yes);
    dialogs.answerFolder(QStringLiteral("/media/disk"));
    dialogs.answerColor(QColor(Qt::red));

    ui::Dialogs& d = ui::dialogs();
    EXPECT_EQ(d.askQuestion(QStringLiteral("Text Background"), QStringLiteral("q1"), ui::Buttons::YesNoCancel),
              ui::Answer::Yes);
    // The one queued Yes was used by q1, so q2 finds the queue empty and gets Cancel.
    EXPECT_EQ(d.askQuestion(QStringLiteral("Text Background"), QStringLiteral("q2"), ui::Buttons::YesNoCancel),
              ui::Answer::Cancel);
    // With only Yes and No offered and nothing queued, the answer is No.
    EXPECT_EQ(d.askQuestion(QString(), QStringLiteral("q3"), ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(d.chooseFolder(QStringLiteral("Select a folder")), QStringLiteral("/media/disk"));
    EXPECT_EQ(d.chooseFolder(QStringLiteral("Select a folder")), QString());
    EXPECT_EQ(d.chooseColor(Qt::white), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EQ(d.chooseColor(Qt::white), std::nullopt);
    EXPECT_EQ(d.chooseFont(QFont()), std::nullopt);
    EXPECT_EQ(d.openPicture(QStringLiteral("Pictures (*.jpg)")), QString());
    d.showMessage(QStringLiteral("Please enter New Password"));
    d.showMessage(QString());
    d.showError(QStringLiteral("Too many files."));

    // showError is recorded among the messages as well as among the errors, and an empty message
    // is kept too.
    EXPECT_EQ(dialogs.messages(),
              QStringList({QStringLiteral("Please enter New Password"), QString(), QStringLiteral("Too many files.")}));
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("Too many files.")}));
    // shown lists every dialog in call order: questions q1 to q3 at indices 0 to 2, then the first
    // folder chooser at index 3.
    ASSERT_GE(dialogs.shown().size(), 4u);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("q2"));
    EXPECT_EQ(dialogs.shown()[3].title, QStringLiteral("Select a folder"));
}

TEST(ScriptedDialogs, InstallingRestoresThePreviousDialogsAfterTheScope)
{
    ui::ScriptedDialogs outer;
    ui::ScopedDialogs installOuter(&outer);
    {
        ui::ScriptedDialogs inner;
        ui::ScopedDialogs installInner(&inner);
        // Goes to the inner set, so outer records only the message sent after the block.
        ui::dialogs().showMessage(QStringLiteral("inner"));
    }
    ui::dialogs().showMessage(QStringLiteral("outer"));
    EXPECT_EQ(outer.messages(), QStringList({QStringLiteral("outer")}));
}
