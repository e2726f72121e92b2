#include "platform/db/DbError.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Handlers : public QObject
{
public:
    int finished = 0;
    QObject* lastSender = nullptr;

    void Failing(QObject* Sender)
    {
        lastSender = Sender;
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
        throw std::runtime_error("'x' is not a valid integer value");
    }
};

/// A model whose every row fails to give its text, guarded as every override that Qt calls is.
class FailingRows : public QAbstractListModel
{
public:
    int asked = 0;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 20; }
    QVariant data(const QModelIndex&, int role) const override
    try {
        if (role != Qt::DisplayRole)
            return {};
        ++const_cast<FailingRows*>(this)->asked;
        throw std::runtime_error("The row cannot be read.");
    } catch (...) {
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

    view.grab();
    EXPECT_GT(rows.asked, 1);
    EXPECT_TRUE(dialogs.errors().isEmpty()); // no box inside the paint
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("The row cannot be read.")}));
    // Painted again, it is shown again.
    view.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.errors().size(), 2);
}

TEST(HandlerGuard, AnErrorOfNoKnownTypeIsShownByATextOfItsOwn)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    try {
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
    EXPECT_EQ(dialogs.errors(), QStringList({text, text}));
    EXPECT_EQ(handlers.finished, 1);
    EXPECT_EQ(handlers.lastSender, &working);
    EXPECT_FALSE(failing.isDown());
}

TEST(HandlerGuard, ReportsWhetherTheHandlerRanToItsEnd)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    bool after = false;
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_FALSE(ui::guarded([&] {
        throw std::runtime_error("Dataset not in edit or insert mode");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("Dataset not in edit or insert mode")}));
}

TEST(HandlerGuard, AnErrorEscapingAControlsEventIsShownAndTheControlLivesOn)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    FailingKeys control;
    control.show();

    QTest::keyClick(&control, Qt::Key_X);
    QTest::keyClick(&control, Qt::Key_Y);

    EXPECT_EQ(control.keys, 2);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().first(), QStringLiteral("'x' is not a valid integer value"));
}
