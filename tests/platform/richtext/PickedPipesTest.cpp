// A named pipe picked where the editor asks for a file: refused with its name, never waited on.
#include "ActionsFixture.h"

#include "support/PipeWatch.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <functional>

namespace {

class PickedPipesTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        editor.insertPlainText(QStringLiteral("kept"));
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(PickedPipesTest, OpenInsertFileAndInsertPictureRefuseAPipeWithItsName)
{
    const QString pipe = folder.filePath(QStringLiteral("picked.html"));
    testsupport::PipeWatch watch(pipe);
    // A page whose picture is the pipe: the page comes in, the picture is named as one that cannot be read.
    const QString page =
        testsupport::writeFile(folder, QStringLiteral("page.html"), QByteArray("<p>page</p><img src=\"picked.html\">"));
    struct Way
    {
        const char* name;
        std::function<void()> use;
    };
    const Way ways[] = {
        {"Open", [&] { actions.openFile(pipe); }},
        {"Insert File", [&] { actions.InsertFile(pipe); }},
        {"Insert Picture",
         [&] {
             messages.answerPicture(pipe);
             actions.rvActionInsertPicture1->trigger();
         }},
        {"a picture of a page inserted", [&] { actions.InsertFile(page); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        messages.clear();
        way.use();
        EXPECT_FALSE(watch.waitedOn());
        ASSERT_EQ(messages.messages().size(), 1) << messages.messages().join('\n').toStdString();
        const QString told = messages.messages().first();
        EXPECT_TRUE(told.contains(QStringLiteral("picked.html"))) << told.toStdString();
    }
    EXPECT_TRUE(editor.toPlainText().startsWith(QStringLiteral("kept"))) << editor.toPlainText().toStdString();
}
