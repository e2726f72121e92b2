#include "TreeTables.h"

#include "platform/db/DataSet.h"
#include "platform/db/TextLength.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/FieldDataLink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

/// One kind of text control, made on the test window and bound to a field.
struct TextKind
{
    const char* name;
    std::function<widgets::BoundControl*(QWidget*)> make;
    std::function<QString(QWidget*)> text;
};

QWidget* widgetOf(widgets::BoundControl* control)
{
    return dynamic_cast<QWidget*>(control);
}

/// Types a text a character at a time, as a keyboard layout would send letters beyond Latin-1.
void typeText(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

const TextKind kTextKinds[] = {
    {"edit", [](QWidget* w) { return new widgets::DBEdit(w); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
    {"memo", [](QWidget* w) { return new widgets::DBMemo(w); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
    {"rich edit", [](QWidget* w) { return new widgets::DBRichEdit(w); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
};

class BoundTexts : public TreeTables
{
protected:
    /// A control of `kind` on the shown window, bound to `field` of `dataSet`, with the focus.
    QWidget* focusedControl(const TextKind& kind, db::Table& dataSet, const QString& field)
    {
        widgets::BoundControl* control = kind.make(&window);
        QWidget* box = widgetOf(control);
        box->setGeometry(10, 10, 300, 60);
        control->setDataSource(source(dataSet));
        control->setDataField(field);
        showWindow();
        box->show();
        box->setFocus();
        return box;
    }
};

} // namespace

TEST_F(BoundTexts, EachKindShowsTheRowAndTypingEditsItAndLeavingStoresIt)
{
    {
        testsupport::Reader writer(data.treePath());
        writer.exec(QStringLiteral(
            "insert into TREEBOOKS (TREEID, TREEPID, BNAME, AUTOR) values (501, 91, 'Ulysses', 'Joyce')"));
        writer.exec(QStringLiteral(
            "insert into TREEBOOKS (TREEID, TREEPID, BNAME, AUTOR) values (502, 91, 'Dubliners', 'Joyce')"));
    }
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        db::Table& books = table(QStringLiteral("TREEBOOKS"), QStringLiteral("TREEID"));
        widgets::BoundControl* control = kind.make(&window);
        QWidget* box = widgetOf(control);
        auto* other = new QLineEdit(&window);
        box->setGeometry(10, 10, 300, 60);
        other->setGeometry(10, 100, 100, 24);
        control->setDataSource(source(books));
        control->setDataField(QStringLiteral("BNAME"));
        box->show();
        other->show();
        showWindow();
        EXPECT_EQ(kind.text(box), QStringLiteral("Ulysses"));
        books.next();
        EXPECT_EQ(kind.text(box), QStringLiteral("Dubliners"));
        EXPECT_EQ(books.state(), db::DataSetState::Browse);

        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral(" Again"));
        EXPECT_EQ(books.state(), db::DataSetState::Edit);
        EXPECT_EQ(books.fieldByName(QStringLiteral("BNAME"))->asString(), QStringLiteral("Dubliners"));
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(books.fieldByName(QStringLiteral("BNAME"))->asString(), QStringLiteral("Dubliners Again"));

        books.post();
        EXPECT_EQ(stored(QStringLiteral("select BNAME from TREEBOOKS where TREEID = 502")),
                  QStringLiteral("Dubliners Again"));
        testsupport::Reader(data.treePath())
            .exec(QStringLiteral("update TREEBOOKS set BNAME = 'Dubliners' where TREEID = 502"));
        delete box;
        delete other;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BoundTexts, APendingChangeIsStoredWhenTheDataSetMovesOn)
{
    {
        testsupport::Reader writer(data.treePath());
        writer.exec(QStringLiteral("insert into TREENOTES (TREEID, TREEPID, NOTES) values (601, 121, 'one')"));
        writer.exec(QStringLiteral("insert into TREENOTES (TREEID, TREEPID, NOTES) values (602, 121, 'two')"));
    }
    db::Table& notes = table(QStringLiteral("TREENOTES"), QStringLiteral("TREEID"));
    auto* memo = new widgets::DBRichEdit(&window);
    memo->setDataSource(source(notes));
    memo->setDataField(QStringLiteral("NOTES"));
    showWindow();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("line"));

    notes.next();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("two"));
    EXPECT_EQ(stored(QStringLiteral("select NOTES from TREENOTES where TREEID = 601")), QStringLiteral("one\nline"));
}

TEST_F(BoundTexts, EachKindTakesNoMoreCharactersThanItsTextFieldHolds)
{
    // BNAME holds 100 characters as the database counts them: an emoji is one.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    QString mixed;
    for (int i = 0; i < 75; ++i)
        mixed += QString::fromUtf8("\xc3\xa9") + emoji;
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        db::Table& books = table(QStringLiteral("TREEBOOKS"));
        QWidget* box = focusedControl(kind, books, QStringLiteral("BNAME"));

        // Typed beyond the limit: the last keys are refused, also Return in a memo.
        QTest::keyClicks(box, QString(120, QLatin1Char('x')));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(kind.text(box), QString(100, QLatin1Char('x')));

        // Pasted over all of it: what fits, never half a character.
        QGuiApplication::clipboard()->setText(mixed);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(db::characterCount(kind.text(box)), 100);
        EXPECT_EQ(kind.text(box).toStdString(), db::leftCharacters(mixed, 100).toStdString());
        // A letter typed in the middle of the full text is refused.
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, 'y');
        EXPECT_TRUE(kind.text(box) == db::leftCharacters(mixed, 100));

        books.post();
        EXPECT_EQ(stored(QStringLiteral("select char_length(BNAME) from TREEBOOKS")), QStringLiteral("100"));
        EXPECT_TRUE(stored(QStringLiteral("select BNAME from TREEBOOKS")) == db::leftCharacters(mixed, 100));
        testsupport::Reader(data.treePath()).exec(QStringLiteral("delete from TREEBOOKS"));
        delete box;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BoundTexts, InAColumnWithoutCharacterSetEachKindTakesWhatFitsItsBytes)
{
    // Such a column counts bytes, and changed text goes into it as UTF-8: "é" takes two, an emoji four.
    testsupport::Reader(data.treePath())
        .exec(QStringLiteral("create table OLDNAMES (NAME varchar(10) character set none)"));
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const QString e = QString::fromUtf8("\xc3\xa9");
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        db::Table& names = table(QStringLiteral("OLDNAMES"));
        QWidget* box = focusedControl(kind, names, QStringLiteral("NAME"));

        // Typed: four "é" (8 bytes), then an emoji that would make 12 is refused, then two letters fit.
        typeText(box, e + e + e + e);
        typeText(box, emoji);
        typeText(box, QStringLiteral("abc"));
        EXPECT_TRUE(kind.text(box) == e + e + e + e + QStringLiteral("ab"));
        // Pasted over all of it: what fits, never half a character.
        QGuiApplication::clipboard()->setText(QStringLiteral("x") + emoji + emoji + emoji);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(kind.text(box) == QStringLiteral("x") + emoji + emoji);

        names.post();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(stored(QStringLiteral("select octet_length(NAME) from OLDNAMES")), QStringLiteral("9"));
        testsupport::Reader(data.treePath()).exec(QStringLiteral("delete from OLDNAMES"));
        delete box;
    }
}

TEST_F(BoundTexts, AnOlderTextLongerInUtf8ThanItsColumnIsShownWholeAndKeptUntilTheUserChangesIt)
{
    // "Crème brûl" in code page 1252 fills a column of 10 bytes; written as UTF-8 it would take 12.
    testsupport::Reader(data.treePath())
        .exec(QStringLiteral("create table OLDNAMES (NAME varchar(10) character set none)"));
    const QString whole = QString::fromUtf8("Cr\xc3\xa8me br\xc3\xbbl");
    // The stored length in bytes, and the text: 10 bytes are code page 1252, 12 would be UTF-8.
    const auto storedName = [this] {
        return stored(QStringLiteral("select octet_length(NAME) from OLDNAMES")) + QLatin1Char(' ') +
               stored(QStringLiteral("select NAME from OLDNAMES"));
    };
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        testsupport::Reader(data.treePath())
            .exec(QStringLiteral("insert into OLDNAMES values (x'4372E86D65206272FB6C')"));
        db::Table& names = table(QStringLiteral("OLDNAMES"));
        QWidget* box = focusedControl(kind, names, QStringLiteral("NAME"));
        EXPECT_EQ(kind.text(box), whole);

        // Nothing is added to it; left as it is, its bytes stay.
        QTest::keyClick(box, Qt::Key_End);
        typeText(box, QStringLiteral("x"));
        EXPECT_EQ(kind.text(box), whole);
        box->clearFocus();
        if (names.state() != db::DataSetState::Browse)
            names.post();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(storedName(), QStringLiteral("10 ") + whole);

        // Changed, it is written as UTF-8: shortened by a letter it takes 11 bytes, which it may not grow beyond
        // again; the post refuses it with the database's own message and the text stays.
        names.open();
        EXPECT_EQ(kind.text(box), whole);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        typeText(box, QStringLiteral("xy"));
        EXPECT_EQ(kind.text(box), whole.chopped(1));
        try {
            names.post();
            ADD_FAILURE() << "posted";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("truncation"), std::string::npos) << error.what();
        }
        EXPECT_NE(names.state(), db::DataSetState::Browse);
        EXPECT_EQ(kind.text(box), whole.chopped(1));
        // Shortened to what fits, it is stored.
        QTest::keyClick(box, Qt::Key_Backspace);
        typeText(box, QStringLiteral("u"));
        names.post();
        EXPECT_EQ(storedName(), QString::fromUtf8("10 Cr\xc3\xa8me bru"));
        testsupport::Reader(data.treePath()).exec(QStringLiteral("delete from OLDNAMES"));
        delete box;
    }
}

TEST_F(BoundTexts, LettersInANumberFieldAreRefusedAndTheRecordStaysInEditState)
{
    testsupport::Reader(data.treePath())
        .exec(QStringLiteral(
            "insert into TREEMOVIES (TREEID, TREEPID, TITLE, LENGTHMIN) values (701, 181, 'Heat', 170)"));
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    auto* length = new widgets::DBEdit(&window);
    auto* title = new widgets::DBEdit(&window);
    length->setGeometry(10, 10, 100, 24);
    title->setGeometry(10, 40, 100, 24);
    length->setDataSource(source(movies));
    length->setDataField(QStringLiteral("LENGTHMIN"));
    title->setDataSource(source(movies));
    title->setDataField(QStringLiteral("TITLE"));
    showWindow();

    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("long"));
    // Leaving the edit: the field refuses the text, the edit keeps it and the focus.
    QTest::keyClick(length, Qt::Key_Tab);
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("'long' is not a valid integer value")}));
    EXPECT_TRUE(length->hasFocus());
    EXPECT_EQ(length->text(), QStringLiteral("long"));
    EXPECT_EQ(movies.state(), db::DataSetState::Edit);

    // Posting meets the same refusal and writes nothing.
    EXPECT_THROW(movies.post(), std::exception);
    EXPECT_EQ(movies.state(), db::DataSetState::Edit);
    EXPECT_EQ(length->text(), QStringLiteral("long"));
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("171"));
    movies.post();
    EXPECT_EQ(stored(QStringLiteral("select LENGTHMIN from TREEMOVIES where TREEID = 701")), QStringLiteral("171"));
}

TEST_F(BoundTexts, WithNoOpenDataSetTypingIsRefused)
{
    db::Table& books = table(QStringLiteral("TREEBOOKS"), QString(), false);
    widgets::DBEdit edit(&window);
    edit.setDataSource(source(books));
    edit.setDataField(QStringLiteral("BNAME"));
    showWindow();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), QString());
    EXPECT_FALSE(edit.link()->modified());
}

TEST_F(BoundTexts, ACommandOfTheRichEditorOnARecordThatCannotChangeIsRefusedOnceAndTheEditorGoesOn)
{
    testsupport::Reader(data.treePath())
        .exec(QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6101, 60, 'Memo')"));
    db::Query& texts = readOnlyRows(QStringLiteral("select TREEID, TEXTS from TREETEXTS where TREEID = 6101"));
    richtext::RVStyle style;
    auto* editor = new richtext::DBRichViewEdit(&window);
    editor->setRVStyle(&style);
    editor->setGeometry(10, 10, 300, 100);
    editor->setDataSource(source(texts));
    editor->setDataField(QStringLiteral("TEXTS"));
    richtext::RVActionsResource actions;
    actions.setEditor(editor);
    showWindow();
    editor->setFocus();
    // The commands in a submenu, as the editor window's menus hold them: the menu that opened it is told of the
    // command chosen once its handler has returned.
    QMenu menu(&window);
    QMenu* insert = menu.addMenu(QStringLiteral("Insert"));
    insert->addAction(actions.rvActionInsertHLine1);
    insert->addAction(actions.rvActionSelectAll1);
    QList<QAction*> chosen;
    QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* command) { chosen << command; });
    auto openInsert = [&] {
        menu.popup(window.mapToGlobal(QPoint(20, 20)));
        menu.setActiveAction(insert->menuAction());
        QTest::keyClick(&menu, Qt::Key_Right);
        return QTest::qWaitForWindowExposed(insert);
    };

    ASSERT_TRUE(openInsert());
    QTest::mouseClick(insert, Qt::LeftButton, {}, insert->actionGeometry(actions.rvActionInsertHLine1).center());
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("Cannot modify a read-only dataset")}));
    EXPECT_EQ(texts.state(), db::DataSetState::Browse);
    EXPECT_EQ(editor->document()->blockCount(), 1); // the record as stored, no line
    EXPECT_FALSE(menu.isVisible());
    ASSERT_TRUE(openInsert());
    QTest::keyClick(insert, Qt::Key_Down);
    QTest::keyClick(insert, Qt::Key_Return);
    EXPECT_EQ(chosen, QList<QAction*>({actions.rvActionInsertHLine1, actions.rvActionSelectAll1}));
    EXPECT_EQ(dialogs.errors().size(), 1);
}
