/*
 * Tests the handler guard, which catches an exception from a handler, shows its text through the
 * installed dialogs and lets the program go on. Each test installs ScriptedDialogs for its scope,
 * so errors are recorded rather than shown on screen. Failures are set off through several routes:
 * clicks, keys, model reads during a paint, menus, single-shot timers and button groups.
 * handlerSlot, guardedSlot and guarded wrap callables, while reportCaught is called from inside a
 * catch block. With Report::Now the error is recorded at once, and with Report::Later only once
 * events are processed.
 */
#include "platform/db/DbError.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractEventDispatcher>
#include <QAbstractListModel>
#include <QButtonGroup>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Holds member handlers that take the sender, the form handlerSlot binds. finished counts runs
// that completed, and lastSender records the latest caller of either handler.
class Handlers : public QObject
{
public:
    int finished = 0;
    QObject* lastSender = nullptr;

    void Failing(QObject* Sender)
    {
        lastSender = Sender;
        // Throws before finished is raised, so finished counts only runs of Working.
        throw db::DbError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_Ä\" on table \"TREEURLS\""));
    }
    void Working(QObject* Sender)
    {
        lastSender = Sender;
        ++finished;
    }
};

/// A control whose own key handling fails, as a data-aware control does on a value its field refuses.
class FailingKeys : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        ++keys;
        // The count is raised before the throw, so it still counts every key that reached the
        // override.
        throw std::runtime_error("'x' is not a valid integer value");
    }
};

/// A model whose every row fails to give its text, guarded as every override that Qt calls is.
class FailingRows : public QAbstractListModel
{
public:
    int asked = 0;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 20; }
    // The whole body is a function try block. Any exception becomes a deferred report and an empty
    // value, so data never lets an exception out to the view.
    QVariant data(const QModelIndex&, int role) const override
    try {
        if (role != Qt::DisplayRole)
            return {};
        // data is const, so the counter is reached through const_cast. Only display requests are
        // counted, since only they throw.
        ++const_cast<FailingRows*>(this)->asked;
        throw std::runtime_error("The row cannot be read.");
    } catch (...) {
        // Report::Later keeps the report out of the paint itself; the test finds no error until
        // events are processed.
        ui::reportCaught(ui::Report::Later);
        return {};
    }
};

} // namespace

TEST(HandlerGuard, AnErrorWhileQtPaintsIsShownOnceAfterThePaint)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    FailingRows rows;
    QListView view;
    view.setModel(&rows);
    view.resize(200, 400);

    // grab renders the view off screen and asks for the display text of every visible row, so more
    // than one row fails.
    view.grab();
    EXPECT_GT(rows.asked, 1);
    EXPECT_TRUE(dialogs.errors().isEmpty()); // no box inside the paint
    QCoreApplication::processEvents();
    // Many rows failed during one paint, yet the test expects exactly one message once events run.
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("The row cannot be read.")}));
    // Painted again, it is shown again.
    view.grab();
    QCoreApplication::processEvents();
    // A second paint yields a second message, so the single report holds for each paint, not for
    // the same text for ever.
    EXPECT_EQ(dialogs.errors().size(), 2);
}

TEST(HandlerGuard, AnErrorOfNoKnownTypeIsShownByATextOfItsOwn)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    try {
        // An int carries no text, yet a non-empty message is required, so reportCaught must supply
        // wording of its own for such errors.
        throw 42;
    } catch (...) {
        ui::reportCaught(ui::Report::Now);
    }
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_FALSE(dialogs.errors()[0].isEmpty());
}

TEST(HandlerGuard, ShowsTheErrorTextOfAFailingHandlerAndReturnsToTheLoop)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    Handlers handlers;
    QPushButton failing(QStringLiteral("Del"));
    QPushButton working(QStringLiteral("Next"));
    QObject::connect(&failing, &QPushButton::clicked, &handlers,
                     ui::handlerSlot(&handlers, &Handlers::Failing, &failing));
    QObject::connect(&working, &QPushButton::clicked, &handlers,
                     ui::handlerSlot(&handlers, &Handlers::Working, &working));

    QTest::mouseClick(&failing, Qt::LeftButton);
    QTest::mouseClick(&failing, Qt::LeftButton);
    QTest::mouseClick(&working, Qt::LeftButton);

    const QString text = QStringLiteral("violation of FOREIGN KEY constraint \"FK_Ä\" on table \"TREEURLS\"");
    // Each click on the failing button gives its own message, so the guard keeps no memory between
    // calls.
    EXPECT_EQ(dialogs.errors(), QStringList({text, text}));
    EXPECT_EQ(handlers.finished, 1);
    EXPECT_EQ(handlers.lastSender, &working);
    // The button is not left pressed after its handler threw, so the rest of the click was still
    // handled.
    EXPECT_FALSE(failing.isDown());
}

TEST(HandlerGuard, ReportsWhetherTheHandlerRanToItsEnd)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    bool after = false;
    // guarded returns true when the callable returns normally. It returns false after any caught
    // exception, including one that is not a standard exception.
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_FALSE(ui::guarded([&] {
        throw std::runtime_error("Dataset not in edit or insert mode");
        // Never runs, because the throw ends the callable and the guard does not resume it.
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("Dataset not in edit or insert mode")}));
    EXPECT_FALSE(ui::guarded([] { throw 42; }));
    EXPECT_EQ(dialogs.errors().size(), 2);
}

TEST(HandlerGuard, AnErrorEscapingAControlsEventIsShownAndTheControlLivesOn)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    FailingKeys control;
    control.show();

    // The second key reaches the override after the first one failed, proving the control still
    // receives events.
    QTest::keyClick(&control, Qt::Key_X);
    QTest::keyClick(&control, Qt::Key_Y);

    EXPECT_EQ(control.keys, 2);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().first(), QStringLiteral("'x' is not a valid integer value"));
}

TEST(HandlerGuard, AConnectedHandlerThatFailsIsShownOnceAndTheProgramGoesOn)
{
    // Connects a failing handler and a working one to what the user or the loop sets off, sets off both, and checks
    // that what Qt does after a handler has returned is done after the failing one as well.
    using Run = std::function<void(const std::function<void()>& fail, const std::function<void()>& next)>;
    // Each case receives fail, which throws a database error, and next, which only counts. The
    // loop below requires each to have run once and exactly one error to have been recorded.
    const std::vector<std::pair<const char*, Run>> cases = {
        {"a submenu's commands, chosen by a click and by keys",
         [](const auto& fail, const auto& next) {
             QWidget window;
             window.resize(300, 300);
             window.show();
             QMenu menu(&window);
             QMenu* edit = menu.addMenu(QStringLiteral("Edit"));
             QAction* failing = edit->addAction(QStringLiteral("Delete"));
             QAction* working = edit->addAction(QStringLiteral("Next"));
             working->setCheckable(true);
             // The wrapped lambda takes no parameter, so it is connected even though triggered
             // carries a bool; the working one receives that bool.
             QObject::connect(failing, &QAction::triggered, &menu, ui::guardedSlot([fail] { fail(); }));
             QObject::connect(working, &QAction::triggered, &menu, ui::guardedSlot([next](bool checked) {
                                  EXPECT_TRUE(checked); // the signal's argument reaches the handler
                                  next();
                              }));
             QList<QAction*> chosen; // the menu that opened the submenu is told after the command's handler
             QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* action) { chosen << action; });
             // Pops up the top menu inside the window, makes Edit the active entry and presses
             // Right to open the submenu, then waits until the submenu is on screen.
             auto openEdit = [&] {
                 menu.popup(window.mapToGlobal(QPoint(10, 10)));
                 menu.setActiveAction(edit->menuAction());
                 QTest::keyClick(&menu, Qt::Key_Right);
                 return QTest::qWaitForWindowExposed(edit);
             };
             ASSERT_TRUE(openEdit());
             QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(failing).center());
             // Both menus close after the failing command, just as they do after a command that
             // returns normally.
             EXPECT_FALSE(edit->isVisible());
             EXPECT_FALSE(menu.isVisible());
             ASSERT_TRUE(openEdit());
             // Down moves from Delete, the first entry, to Next, which Return then triggers.
             QTest::keyClick(edit, Qt::Key_Down); // from the first command, which the submenu opens on
             QTest::keyClick(edit, Qt::Key_Return);
             EXPECT_FALSE(menu.isVisible());
             // The parent menu's triggered signal fired for the failing command too, and before
             // the working one. So the failure did not stop what Qt does after a handler.
             EXPECT_EQ(chosen, QList<QAction*>({failing, working}));
         }},
        {"a timer's single shot",
         [](const auto& fail, const auto& next) {
             // A single shot after a delay has a timer of its own, deleted once its handler has returned.
             QObject* timers = QAbstractEventDispatcher::instance();
             // If the failing shot's timer were not deleted after its handler threw, the
             // dispatcher would end up with one more child than before.
             const qsizetype before = timers->children().size();
             QObject context;
             QTimer::singleShot(1, &context, ui::guardedSlot(fail));
             QTimer::singleShot(1, &context, ui::guardedSlot(next));
             // 20 ms is well past both 1 ms delays, so both shots have fired before the count is
             // compared.
             QTest::qWait(20);
             EXPECT_EQ(timers->children().size(), before);
         }},
        {"a grouped button's click",
         [](const auto& fail, const auto& next) {
             QWidget window;
             auto* failing = new QPushButton(QStringLiteral("Del"), &window);
             auto* working = new QPushButton(QStringLiteral("Next"), &window);
             working->move(0, 40);
             QButtonGroup group;
             group.addButton(failing);
             group.addButton(working);
             // The failing lambda takes and ignores the bool so it fits clicked; next is wrapped
             // as it stands.
             QObject::connect(failing, &QPushButton::clicked, failing, ui::guardedSlot([fail](bool) { fail(); }));
             QObject::connect(working, &QPushButton::clicked, working, ui::guardedSlot(next));
             QList<QAbstractButton*> clicked; // the group is told after the button's handler
             QObject::connect(&group, &QButtonGroup::buttonClicked, &group,
                              [&](QAbstractButton* button) { clicked << button; });
             window.show();
             QTest::mouseClick(failing, Qt::LeftButton);
             // The failing button is released after its handler threw, and the next click still
             // works.
             EXPECT_FALSE(failing->isDown());
             QTest::mouseClick(working, Qt::LeftButton);
             EXPECT_EQ(clicked, QList<QAbstractButton*>({failing, working}));
         }},
    };
    // The same text is thrown by fail and expected as the only recorded error.
    const QString text = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_Ä\" on table \"TREE\"");
    for (const auto& [what, run] : cases) {
        SCOPED_TRACE(what);
        ui::ScriptedDialogs dialogs;
        ui::ScopedDialogs installed(&dialogs);
        int failed = 0;
        int went = 0;
        run(
            [&] {
                ++failed;
                throw db::DbError(text);
            },
            [&] { ++went; });
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(went, 1);
        EXPECT_EQ(dialogs.errors(), QStringList({text}));
    }
}
