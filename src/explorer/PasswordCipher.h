#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace explorer {

/// PC1 with a 128-bit key, each cipher byte written as two letters 'a' to 'p' (high four bits first).
/// The letter text is the stored form of a password in TREEPASSWORDS.PASSWORDS.
///
/// The state is prepared afresh at the start of every run and wiped at the end of the public helpers
/// (encipher/decipher) and by the destructor, so no key material outlives a run.
class PasswordCipher
{
public:
    static constexpr int kKeySize = 16;
    static constexpr int kOutputSize = 33001;
    static constexpr int kMaxPlainLength = 16500;

    PasswordCipher();
    ~PasswordCipher();
    PasswordCipher(const PasswordCipher&) = delete;
    PasswordCipher& operator=(const PasswordCipher&) = delete;

    /// Enciphers `length` bytes of plain under key (bytes up to its first zero, at most 16 are used).
    /// Afterwards output() holds 2 x length letters followed by zero bytes. length is bounded by 16,500.
    void PC1Encrypt(const QByteArray& key, const QByteArray& plain, std::uint16_t length);
    /// Deciphers every complete pair among the first `length` letters; a last unpaired letter is ignored.
    /// Letters outside 'a' to 'p' are taken by the same arithmetic, modulo 256.
    void PC1Decrypt(const QByteArray& key, const QByteArray& letters, std::int32_t length);
    /// The key schedule, run before every byte; leaves MixWord.
    void PC1Assemble();
    /// One code step on the key word at WordIndex.
    void PC1Code();

    /// The result area up to its first zero byte.
    QByteArray output() const;
    /// Overwrites the whole state with zeros.
    void wipe();

    /// Letter text of plain under key (both taken as given, bytes). The cipher state is wiped afterwards.
    static QByteArray encipher(const QByteArray& key, const QByteArray& plain);
    /// Plain bytes of letters under key, up to the first zero byte. The cipher state is wiped afterwards.
    static QByteArray decipher(const QByteArray& key, const QByteArray& letters);

private:
    void startRun(const QByteArray& key);
    std::uint8_t mixByte() const;
    void feedback(std::uint8_t plainByte);

    std::array<std::uint8_t, kKeySize> CipherKey{};
    std::array<std::uint16_t, 8> KeyWords{};
    std::uint16_t RunningSum = 0;
    std::uint16_t CarryWord = 0;
    std::uint16_t WordIndex = 0;
    std::uint16_t MixWord = 0;
    std::uint16_t StepResult = 0;
    std::vector<std::uint8_t> CipherOutput;
};

/// Overwrites a secret's bytes before releasing them (the compiler may not drop the writes).
void wipeSecret(QByteArray& bytes);
void wipeSecret(QString& text);

// ---- the two buttons of the Passwords page, without their window

/// The texts of the cipher panel's three edits, as the buttons read and leave them.
struct PasswordPanelTexts
{
    QString newPassword;    ///< NewPassword: "New Password:"
    QString masterPassword; ///< MasterPassword: "Master Password:"
    QString myPassword;     ///< Edit3: "My Password:" (read-only)
};

extern const QString kEnterNewPassword;    ///< "Please enter New Password"
extern const QString kEnterMasterPassword; ///< "Please enter Master Password"

/// The most bytes of a password whose letters the PASSWORDS column (300 characters) holds whole.
constexpr int kMaxStoredPasswordBytes = 150;

/// "Crypt by master password" (aLbButton6Click): enciphers texts.newPassword under texts.masterPassword and
/// writes the letters into PASSWORDS of dmMain->ftbPasswords, put into edit (or insert) state and left
/// unposted; clears newPassword. Returns the message to show, if any; after a refusal nothing changes. The key
/// (16) and the password (150) are limited in UTF-8 bytes; a refusal within as many characters says how many
/// bytes the text takes and what a character takes.
std::optional<QString> CryptByMasterPassword(PasswordPanelTexts& texts);

/// "Decrypt by master password" (aLbButton5Click): deciphers PASSWORDS of the current record of
/// dmMain->ftbPasswords under texts.masterPassword into texts.myPassword and clears both other edits.
/// An empty field gives an empty message (the box without text) and keeps the master password.
std::optional<QString> DecryptByMasterPassword(PasswordPanelTexts& texts);

} // namespace explorer
