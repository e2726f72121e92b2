#pragma once

#include <QByteArray>
#include <QObject>

class QLineEdit;
class QPushButton;
class TForm1;

/// The cipher panel of the Passwords page: the password to encipher, the master password (typed each time,
/// never stored), the read-only "My Password:" that shows a deciphered password, and the two buttons that
/// turn a password into its stored letters in PASSWORDS of the current record and back.
class PasswordPanel : public QObject
{
    Q_OBJECT
public:
    /// Builds the panel onto the Passwords page, below the record details, and connects its buttons.
    explicit PasswordPanel(TForm1* form);

    /// "Decrypt by master password": shows the current record's password in Edit3 and clears the other two
    /// edits; an empty PASSWORDS shows a box without text and keeps the master password.
    void aLbButton5Click(QObject* Sender);
    /// "Crypt by master password": writes the letters of NewPassword under MasterPassword into PASSWORDS of
    /// the current record, left in edit or insert state, and clears NewPassword.
    void aLbButton6Click(QObject* Sender);
    /// Follows the current password record once the data module exists.
    void BindDataControls();
    /// The deciphered password goes from "My Password:", its characters overwritten: when another category
    /// page is shown, and whenever another password record (or none) becomes current.
    void ForgetDecipheredPassword();

    QLineEdit* NewPassword;    // "New Password:"
    QLineEdit* MasterPassword; // "Master Password:", grey background
    QLineEdit* Edit3;          // "My Password:", read-only
    QPushButton* aLbButton5;   // "Decrypt by master password"
    QPushButton* aLbButton6;   // "Crypt by master password"

private:
    void currentRecordMoved();

    /// The password record whose password "My Password:" shows (its row key; empty for a new record).
    QByteArray m_shownRecord;
};
