/*
 * Implements the letter cipher for stored passwords and the Passwords page's Crypt and Decrypt
 * actions. A run starts with startRun, which wipes the whole state and loads the key bytes. Each
 * byte then goes through PC1Assemble, which rebuilds the eight key words from the key with eight
 * PC1Code steps and folds their results into MixWord, and through feedback, which mixes the plain
 * byte back into the key. The two actions check the panel texts, convert them to UTF-8, run
 * encipher or decipher on a temporary cipher and wipe their copies of key and plaintext.
 */
#include "PasswordCipher.h"

#include "datastore/TdmMain.h"
#include "platform/db/TextLength.h"

#include <algorithm>
#include <cstring>

namespace explorer {

const QString kEnterNewPassword = QStringLiteral("Please enter New Password");
const QString kEnterMasterPassword = QStringLiteral("Please enter Master Password");

namespace {

/// What a character takes in UTF-8, told as a user can count it.
const char* const kBytesOfCharacters = " A letter A to Z, a digit or a sign of an English keyboard takes 1 byte; a "
                                       "letter such as \u00e9, \u00df or \u044f takes 2, most other characters 3 or 4.";

/// The refusal of a text whose UTF-8 bytes exceed `limit`, or nothing. Beyond `limit` characters it speaks of
/// characters; within them (some characters taking more than a byte) of bytes, how many the text takes and
/// what each character takes.
std::optional<QString> lengthRefusal(const QString& text, qsizetype bytes, int limit, const char* name,
                                     const char* reason)
{
    // The caller's UTF-8 byte count decides; the character count only chooses the wording. A
    // 12-character key with six two-byte letters takes 18 bytes and gives "Key must be <= 16
    // bytes, and this one takes 18." followed by the note on character sizes.
    if (bytes <= limit)
        return std::nullopt;
    if (db::characterCount(text) > limit)
        return QStringLiteral("%1 must be <= %2 characters%3")
            .arg(QLatin1String(name))
            .arg(limit)
            .arg(QLatin1String(reason));
    return QStringLiteral("%1 must be <= %2 bytes, and this one takes %3%4.")
               .arg(QLatin1String(name))
               .arg(limit)
               .arg(bytes)
               .arg(QLatin1String(reason)) +
           QString::fromUtf8(kBytesOfCharacters);
}

std::optional<QString> keyRefusal(const QString& master, qsizetype bytes)
{
    return lengthRefusal(master, bytes, PasswordCipher::kKeySize, "Key", "");
}

void wipeBytes(void* data, std::size_t size)
{
    if (size > 0)
        explicit_bzero(data, size);
}

} // namespace

void wipeSecret(QByteArray& bytes)
{
    // data() would copy a shared buffer: only bytes this object alone holds are overwritten in place.
    if (!bytes.isEmpty() && bytes.isDetached())
        wipeBytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void wipeSecret(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        wipeBytes(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

// Starts with 33,001 zero bytes: 16,500 bytes at two letters each fill at most 33,000, so a zero
// always follows the letters for output() to stop at.
PasswordCipher::PasswordCipher() : CipherOutput(kOutputSize, 0) {}

PasswordCipher::~PasswordCipher()
{
    wipe();
}

void PasswordCipher::wipe()
{
    wipeBytes(CipherKey.data(), sizeof(CipherKey));
    wipeBytes(KeyWords.data(), sizeof(KeyWords));
    wipeBytes(CipherOutput.data(), CipherOutput.size());
    // The running words are zeroed too, so each run starts as a fresh object would.
    RunningSum = CarryWord = WordIndex = MixWord = StepResult = 0;
}

void PasswordCipher::startRun(const QByteArray& key)
{
    // Wiping first leaves the key bytes past n at zero: a key "abc" fills three bytes, and the
    // other thirteen are zero.
    wipe();
    // The key's bytes up to its terminating zero, at most the 16 bytes of the key area.
    const int n = std::min<int>(static_cast<int>(qstrnlen(key.constData(), static_cast<uint>(key.size()))), kKeySize);
    std::memcpy(CipherKey.data(), key.constData(), static_cast<std::size_t>(n));
}

void PasswordCipher::PC1Code()
{
    // All arithmetic wraps at 16 bits. RunningSum and CarryWord carry into the next step, and the
    // word at WordIndex is replaced; PC1Assemble reads that replaced word to derive the next one.
    const std::uint16_t w = KeyWords[WordIndex];
    const std::uint16_t d = static_cast<std::uint16_t>(RunningSum + WordIndex);
    RunningSum = static_cast<std::uint16_t>(0x015A * w + 0x4E35 * d + CarryWord);
    KeyWords[WordIndex] = static_cast<std::uint16_t>(0x4E35 * w + 1);
    CarryWord = static_cast<std::uint16_t>(0x015A * w);
    StepResult = static_cast<std::uint16_t>(KeyWords[WordIndex] ^ RunningSum);
    ++WordIndex;
}

void PasswordCipher::PC1Assemble()
{
    KeyWords[0] = static_cast<std::uint16_t>(CipherKey[0] * 256 + CipherKey[1]);
    PC1Code();
    MixWord = StepResult;
    // Each later word is the previous, already replaced word XOR the next key pair, high byte
    // first.
    for (int k = 1; k <= 7; ++k) {
        KeyWords[k] = static_cast<std::uint16_t>(KeyWords[k - 1] ^ (CipherKey[2 * k] * 256 + CipherKey[2 * k + 1]));
        PC1Code();
        MixWord ^= StepResult;
    }
    // Only WordIndex returns to 0; RunningSum and CarryWord carry into the next byte's schedule.
    WordIndex = 0;
}

std::uint8_t PasswordCipher::mixByte() const
{
    // MixWord 0x12AB gives 0x12 XOR 0xAB = 0xB9.
    return static_cast<std::uint8_t>((MixWord >> 8) ^ (MixWord & 0xFF));
}

void PasswordCipher::feedback(std::uint8_t plainByte)
{
    // Both directions feed the plain byte, so decryption keeps the same key that encryption had,
    // and each byte depends on all bytes before it.
    for (std::uint8_t& b : CipherKey)
        b ^= plainByte;
}

void PasswordCipher::PC1Encrypt(const QByteArray& key, const QByteArray& plain, std::uint16_t length)
{
    startRun(key);
    const int count = std::min({static_cast<int>(length), static_cast<int>(plain.size()), kMaxPlainLength});
    for (int i = 0; i < count; ++i) {
        const auto p = static_cast<std::uint8_t>(plain[i]);
        PC1Assemble();
        const std::uint8_t m = mixByte();
        feedback(p);
        const auto c = static_cast<std::uint8_t>(p ^ m);
        // High four bits first: c = 0x3F gives 'd' then 'p'.
        CipherOutput[2 * i] = static_cast<std::uint8_t>('a' + (c >> 4));
        CipherOutput[2 * i + 1] = static_cast<std::uint8_t>('a' + (c & 15));
    }
}

void PasswordCipher::PC1Decrypt(const QByteArray& key, const QByteArray& letters, std::int32_t length)
{
    startRun(key);
    const int usable = std::max(0, std::min(static_cast<int>(length), static_cast<int>(letters.size())));
    // At most as many bytes as leave the result followed by a zero byte in the result area.
    const int pairs = std::min(usable / 2, kOutputSize - 1);
    for (int i = 0; i < pairs; ++i) {
        // Reverses the letter encoding: "dp" gives 3 * 16 + 15 = 63.
        const int first = static_cast<std::uint8_t>(letters[2 * i]) - 'a';
        const int second = static_cast<std::uint8_t>(letters[2 * i + 1]) - 'a';
        const auto c = static_cast<std::uint8_t>(first * 16 + second);
        PC1Assemble();
        const auto p = static_cast<std::uint8_t>(c ^ mixByte());
        feedback(p);
        // A plain byte of zero ends output() at that point.
        CipherOutput[i] = p;
    }
}

QByteArray PasswordCipher::output() const
{
    const auto end = std::find(CipherOutput.begin(), CipherOutput.end(), std::uint8_t{0});
    return QByteArray(reinterpret_cast<const char*>(CipherOutput.data()),
                      static_cast<qsizetype>(end - CipherOutput.begin()));
}

QByteArray PasswordCipher::encipher(const QByteArray& key, const QByteArray& plain)
{
    PasswordCipher cipher;
    // The cap of 16,500 fits the 16-bit length and keeps the letters inside the result area.
    const auto length = static_cast<std::uint16_t>(std::min<qsizetype>(plain.size(), kMaxPlainLength));
    cipher.PC1Encrypt(key, plain, length);
    return cipher.output();
}

QByteArray PasswordCipher::decipher(const QByteArray& key, const QByteArray& letters)
{
    PasswordCipher cipher;
    cipher.PC1Decrypt(key, letters, static_cast<std::int32_t>(std::min<qsizetype>(letters.size(), INT32_MAX)));
    return cipher.output();
}

std::optional<QString> CryptByMasterPassword(PasswordPanelTexts& texts)
{
    if (texts.newPassword.isEmpty())
        return kEnterNewPassword;
    if (texts.masterPassword.isEmpty())
        return kEnterMasterPassword;
    QByteArray key = texts.masterPassword.toUtf8();
    // The key is checked before the password is converted, so a refusal leaves only the key to
    // wipe.
    if (std::optional<QString> refusal = keyRefusal(texts.masterPassword, key.size())) {
        wipeSecret(key);
        return refusal;
    }
    QByteArray plain = texts.newPassword.toUtf8();
    // 150 bytes give 300 letters, the column's width.
    if (std::optional<QString> refusal = lengthRefusal(texts.newPassword, plain.size(), kMaxStoredPasswordBytes,
                                                       "New Password", ": a longer password cannot be stored whole")) {
        wipeSecret(key);
        wipeSecret(plain);
        return refusal;
    }
    const QByteArray letters = PasswordCipher::encipher(key, plain);
    wipeSecret(key);
    wipeSecret(plain);

    db::Table* passwords = dmMain->ftbPasswords;
    // edit() is called only outside both states, so a record being inserted stays in insert state.
    if (passwords->state() != db::DataSetState::Edit && passwords->state() != db::DataSetState::Insert)
        passwords->edit();
    // The letters are 'a' to 'p' only, so Latin-1 carries them unchanged.
    passwords->fieldByName(QStringLiteral("PASSWORDS"))->setAsString(QString::fromLatin1(letters));
    // The typed password is cleared only after the letters are written; the master password stays.
    wipeSecret(texts.newPassword);
    return std::nullopt;
}

std::optional<QString> DecryptByMasterPassword(PasswordPanelTexts& texts)
{
    // The stored letters replace whatever was typed into NewPassword, which serves as scratch space.
    texts.newPassword = dmMain->ftbPasswords->fieldByName(QStringLiteral("PASSWORDS"))->asString();
    if (texts.newPassword.isEmpty()) {
        texts.newPassword.clear();
        return QString();
    }
    // The letters are taken out and the edit emptied before any check, so even a refused key
    // leaves NewPassword empty.
    const QByteArray letters = texts.newPassword.toUtf8();
    texts.newPassword.clear();

    QByteArray key = texts.masterPassword.toUtf8();
    if (std::optional<QString> refusal = keyRefusal(texts.masterPassword, key.size())) {
        // The key area holds 16 bytes: a longer key is refused as Crypt refuses it, the master password kept.
        wipeSecret(key);
        return refusal;
    }
    QByteArray plain = PasswordCipher::decipher(key, letters);
    wipeSecret(key);
    wipeSecret(texts.masterPassword);
    texts.myPassword = QString::fromUtf8(plain);
    wipeSecret(plain);
    return std::nullopt;
}

} // namespace explorer
