/*
 * Drives the password panel through its widgets as a user would, on top of RecordPagesFixture. The
 * tests type into its three edits, press Decrypt (aLbButton5) and Crypt (aLbButton6), and then
 * inspect the dialogs shown, the ftbPasswords state, the grid, and the TREEPASSWORDS rows as a
 * second connection sees them. SetUp adds two Passwords folders and commits them with
 * SaveAndOpenTreeDatabase so that the running program reads them. Most tests first click a
 * folder's tree node, which makes that folder's records current on the Passwords page.
 */
#include "RecordPagesFixture.h"

#include "explorer/PasswordCipher.h"
#include "explorer/window/PasswordPanel.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

using testsupport::Reader;

namespace {

/// The records fixture and two more Passwords folders: 15002 without records, 15003 with one record (15301)
/// whose PASSWORDS is empty. Folder 15001 holds record 15101, "secret" under "masterkey".
class PasswordPanelTest : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        Reader tree(data.treePath());
        tree.exec(QStringLiteral("insert into treedb values (15002, 150, 'Empty', 151, 0, 2, '1', '0')"));
        tree.exec(QStringLiteral("insert into treedb values (15003, 150, 'Blank', 151, 0, 2, '1', '0')"));
        tree.exec(QStringLiteral("insert into TREEPASSWORDS (TREEID, TREEPID, URLS, PASSWORDS) values "
                                 "(15301, 15003, 'blank.example.org', null)"));
        // Commits and reopens so the rows inserted through the second connection become visible to
        // the program.
        Form1->SaveAndOpenTreeDatabase();
        panel = Form1->passwordPanel;
    }

    /// Types into the panel's edits as a user would, the texts they held replaced.
    void fill(const QString& newPassword, const QString& masterPassword)
    {
        // Both edits are emptied first so the typed text replaces what they held. An empty
        // argument leaves its edit empty without typing.
        panel->NewPassword->setText(QString());
        panel->MasterPassword->setText(QString());
        if (!newPassword.isEmpty())
            typeInto(panel->NewPassword, newPassword);
        if (!masterPassword.isEmpty())
            typeInto(panel->MasterPassword, masterPassword);
    }
    static void press(QPushButton* button)
    {
        // processEvents lets work queued by the click, such as dialogs or deferred slots, run
        // before the test checks anything.
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // In order: new password, master password, and Edit3, the read-only box that shows a
    // deciphered password.
    QStringList edits() const
    {
        return {panel->NewPassword->text(), panel->MasterPassword->text(), panel->Edit3->text()};
    }
    // Reads the PASSWORDS field of the current ftbPasswords record, whether or not it has been
    // posted.
    QString storedPassword() const { return field(dmMain->ftbPasswords, "PASSWORDS"); }

    PasswordPanel* panel = nullptr;
};

} // namespace

TEST_F(PasswordPanelTest, ThePanelLiesOnThePasswordsPageBesideTheRecordsControls)
{
    QWidget* page = Form1->tsPasswords;
    const QList<QWidget*> own = {panel->NewPassword, panel->MasterPassword, panel->Edit3, panel->aLbButton5,
                                 panel->aLbButton6};
    // Each panel control must be a direct child of the page, lie inside its rect, and overlap no
    // other visible direct child.
    for (QWidget* control : own) {
        EXPECT_EQ(control->parentWidget(), page) << control->objectName().toStdString();
        EXPECT_TRUE(page->rect().contains(control->geometry())) << control->objectName().toStdString();
        for (QWidget* other : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == control || other->isHidden())
                continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << control->objectName().toStdString() << " covers " << other->objectName().toStdString();
        }
    }
    EXPECT_EQ(panel->aLbButton5->text(), QStringLiteral("Decrypt by master password"));
    EXPECT_EQ(panel->aLbButton6->text(), QStringLiteral("Crypt by master password"));
    EXPECT_TRUE(panel->Edit3->isReadOnly());
    // The master password edit has a grey base, and all three edits show plain text rather than
    // masked text.
    EXPECT_EQ(panel->MasterPassword->palette().color(QPalette::Base), QColor(192, 192, 192));
    for (QLineEdit* edit : {panel->NewPassword, panel->MasterPassword, panel->Edit3})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
}

TEST_F(PasswordPanelTest, DecryptShowsTheStoredPasswordAndClearsBothOtherEdits)
{
    // Record 15101 of folder 15001 holds "aoagolofccgg", the letters of "secret" under
    // "masterkey".
    clickNode(QStringLiteral("150 15001"));
    ASSERT_EQ(storedPassword(), QStringLiteral("aoagolofccgg"));
    fill(QStringLiteral("typed here"), QStringLiteral("masterkey"));
    press(panel->aLbButton5);
    EXPECT_EQ(edits(), (QStringList{"", "", "secret"}));
    EXPECT_EQ(dmMain->ftbPasswords->state(), db::DataSetState::Browse);

    // Another master password: other bytes, no message.
    fill(QString(), QStringLiteral("masterkeY"));
    press(panel->aLbButton5);
    EXPECT_NE(panel->Edit3->text(), QStringLiteral("secret"));
    EXPECT_TRUE(panel->MasterPassword->text().isEmpty());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(PasswordPanelTest, TheDecipheredPasswordGoesWhenAnotherRecordBecomesCurrentOrThePageIsLeft)
{
    // A second record in the folder of 15101.
    Reader(data.treePath())
        .exec(QStringLiteral("insert into TREEPASSWORDS (TREEID, TREEPID, URLS, PASSWORDS) values (15102, 15001, "
                             "'second.example.org', 'aoagolofccgg')"));
    // The second record gives the grid another row to move to within the same folder.
    Form1->SaveAndOpenTreeDatabase();
    struct Change
    {
        const char* how;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"a click on another Passwords folder", [this] { clickNode(QStringLiteral("150 15003")); }},
        {"a click on another Passwords folder without records", [this] { clickNode(QStringLiteral("150 15002")); }},
        {"\"Next\"", [] { click(Form1->aRxSpeedButton10); }},
        {"a click on the grid's other row",
         [this] {
             // Clicks the center of row 1, column 0, which makes the second record current.
             widgets::DBGrid* grid = pages->RxDBGrid3;
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->model()->index(1, 0)).center());
         }},
        {"\"Ins\"", [] { click(Form1->aRxSpeedButton6); }},
        {"\"Save\"", [] { click(Form1->aRxSpeedButton22); }},
        {"a click on a folder of another category", [this] { clickNode(QStringLiteral("90 9001")); }},
        {"the keyboard on the category pages",
         [] {
             Form1->pcCategories->setFocus();
             QTest::keyClick(Form1->pcCategories, Qt::Key_PageDown, Qt::ControlModifier);
         }},
    };
    // Each round starts on 15001 with record 15101 (URLS 'mail.example.org') current and shows its
    // password before applying the change.
    for (const Change& c : changes) {
        clickNode(QStringLiteral("150 15001"));
        ASSERT_TRUE(dmMain->ftbPasswords->locate(QStringLiteral("URLS"), QStringLiteral("mail.example.org"))) << c.how;
        fill(QString(), QStringLiteral("masterkey"));
        press(panel->aLbButton5);
        ASSERT_EQ(panel->Edit3->text(), QStringLiteral("secret")) << c.how;
        // The same record, edited and saved into its row: the password stays beside it.
        typeInto(pages->DBMemo4, QStringLiteral("still mine"));
        dmMain->ftbPasswords->post();
        EXPECT_EQ(panel->Edit3->text(), QStringLiteral("secret")) << c.how;

        c.change();
        EXPECT_TRUE(panel->Edit3->text().isEmpty()) << c.how;
        // cancel discards anything the change left pending (for example the record started by
        // "Ins"), and the commit resets the data for the next round.
        dmMain->ftbPasswords->cancel();
        Form1->SaveAndOpenTreeDatabase();
    }
    // On failure, prints every error dialog that was shown.
    EXPECT_TRUE(program.dialogs.shown().empty()) << program.dialogs.errors().join('\n').toStdString();
}

TEST_F(PasswordPanelTest, CryptWritesTheLettersIntoTheRecordShownInTheGridAndLeavesItUnposted)
{
    clickNode(QStringLiteral("150 15001"));
    // Preset text that Crypt must leave untouched: only Decrypt writes Edit3.
    panel->Edit3->setText(QStringLiteral("left alone"));
    fill(QStringLiteral("Hello, World"), QStringLiteral("0123456789abcdef"));
    press(panel->aLbButton6);

    EXPECT_TRUE(program.dialogs.shown().empty());
    EXPECT_EQ(edits(), (QStringList{"", "0123456789abcdef", "left alone"}));
    EXPECT_EQ(dmMain->ftbPasswords->state(), db::DataSetState::Edit);
    const QString letters = QStringLiteral("ngbkejgoapdbgpodelelchcm");
    // The grid already shows the unposted letters in column 2 of row 0, while the committed row
    // still holds the old letters.
    EXPECT_EQ(pages->RxDBGrid3->cellText(0, 2), letters);
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select PASSWORDS from TREEPASSWORDS where TREEID = 15101")),
              QStringLiteral("aoagolofccgg"));

    // Stored with the next commit-and-reopen (which stamps the record anew); the panel reads it back.
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(
        Reader(data.treePath()).value(QStringLiteral("select PASSWORDS from TREEPASSWORDS where TREEPID = 15001")),
        letters);
    clickNode(QStringLiteral("150 15001"));
    fill(QString(), QStringLiteral("0123456789abcdef"));
    press(panel->aLbButton5);
    // The letters written by Crypt decipher back to the typed text through the panel itself.
    EXPECT_EQ(panel->Edit3->text(), QStringLiteral("Hello, World"));
}

TEST_F(PasswordPanelTest, CryptInAFolderWithoutRecordsStartsARecordHoldingTheLetters)
{
    clickNode(QStringLiteral("150 15002"));
    fill(QStringLiteral("secret"), QStringLiteral("masterkey"));
    press(panel->aLbButton6);
    EXPECT_EQ(dmMain->ftbPasswords->state(), db::DataSetState::Insert);
    // The inserted, still unposted record already holds the letters.
    EXPECT_EQ(storedPassword(), QStringLiteral("aoagolofccgg"));

    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(
        Reader(data.treePath()).value(QStringLiteral("select PASSWORDS from TREEPASSWORDS where TREEPID = 15002")),
        QStringLiteral("aoagolofccgg"));
}

TEST_F(PasswordPanelTest, CryptRefusalsShowTheirMessageAndKeepBothEditsAndTheRecord)
{
    // The limits are bytes of the typed text ("é" is two), and each refusal says so in terms a user can count.
    const QString sixteenBytes = QString(8, QChar(0xE9));
    const QString seventeenBytes = QStringLiteral("0123456789abcdefg");
    const QString countable = QString::fromUtf8(" A letter A to Z, a digit or a sign of an English keyboard takes 1 "
                                                "byte; a letter such as é, ß or я takes 2, most other characters 3 "
                                                "or 4.");
    struct Case
    {
        QString newPassword;
        QString masterPassword;
        QString message; // empty: accepted
    };
    // The last case sits exactly at both limits, 150 one-byte characters and a 16-byte key, and
    // must be accepted with 300 letters.
    const Case cases[] = {
        {"", "masterkey", "Please enter New Password"},
        {"secret", "", "Please enter Master Password"},
        {"secret", seventeenBytes, "Key must be <= 16 characters"},
        {"secret", sixteenBytes + QLatin1Char('x'), "Key must be <= 16 bytes, and this one takes 17." + countable},
        {"secret", QString(9, QChar(0xE9)), "Key must be <= 16 bytes, and this one takes 18." + countable},
        {QString(151, QLatin1Char('p')), "masterkey",
         "New Password must be <= 150 characters: a longer password cannot be stored whole"},
        {QString(75, QChar(0xE9)) + QLatin1Char('p'), "masterkey",
         "New Password must be <= 150 bytes, and this one takes 151: a longer password cannot be stored whole." +
             countable},
        {QString(150, QLatin1Char('p')), sixteenBytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.masterPassword.toStdString());
        // Each case clicks 15001 again so the stored record is current and in Browse.
        clickNode(QStringLiteral("150 15001"));
        program.dialogs.clear();
        // setText fills the edits directly, so each case does not need typed key events.
        panel->NewPassword->setText(c.newPassword);
        panel->MasterPassword->setText(c.masterPassword);
        press(panel->aLbButton6);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(program.dialogs.shown().empty());
            EXPECT_EQ(storedPassword().size(), 300);
            EXPECT_TRUE(panel->NewPassword->text().isEmpty());
            // cancel drops the unposted letters so the next case starts from the stored value.
            dmMain->ftbPasswords->cancel();
            continue;
        }
        EXPECT_EQ(program.dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(panel->NewPassword->text(), c.newPassword);
        EXPECT_EQ(panel->MasterPassword->text(), c.masterPassword);
        EXPECT_EQ(dmMain->ftbPasswords->state(), db::DataSetState::Browse);
        EXPECT_EQ(storedPassword(), QStringLiteral("aoagolofccgg"));
    }
}

TEST_F(PasswordPanelTest, DecryptOfAnEmptyFieldShowsTheEmptyBoxAndKeepsTheMasterPassword)
{
    // 15002 has no records and 15003 has one whose PASSWORDS is null. Both show a dialog with an
    // empty message.
    for (const char* folder : {"150 15002", "150 15003"}) {
        SCOPED_TRACE(folder);
        clickNode(QLatin1String(folder));
        program.dialogs.clear();
        fill(QStringLiteral("typed here"), QStringLiteral("masterkey"));
        press(panel->aLbButton5);
        EXPECT_EQ(program.dialogs.messages(), QStringList{QString()});
        // The new password is cleared, the master password is kept and the box stays empty.
        EXPECT_EQ(edits(), (QStringList{"", "masterkey", ""}));
    }

    // A key longer than the key area is refused as Crypt refuses it, the master password kept.
    clickNode(QStringLiteral("150 15001"));
    program.dialogs.clear();
    fill(QString(), QStringLiteral("0123456789abcdefg"));
    press(panel->aLbButton5);
    EXPECT_EQ(program.dialogs.messages(), QStringList{"Key must be <= 16 characters"});
    EXPECT_EQ(edits(), (QStringList{"", "0123456789abcdefg", ""}));
}
