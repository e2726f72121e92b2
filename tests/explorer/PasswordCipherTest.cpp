/*
 * Checks the password cipher on its own and the two panel actions built on it,
 * explorer::CryptByMasterPassword and explorer::DecryptByMasterPassword. The first half calls
 * PasswordCipher directly through two thin wrappers and covers known answers, one-byte round
 * trips, chaining of bytes, key padding, lenient reading of letters and the size of the result
 * area. The second half starts a TdmMain over a temporary tree database that holds one password
 * record, locates a folder in ftbTree, and checks what each action returns, which
 * PasswordPanelTexts fields it changes, the state of ftbPasswords and what ends up committed. The
 * global dmMain is set in SetUp before the databases start and cleared in TearDown before the data
 * module is destroyed, because the actions take no data module argument.
 */
#include "support/TestData.h"

#include "datastore/TdmMain.h"
#include "explorer/PasswordCipher.h"

#include <gtest/gtest.h>

#include <memory>

using explorer::PasswordCipher;
using explorer::PasswordPanelTexts;
using testsupport::Reader;
using testsupport::TempData;

namespace {

QByteArray encipher(const QByteArray& key, const QByteArray& plain)
{
    return PasswordCipher::encipher(key, plain);
}
QByteArray decipher(const QByteArray& key, const QByteArray& letters)
{
    return PasswordCipher::decipher(key, letters);
}

// True when every byte lies in 'a'..'p', the sixteen letters used for enciphered output (each
// plain byte becomes two of them, as the arithmetic in ReadsLetterTextsAsStored shows); an empty
// array gives true.
bool onlyCipherLetters(const QByteArray& letters)
{
    for (char c : letters)
        if (c < 'a' || c > 'p')
            return false;
    return true;
}

// ---- the cipher alone

TEST(PasswordCipherTest, KnownAnswersEncipherAndDecipherBack)
{
    struct Case
    {
        QByteArray key, plain, letters;
    };
    // Each case is checked both ways. The third key is eight U+00E9 characters, which are exactly
    // 16 UTF-8 bytes and so fill the key area with no padding.
    const Case cases[] = {
        {"masterkey", "secret", "aoagolofccgg"},
        {"0123456789abcdef", "Hello, World", "ngbkejgoapdbgpodelelchcm"},
        // A key is its UTF-8 bytes: eight letters "é" are the sixteen bytes of the key area.
        {QString(8, QChar(0xE9)).toUtf8(), "secret", "jcbofhfllecc"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the key bytes; for the third case these are printed as raw
        // UTF-8.
        SCOPED_TRACE(c.key.constData());
        EXPECT_EQ(encipher(c.key, c.plain), c.letters);
        EXPECT_EQ(decipher(c.key, c.letters), c.plain);
    }
}

TEST(PasswordCipherTest, EveryOneBytePasswordGivesTwoLettersAndComesBack)
{
    // Starts at 1 rather than 0 because deciphering stops at a zero byte (see
    // ReadsLetterTextsAsStored), so a plain zero byte would not come back.
    for (int b = 1; b < 256; ++b) {
        const QByteArray plain(1, static_cast<char>(b));
        const QByteArray letters = encipher("master", plain);
        ASSERT_EQ(letters.size(), 2) << b;
        EXPECT_TRUE(onlyCipherLetters(letters)) << letters.constData();
        EXPECT_EQ(decipher("master", letters), plain) << b;
    }
}

TEST(PasswordCipherTest, FeedbackChainsBytesAndShortKeysArePaddedWithZeros)
{
    // Same password twice: same letters; a shared beginning gives a shared beginning, then they part.
    EXPECT_EQ(encipher("k", "password1"), encipher("k", "password1"));
    // The two passwords differ only in their ninth byte. At two letters per byte the first 16
    // letters must match and the rest must differ, which shows that earlier bytes are not affected
    // by later ones.
    const QByteArray a = encipher("k", "passwordA"), b = encipher("k", "passwordB");
    EXPECT_EQ(a.left(16), b.left(16));
    EXPECT_NE(a.mid(16), b.mid(16));
    // A later byte depends on the earlier ones: changing the first byte changes every pair after it.
    const QByteArray x = encipher("k", "aaaa"), y = encipher("k", "baaa");
    // Compares letter pairs 1 to 3 (offsets 2, 4, 6). Pair 0 is skipped because it differs simply
    // because its own byte differs.
    for (int i = 2; i < 8; i += 2)
        EXPECT_NE(x.mid(i, 2), y.mid(i, 2)) << i;

    // "abc" followed by 13 zero bytes makes the full 16 bytes, so a short key must encipher
    // exactly as if it had been padded with zeros.
    const QByteArray padded = QByteArray("abc") + QByteArray(13, '\0');
    EXPECT_EQ(encipher("abc", "secret"), encipher(padded, "secret"));
    // The empty key is the key of sixteen zero bytes.
    EXPECT_EQ(encipher("", "secret"), encipher(QByteArray(16, '\0'), "secret"));
    // Keys differing only in their last byte must give different letters, so the key is really
    // used.
    EXPECT_NE(encipher("abc", "secret"), encipher("abd", "secret"));
}

TEST(PasswordCipherTest, ReadsLetterTextsAsStored)
{
    const QByteArray letters = encipher("masterkey", "secret");
    // An odd letter count: the last, unpaired letter is ignored.
    EXPECT_EQ(decipher("masterkey", letters + "c"), "secret");
    // Letters outside 'a'..'p' take part in the same arithmetic modulo 256:
    // ('z'-'a')*16 + ('z'-'a') = 425 = 0xA9 -> "kj"; ('A'-'a')*16 + ('a'-'a') = -512 = 0 -> "aa".
    EXPECT_EQ(decipher("key", "zz" + letters), decipher("key", "kj" + letters));
    // 'A' - 'a' is -32, and -32 * 16 is -512, which is 0 modulo 256. So "Aa" reads as the byte 0,
    // the same as "aa".
    EXPECT_EQ(decipher("key", "Aa" + letters), decipher("key", "aa" + letters));
    // A wrong key gives other bytes, and a zero byte among them ends the result.
    EXPECT_NE(decipher("masterkez", letters), "secret");
    // The zero byte is enciphered like any other (five bytes give ten letters); only deciphering
    // stops at it.
    const QByteArray withZero = encipher("key", QByteArray("ab\0cd", 5));
    ASSERT_EQ(withZero.size(), 10);
    EXPECT_EQ(decipher("key", withZero), "ab");
}

TEST(PasswordCipherTest, TheWholeResultAreaIsUsable)
{
    // Fills kMaxPlainLength bytes with characters from '!' onward, cycling every 90. No byte is
    // zero, so the whole round trip can be compared.
    QByteArray plain(PasswordCipher::kMaxPlainLength, '\0');
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>('!' + i % 90);
    const QByteArray letters = encipher("0123456789abcdef", plain);
    ASSERT_EQ(letters.size(), 2 * PasswordCipher::kMaxPlainLength);
    EXPECT_TRUE(onlyCipherLetters(letters));
    EXPECT_EQ(decipher("0123456789abcdef", letters), plain);
    // More letters than the area can take are read only as far as the area leaves a zero after them.
    const QByteArray many = decipher("k", QByteArray(2 * PasswordCipher::kOutputSize + 10, 'b'));
    EXPECT_LE(many.size(), PasswordCipher::kOutputSize - 1);
}

// ---- the two buttons on the password records of a folder

class PasswordButtonsTest : public ::testing::Test
{
protected:
    static constexpr int kFolder = 9001;      // a folder of password records
    static constexpr int kEmptyFolder = 9002; // a folder without records

    // The rows are written through a second connection before TdmMain starts, so StartDatabases
    // opens them. Record 9101 holds "aoagolofccgg", the known letters of "secret" under
    // "masterkey".
    void SetUp() override
    {
        Reader r(data.treePath());
        r.exec(QStringLiteral("insert into treedb values (9001, 180, 'Sites', 181, null, 2, null, null)"));
        r.exec(QStringLiteral("insert into treedb values (9002, 180, 'Empty', 181, null, 2, null, null)"));
        r.exec(QStringLiteral("insert into treepasswords values (9101, 9001, 'www.example.org', 'me', null, "
                              "'aoagolofccgg', 'mail', null)"));
        dm = std::make_unique<TdmMain>(data.settings());
        dmMain = dm.get();
        // dmMain is set before StartDatabases because the explorer actions reach the data module
        // only through this global.
        dm->StartDatabases();
    }
    void TearDown() override
    {
        // The global is cleared before reset so it never points at a destroyed module.
        dmMain = nullptr;
        dm.reset();
    }

    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed locate.
    void selectFolder(int treeId) { ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), treeId)); }
    db::Table* passwords() const { return dm->ftbPasswords; }
    // Reads through a separate connection, so it sees only committed rows. This tells a record
    // still being edited apart from one that has been posted and committed.
    QString storedLetters(int folder)
    {
        return Reader(data.treePath())
            .value(QStringLiteral("select passwords from treepasswords where treepid = %1").arg(folder));
    }

    TempData data;
    std::unique_ptr<TdmMain> dm;
};

// Expected texts of the byte-limit refusals. The counts are UTF-8 bytes: nine 'é' take 18 bytes,
// sixteen U+263A take 48 (3 each), and 75 'é' plus one 'x' take 151.
const QString kNineAccentedLetters = QString::fromUtf8(
    "Key must be <= 16 bytes, and this one takes 18. A letter A to Z, a digit or a sign of an English keyboard "
    "takes 1 byte; a letter such as é, ß or я takes 2, most other characters 3 or 4.");
const QString kSixteenSmileys = QString::fromUtf8(
    "Key must be <= 16 bytes, and this one takes 48. A letter A to Z, a digit or a sign of an English keyboard "
    "takes 1 byte; a letter such as é, ß or я takes 2, most other characters 3 or 4.");
const QString kPasswordOf151Bytes = QString::fromUtf8(
    "New Password must be <= 150 bytes, and this one takes 151: a longer password cannot be stored whole. A "
    "letter A to Z, a digit or a sign of an English keyboard takes 1 byte; a letter such as é, ß or я takes 2, "
    "most other characters 3 or 4.");

TEST_F(PasswordButtonsTest, CryptRefusesAndKeepsBothEdits)
{
    struct Case
    {
        QString newPassword, master, message;
    };
    // Text over the limit in characters gets the short "characters" message. The byte message
    // appears only when the characters fit but the bytes do not: 17 ASCII characters give
    // "characters", while nine 'é' are 9 characters but 18 bytes and give the byte message.
    const Case cases[] = {
        {"", "masterkey", "Please enter New Password"},
        {"secret", "", "Please enter Master Password"},
        {"secret", "0123456789abcdefg", "Key must be <= 16 characters"},
        // The key area holds 16 bytes: nine letters of two bytes each are eighteen, and the message says so
        // in terms the user can count.
        {"secret", QString::fromUtf8("ééééééééé"), kNineAccentedLetters},
        {"secret", QString(16, QChar(0x263A)), kSixteenSmileys},
        // 151 bytes would not fit the column's 300 letters.
        {QString(151, QLatin1Char('x')), "masterkey",
         "New Password must be <= 150 characters: a longer password cannot be stored whole"},
        {QString(75, QChar(0xE9)) + QLatin1Char('x'), "masterkey", kPasswordOf151Bytes},
    };
    // Every refusal must leave all three texts, the Browse state and the stored field value
    // exactly as they were.
    selectFolder(kFolder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        PasswordPanelTexts texts{c.newPassword, c.master, QStringLiteral("shown")};
        EXPECT_EQ(explorer::CryptByMasterPassword(texts), c.message);
        EXPECT_EQ(texts.newPassword, c.newPassword);
        EXPECT_EQ(texts.masterPassword, c.master);
        EXPECT_EQ(texts.myPassword, QStringLiteral("shown"));
        EXPECT_EQ(passwords()->state(), db::DataSetState::Browse);
        EXPECT_EQ(passwords()->fieldByName(QStringLiteral("PASSWORDS"))->asString(), QStringLiteral("aoagolofccgg"));
    }
}

TEST_F(PasswordButtonsTest, CryptTakesTheLongestKeyAndPasswordTheRecordHolds)
{
    selectFolder(kFolder);
    // 150 one-byte characters is the most Crypt accepts; they become 300 letters, the column's
    // size according to the case comments above.
    const QString longest(150, QLatin1Char('p'));
    PasswordPanelTexts texts{longest, QStringLiteral("0123456789abcdef"), {}};
    EXPECT_EQ(explorer::CryptByMasterPassword(texts), std::nullopt);
    // Commits and reopens so that storedLetters, on its own connection, can see the new value.
    dm->SaveAndOpenTreeDatabase();
    const QString stored = storedLetters(kFolder);
    EXPECT_EQ(stored.size(), 300);
    // toLatin1 is enough here because the stored letters are all ASCII.
    EXPECT_EQ(PasswordCipher::decipher("0123456789abcdef", stored.toLatin1()), longest.toLatin1());
}

TEST_F(PasswordButtonsTest, CryptPutsTheLettersIntoTheRecordAndLeavesItUnposted)
{
    selectFolder(kFolder);
    PasswordPanelTexts texts{QStringLiteral("Hello, World"), QStringLiteral("0123456789abcdef"), {}};
    EXPECT_EQ(explorer::CryptByMasterPassword(texts), std::nullopt);
    // On success the new password is cleared and the master password is kept for a further action.
    EXPECT_EQ(texts.newPassword, QString());
    EXPECT_EQ(texts.masterPassword, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(passwords()->state(), db::DataSetState::Edit);
    EXPECT_EQ(passwords()->fieldByName(QStringLiteral("PASSWORDS"))->asString(),
              QStringLiteral("ngbkejgoapdbgpodelelchcm"));
    // Crypt only sets the field. The committed value stays the old one until the record is posted
    // and the transaction committed.
    EXPECT_EQ(storedLetters(kFolder), QStringLiteral("aoagolofccgg")); // not posted yet

    // A second Crypt while the record is still being edited writes over the same record.
    texts.newPassword = QStringLiteral("secret");
    // The second Crypt runs while the record is in Edit. After the commit, folder 9001 still has
    // exactly one row, holding "other" and the letters of "secret" under "masterkey", so the
    // second Crypt overwrote the first without adding a record.
    texts.masterPassword = QStringLiteral("masterkey");
    EXPECT_EQ(explorer::CryptByMasterPassword(texts), std::nullopt);
    passwords()->fieldByName(QStringLiteral("USERNAMES"))->setAsString(QStringLiteral("other"));
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(Reader(data.treePath())
                  .rows(QStringLiteral("select usernames, passwords from treepasswords "
                                       "where treepid = 9001")),
              (std::vector<std::vector<QVariant>>{{"other", "aoagolofccgg"}}));
}

TEST_F(PasswordButtonsTest, CryptInAnEmptyFolderStartsARecord)
{
    // The folder has no records, so Crypt must insert one (state Insert), and that row must belong
    // to kEmptyFolder once committed.
    selectFolder(kEmptyFolder);
    PasswordPanelTexts texts{QStringLiteral("secret"), QStringLiteral("masterkey"), {}};
    EXPECT_EQ(explorer::CryptByMasterPassword(texts), std::nullopt);
    EXPECT_EQ(passwords()->state(), db::DataSetState::Insert);
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(storedLetters(kEmptyFolder), QStringLiteral("aoagolofccgg"));
}

TEST_F(PasswordButtonsTest, DecryptShowsTheStoredPasswordAndClearsBothEdits)
{
    struct Case
    {
        QString master, shown;
    };
    // The second expected text comes from the cipher itself. This checks that the panel shows
    // exactly the deciphered bytes read as UTF-8, rather than any particular text.
    const Case cases[] = {
        {"masterkey", "secret"},
        // A wrong master password is not detected: it shows other characters, without a message.
        {"masterkez", QString::fromUtf8(PasswordCipher::decipher("masterkez", "aoagolofccgg"))},
    };
    selectFolder(kFolder);
    for (const Case& c : cases) {
        PasswordPanelTexts texts{QStringLiteral("typed"), c.master, {}};
        // Success returns nullopt and clears both typed fields, whichever key was used.
        EXPECT_EQ(explorer::DecryptByMasterPassword(texts), std::nullopt);
        EXPECT_EQ(texts.myPassword, c.shown);
        EXPECT_EQ(texts.newPassword, QString());
        EXPECT_EQ(texts.masterPassword, QString());
        EXPECT_EQ(passwords()->state(), db::DataSetState::Browse);
    }
    // Makes sure the wrong-key case really shows something other than the stored password.
    EXPECT_NE(cases[1].shown, QStringLiteral("secret"));
}

TEST_F(PasswordButtonsTest, DecryptReadsAnUnpostedPasswordInItsOwnLetters)
{
    selectFolder(kEmptyFolder);
    // 'ä' and 'ö' take two bytes and '€' takes three, so this round trip shows that both the
    // password and the key go through the cipher as UTF-8 bytes.
    const QString typed = QString::fromUtf8("pässwörd €");
    PasswordPanelTexts texts{typed, QString::fromUtf8("schlüssel"), {}};
    ASSERT_EQ(explorer::CryptByMasterPassword(texts), std::nullopt);
    // Crypt keeps the master password; it is set again so that Decrypt does not depend on that.
    texts.masterPassword = QString::fromUtf8("schlüssel");
    EXPECT_EQ(explorer::DecryptByMasterPassword(texts), std::nullopt);
    EXPECT_EQ(texts.myPassword, typed);
    // Decrypt reads the field of the unposted inserted record and leaves that record in Insert.
    EXPECT_EQ(passwords()->state(), db::DataSetState::Insert);
}

TEST_F(PasswordButtonsTest, DecryptRefusalsKeepTheMasterPassword)
{
    // A folder without records: the box without text.
    selectFolder(kEmptyFolder);
    PasswordPanelTexts texts{QStringLiteral("typed"), QStringLiteral("masterkey"), QStringLiteral("before")};
    // With no record, Decrypt returns an empty message rather than nullopt. It still clears
    // newPassword but keeps the master password and the shown text.
    EXPECT_EQ(explorer::DecryptByMasterPassword(texts), QString());
    EXPECT_EQ(texts.newPassword, QString());
    EXPECT_EQ(texts.masterPassword, QStringLiteral("masterkey"));
    EXPECT_EQ(texts.myPassword, QStringLiteral("before"));

    // A key longer than the key area: Crypt's messages.
    selectFolder(kFolder);
    // Decrypt checks the key with the same limits and messages as Crypt, and keeps the key after
    // refusing.
    for (const auto& [key, message] :
         {std::pair{QStringLiteral("0123456789abcdefg"), QStringLiteral("Key must be <= 16 characters")},
          std::pair{QString::fromUtf8("ééééééééé"), kNineAccentedLetters}}) {
        texts = {QStringLiteral("typed"), key, QStringLiteral("before")};
        EXPECT_EQ(explorer::DecryptByMasterPassword(texts), message);
        EXPECT_EQ(texts.newPassword, QString());
        EXPECT_EQ(texts.masterPassword, key);
        EXPECT_EQ(texts.myPassword, QStringLiteral("before"));
    }
}

} // namespace
