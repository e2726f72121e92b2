/*
 * Drives the whole application window. Each test creates the program objects, shows Form1 and
 * clicks the scan buttons, while a ScriptedDialogs answers or records every dialog. Results are
 * then read from the tree database file through a separate Reader. The single GuardedApplication,
 * made by the global environment, exists before any widget is built. TearDown destroys the program
 * objects only when SetUp got far enough to create them.
 */
#include "support/TestData.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "catalogue/window/ScanCommand.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBTreeView.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Reader;
using testsupport::TempData;

namespace {

/// The application object of the window tests, made once before the first test.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    // Made once, before the first test runs, and destroyed after the last. The argc and argv
    // passed in are members, so they stay valid for the application's lifetime.
    void SetUp() override { m_app = std::make_unique<ui::GuardedApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    // Sixteen bytes: the fifteen characters of the name plus its terminating zero.
    char m_name[16] = "ScanCommandTest";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<ui::GuardedApplication> m_app;
};

// Registered during static initialisation. Google Test takes ownership of the environment object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class ScanCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If creation fails, the ASSERT returns early and leaves started false, so TearDown does
        // not destroy objects that were never made.
        ASSERT_TRUE(CreateProgramObjects());
        started = true;
        Form1->show();
        // Lets the shown window finish its pending events before buttons are looked up and
        // clicked.
        QCoreApplication::processEvents();
        command = Form1->scanCommand;
        tree = Form1->categoryTree->JvDBTreeView1;
    }
    void TearDown() override
    {
        if (started)
            DestroyProgramObjects();
    }

    // A new Reader on each call, so every query sees only what has been committed to the file.
    QString value(const QString& sql) { return Reader(data.treePath()).value(sql); }
    QString selectedKey() const { return widgets::DBTreeView::nodeKey(tree->currentItem()).toString(); }

    TempData data;
    ui::ScriptedDialogs dialogs;
    // Installs the scripted dialogs for the test's lifetime. It is declared after dialogs, so it
    // is destroyed first.
    ui::ScopedDialogs scoped{&dialogs};
    bool started = false;
    ScanCommand* command = nullptr;
    widgets::DBTreeView* tree = nullptr;
};

TEST_F(ScanCommandTest, ScanPutsThePickedFolderUnderTheOpenedFilesRoot)
{
    QTemporaryDir location;
    QFile file(location.path() + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The tree id the scan's new volume node will take, read before the scan.
    QString v = dmMain->GetLastTreeID();
    dialogs.answerFolder(location.path());

    // This button starts the scan. The queued folder answer is what the picker returns.
    QTest::mouseClick(Form1->aRxSpeedButton3, Qt::LeftButton);

    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(' ').toStdString();
    // The location is stored with a trailing slash.
    EXPECT_EQ(value(QStringLiteral("select locationpath from volumes")), location.path() + QLatin1Char('/'));
    EXPECT_EQ(value(QStringLiteral("select filename from treefiles where treepid = ") + v), "song.mp3");
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("TAMBRIX"));
    // The Files root node, key 210, is selected once the scan ends.
    EXPECT_EQ(selectedKey(), "210");
    EXPECT_FALSE(tree->currentItem()->isExpanded());
    // The root is still closed at this point; it opens only once the posted key event is handled.
    QCoreApplication::processEvents(); // the posted Right key opens the Files root
    ASSERT_TRUE(tree->currentItem()->isExpanded());
    EXPECT_TRUE(tree->findNode(v.toInt())) << "the new volume node is shown under the Files root";
}

TEST_F(ScanCommandTest, CancelledPickerStillCommitsAndOpensTheFilesRoot)
{
    // A folder under the Files root waiting in the open transaction: committed, it is the node to open.
    dmMain->IBQuery1->setSql(
        QStringLiteral("insert into treedb values ('9000','210','pending', '211', '0', '2','1', '0' )"));
    dmMain->IBQuery1->execSql();

    command->aLbSpeedButton212->click(); // " Scan Location To Files Root Node" clicks "Scan"

    // No folder answer is queued, so the picker is the only dialog shown, and nothing is scanned.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Select a folder"));
    EXPECT_EQ(value(QStringLiteral("select nodename from treedb where treeid = 9000")), "pending");
    EXPECT_EQ(value(QStringLiteral("select count(*) from volumes")), "0");
    EXPECT_EQ(selectedKey(), "210");
    QCoreApplication::processEvents();
    ASSERT_TRUE(tree->currentItem()->isExpanded());
    EXPECT_TRUE(tree->findNode(9000));
}

TEST_F(ScanCommandTest, FolderGoneBeforeTheScanShowsTheErrorAndWritesNothing)
{
    QString before = selectedKey();
    // A path that does not exist, so the scan fails after the folder is picked.
    dialogs.answerFolder(data.folder() + QStringLiteral("/gone"));
    QTest::mouseClick(Form1->aRxSpeedButton3, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors().size(), 1);
    // The error names the path with the trailing slash the scan adds.
    EXPECT_TRUE(dialogs.errors()[0].contains(QStringLiteral("/gone/"))) << dialogs.errors()[0].toStdString();
    EXPECT_EQ(selectedKey(), before);
    // Commits and reopens first, so any row the failed scan had written would be visible to the
    // Reader.
    dmMain->SaveAndOpenTreeDatabase();
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where nodetypeid = 212")), "0");
}

TEST_F(ScanCommandTest, AfterAStartThatLeftTheBlobsDatabaseClosedScanSaysWhyAndScansNothing)
{
    // The objects are destroyed so that the blobs file can be replaced by 40000 bytes that are not
    // a database, and the next start fails to open it.
    DestroyProgramObjects();
    {
        QFile blobs(data.blobsPath());
        ASSERT_TRUE(blobs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        blobs.write(QByteArray(40000, 'x'));
    }
    ASSERT_TRUE(CreateProgramObjects());
    Form1->show();
    QCoreApplication::processEvents();
    // The one error left by the failed start, cleared so that only the scan's own dialogs are
    // counted next.
    ASSERT_EQ(dialogs.errors().size(), 1); // the failed start
    dialogs.clear();

    QTemporaryDir location;
    QFile file(location.path() + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs.answerFolder(location.path());
    QTest::mouseClick(Form1->aRxSpeedButton3, Qt::LeftButton);

    // Refused before a folder is asked for, with the file that is not open named.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(data.blobsPath() + QStringLiteral(" is not open"))) << dialogs.errors()[0].toStdString();
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("TAMBRIX"));
    // The window closes normally even after the refusal.
    EXPECT_TRUE(Form1->close());
    DestroyProgramObjects();
    // The objects are already destroyed, so TearDown must not destroy them again.
    started = false;
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where nodetypeid = 212")), "0");
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles")), "0");
}

} // namespace
