/*
 * Starts the whole program in this test process through StartedProgram, on a temporary data folder
 * from TempData, and checks what the start and the close leave behind. Each test reads the main
 * window Form1, the data module dmMain and the dialogs the program showed, and afterwards opens
 * the database files with its own Reader to see what was committed. The cases cover a fresh
 * folder, unreadable or damaged files, a missing file, a failing update step, a database held by
 * another process and a start that fails after the tree was opened. Each StartedProgram lives in
 * its own block so the program has ended before the files are read back.
 */
#include "StartedProgram.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/TreeClicks.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/RecordPages.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"
#include "support/TestData.h"
#include "texts/TEditTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::Reader;
using testsupport::TempData;

namespace {

// The first column of each row of sql, as strings, in the order the query returns them.
QStringList column(Reader& reader, const QString& sql)
{
    QStringList values;
    for (const auto& row : reader.rows(sql))
        values << row.at(0).toString();
    return values;
}

// The window's current and cut selection fields; after a fresh start each of them is empty.
QStringList selectionState()
{
    return {Form1->CurrentTreeID,  Form1->CurrentTreePID, Form1->CurrentNodeTypeID, Form1->CurrentNodePath,
            Form1->ParentNodePath, Form1->CutNodeTreeID,  Form1->CutNodeTypeID,     Form1->CutContactID,
            Form1->CutUrlID,       Form1->CutTextID,      Form1->CutBookID,         Form1->CutNoteID,
            Form1->CutPasswordID,  Form1->CutMovieID};
}

/// The numbers of the update steps every tree database has been through after a start.
QStringList treeStepNumbers()
{
    // Steps 1 to 15 as strings, matching the order by UPDATEID of the queries.
    QStringList numbers;
    for (int i = 1; i <= 15; ++i)
        numbers << QString::number(i);
    return numbers;
}

// The blobs database records steps 1 and 2.
const QStringList kBlobsStepNumbers{QStringLiteral("1"), QStringLiteral("2")};

bool anyWindowVisible()
{
    // Used where no window may exist at all after a failed start.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return true;
    }
    return false;
}

} // namespace

TEST(ProgramStart, AFreshDataFolderGetsTheShippedPairUpdatedAndTheWindowOnTheContactsPage)
{
    // The counter is read from the shipped files before the start so the raises can be checked
    // against it.
    const int shippedCounter = shippedTreeValue(QStringLiteral("select MAXTREEID from MAXTREEID")).toInt();
    // With false the folder starts without the pair; the start must create both files.
    TempData data(false);
    {
        StartedProgram program;
        ASSERT_TRUE(program.started());
        EXPECT_TRUE(program.dialogs.shown().empty());
        ASSERT_TRUE(QFile::exists(data.treePath()));
        ASSERT_TRUE(QFile::exists(data.blobsPath()));

        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(Form1->windowTitle(), QStringLiteral("TAMBRIX"));
        EXPECT_FALSE(EditTexts->isVisible());
        EXPECT_EQ(Form1->PageControl1->activePage(), Form1->DCPage1);
        EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsContacts);
        EXPECT_EQ(Form1->lCurrentCat->text(), QStringLiteral("Contacts:"));
        EXPECT_EQ(Form1->lChoosedQuality->text(), QStringLiteral("70"));
        QStringList fonts;
        for (int i = 0; i < Form1->cmbFont->count(); ++i)
            fonts << Form1->cmbFont->itemText(i);
        // The font box lists exactly the system's font families, in the same order.
        EXPECT_EQ(fonts, QFontDatabase::families());
        EXPECT_FALSE(fonts.isEmpty());
        for (const QString& field : selectionState())
            EXPECT_TRUE(field.isEmpty());
        ASSERT_TRUE(dmMain->ftbTree->active());
        EXPECT_EQ(dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(), QStringLiteral("1"));
        // The eight category roots, collapsed, the first one selected.
        widgets::DBTreeView* categories = Form1->categoryTree->JvDBTreeView1;
        QStringList roots;
        for (int i = 0; i < categories->topLevelItemCount(); ++i)
            roots << categories->topLevelItem(i)->text(0) + (categories->topLevelItem(i)->isExpanded() ? "+" : "");
        EXPECT_EQ(roots, (QStringList{"Contacts", "URLs", "Texts", "Books", "Notes", "Passwords", "Movies", "Files"}));
        EXPECT_EQ(categories->currentItem(), categories->topLevelItem(0));

        // What the start committed, seen through a connection of our own while the program runs.
        Reader tree(data.treePath());
        EXPECT_EQ(column(tree, QStringLiteral("select UPDATEID from READYDBUPDATES order by UPDATEID")),
                  treeStepNumbers());
        EXPECT_EQ(tree.value(QStringLiteral("select count(*) from TREEPEOPLE_PICS")), QStringLiteral("0"));
        Reader blobs(data.blobsPath());
        EXPECT_EQ(column(blobs, QStringLiteral("select UPDATEID from READYDBUPDATES order by UPDATEID")),
                  kBlobsStepNumbers);
    }
    {
        // The counter raised by the first start was committed as the program ended.
        Reader tree(data.treePath());
        // Each start raises MAXTREEID by one: one start gives shippedCounter + 1, two give + 2.
        EXPECT_EQ(tree.value(QStringLiteral("select MAXTREEID from MAXTREEID")).toInt(), shippedCounter + 1);
    }
    {
        // A second start finds the steps done and runs none again, so the step lists stay the
        // same.
        StartedProgram second;
        ASSERT_TRUE(second.started());
        EXPECT_TRUE(second.dialogs.shown().empty());
    }
    Reader tree(data.treePath());
    EXPECT_EQ(column(tree, QStringLiteral("select UPDATEID from READYDBUPDATES order by UPDATEID")),
              treeStepNumbers());
    EXPECT_EQ(tree.value(QStringLiteral("select MAXTREEID from MAXTREEID")).toInt(), shippedCounter + 2);
    Reader blobs(data.blobsPath());
    EXPECT_EQ(column(blobs, QStringLiteral("select UPDATEID from READYDBUPDATES order by UPDATEID")),
              kBlobsStepNumbers);
}

TEST(ProgramStart, ABlobsDatabaseThatCannotBeOpenedIsShownTheWindowComesUpEmptyAndCanBeClosed)
{
    TempData data;
    {
        QFile blobs(data.blobsPath());
        ASSERT_TRUE(blobs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Forty thousand bytes that are not a database replace the blobs file.
        blobs.write(QByteArray(40000, 'x'));
    }
    {
        StartedProgram program;
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.dialogs.errors().size(), 1);
        EXPECT_TRUE(program.dialogs.errors().first().contains(QStringLiteral("blobsdb.gdb")))
            << program.dialogs.errors().first().toStdString();
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_FALSE(dmMain->ftbTree->active());
        EXPECT_FALSE(dmMain->trTreeDB->inTransaction());
        EXPECT_EQ(Form1->categoryTree->JvDBTreeView1->topLevelItemCount(), 0);
        // The steps after the failing one were skipped, the banners of the first step moved.
        EXPECT_EQ(Form1->lChoosedQuality->text(), QStringLiteral("0"));
        // The first step's banners are left at their moved place even though later steps were
        // skipped.
        EXPECT_EQ(Form1->Panel17->pos(), QPoint(8, 8));

        // With no database to save into, closing still ends the program, and says nothing more.
        EXPECT_TRUE(Form1->close());
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_EQ(program.dialogs.errors().size(), 1);
    }
    Reader tree(data.treePath());
    // The failed start recorded no update step in the tree database.
    EXPECT_TRUE(tree.rows(QStringLiteral("select UPDATEID from READYDBUPDATES")).empty());
}

TEST(ProgramStart, AfterAStartThatFailedWithTheTreeOpenClosingSavesWhatWasTypedOrStaysOpenWithTheError)
{
    // The blobs database lacks a table that commit-and-reopen opens: the start fails after the tree was opened.
    TempData data;
    // The blobs database opens, but the start fails later, after the tree is already open.
    Reader(data.blobsPath()).exec(QStringLiteral("drop table TREEOBJECTFILES"));
    {
        StartedProgram program;
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.dialogs.errors().size(), 1);
        EXPECT_TRUE(program.dialogs.errors().first().contains(QStringLiteral("TREEOBJECTFILES")))
            << program.dialogs.errors().first().toStdString();
        ASSERT_TRUE(dmMain->ftbTree->active());

        // A note typed into the tree that works.
        treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("120"));
        QTest::mouseClick(Form1->aRxSpeedButton6, Qt::LeftButton);
        widgets::DBMemo* note = Form1->recordPages->reNoteNOTES;
        note->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(note, QStringLiteral("typed after the failed start"));

        // A description the column cannot take: the close is refused with the database's error, the note kept.
        dmMain->ftbNotes->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QString(81, QLatin1Char('x')));
        EXPECT_FALSE(Form1->close());
        EXPECT_TRUE(Form1->isVisible());
        ASSERT_EQ(program.dialogs.errors().size(), 2);
        EXPECT_TRUE(program.dialogs.errors().last().contains(QStringLiteral("truncation")))
            << program.dialogs.errors().last().toStdString();
        // The failed close keeps the note being inserted, so fixing the field and closing again
        // saves it.
        EXPECT_EQ(dmMain->ftbNotes->state(), db::DataSetState::Insert);

        // Put right, the note is saved as the window closes, with no further message.
        dmMain->ftbNotes->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QStringLiteral("fits"));
        EXPECT_TRUE(Form1->close());
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_EQ(program.dialogs.errors().size(), 2);
    }
    // list() joins every row of treenotes; exactly one row is expected.
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select list(treepid || ':' || notes || ':' || description) "
                                        "from treenotes"))
                  .toStdString(),
              "120:typed after the failed start:fits");
}

TEST(ProgramStart, AFolderWithOnlyOneOfTheTwoFilesGetsOneMessageAndNoWindow)
{
    TempData data;
    ASSERT_TRUE(QFile::remove(data.blobsPath()));
    StartedProgram program;
    EXPECT_FALSE(program.started());
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors().first().contains(QStringLiteral("holds treedb.gdb but not blobsdb.gdb")))
        << program.dialogs.errors().first().toStdString();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(dmMain, nullptr);
    EXPECT_FALSE(anyWindowVisible());
    EXPECT_FALSE(QFile::exists(data.blobsPath()));
}

TEST(ProgramStart, AFailingUpdateStepIsShownAndClosingAddsNoSecondMessage)
{
    TempData data;
    {
        Reader tree(data.treePath());
        tree.exec(QStringLiteral("drop table readydbupdates"));
        // The recreated table holds at most 100 characters of update text, so recording the steps
        // fails with a truncation after step 1, and the later steps that make TREEPEOPLE_PICS
        // never run.
        tree.exec(QStringLiteral("create table readydbupdates (updateid integer, updatesql varchar(100), "
                                 "updatenote varchar(200))"));
    }
    {
        StartedProgram program;
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.dialogs.errors().size(), 1);
        EXPECT_TRUE(program.dialogs.errors().first().contains(QStringLiteral("truncation")))
            << program.dialogs.errors().first().toStdString();
        EXPECT_TRUE(Form1->close());
        EXPECT_EQ(program.dialogs.errors().size(), 1) << program.dialogs.errors().last().toStdString();
    }
    Reader tree(data.treePath());
    EXPECT_EQ(column(tree, QStringLiteral("select UPDATEID from READYDBUPDATES")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TREEPEOPLE_PICS'")),
              QStringLiteral("0"));
}

TEST(ProgramStart, ASecondInstanceAndADamagedDatabaseAreExplainedBeforeTheEnginesText)
{
    struct Case
    {
        const char* name;
        const char* file;      // the database file concerned
        const char* sentence;  // what the user is told first
        const char* engine;    // the engine's own text, which follows
        // The window still comes up when only the blobs database is damaged, since it is opened
        // when the window is shown.
        bool started;          // whether the window comes up (the blobs database is opened when it is shown)
    };
    const Case cases[] = {
        {"tree database in use", "treedb.gdb", "TAMBRIX is already running on this data folder",
         "I/O error during \"lock\" operation", false},
        {"tree database cut short", "treedb.gdb", "is damaged or incomplete. Restore it from your copy",
         "File size is less than expected", false},
        {"blobs database cut short", "blobsdb.gdb", "is damaged or incomplete. Restore it from your copy",
         "File size is less than expected", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempData data;
        const QString path = data.folder() + QLatin1Char('/') + QLatin1String(c.file);
        QProcess holder; // another program that has the database open
        // The lock case holds the file open from another process; the others cut the file short
        // instead.
        if (QByteArray(c.engine).contains("lock")) {
            holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                     QStringLiteral("-password"), QStringLiteral("masterkey"), path});
            ASSERT_TRUE(holder.waitForStarted());
            holder.write("select 'attached' from rdb$database;\n");
            // The start must not begin until the other process has really attached the database.
            while (!holder.readAllStandardOutput().contains("attached"))
                ASSERT_TRUE(holder.waitForReadyRead(30000));
        } else {
            // Halving the file makes the engine report it as shorter than expected.
            ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
        }
        {
            StartedProgram program;
            EXPECT_EQ(program.started(), c.started);
            ASSERT_EQ(program.dialogs.errors().size(), 1);
            const QString error = program.dialogs.errors().first();
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            const qsizetype sentence = error.indexOf(QLatin1String(c.sentence));
            EXPECT_GE(sentence, 0) << error.toStdString();
            // The plain sentence must come before the engine's own text in the one error shown.
            EXPECT_GT(error.indexOf(QLatin1String(c.engine)), sentence) << error.toStdString();
            if (c.started)
                EXPECT_TRUE(Form1->close());
        }
        // Closing isql's input ends it; where no holder was started, waiting returns at once.
        holder.closeWriteChannel();
        holder.waitForFinished();
    }
}

TEST(ProgramStart, ATreeDatabaseThatCannotBeAttachedEndsTheProgramWithAnErrorAndNoWindow)
{
    TempData data(false);
    // Both files are replaced by bytes that are not a database, so the tree cannot be attached.
    for (const QString& path : {data.treePath(), data.blobsPath()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40000, 'x'));
    }
    StartedProgram program;
    EXPECT_FALSE(program.started());
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_FALSE(program.dialogs.errors().first().isEmpty());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(dmMain, nullptr);
    // The text editor window is not made either when the tree cannot be attached.
    EXPECT_EQ(EditTexts, nullptr);
    EXPECT_FALSE(anyWindowVisible());
}
