#include "PasswordPanel.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/PasswordCipher.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/PageControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstring>
#include <optional>

namespace {

QLineEdit* passwordEdit(QWidget* page, const char* caption, const char* name, int top)
{
    auto* label = new QLabel(QLatin1String(caption), page);
    label->setObjectName(QLatin1String("l") + QLatin1String(name));
    label->setGeometry(10, top + 3, 96, 16);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(110, top, 200, 22);
    label->setBuddy(edit);
    return edit;
}

QPushButton* cipherButton(QWidget* page, const char* caption, const char* name, int top)
{
    auto* button = new QPushButton(QLatin1String(caption), page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(324, top, 232, 25);
    return button;
}

/// Puts a text into an edit. The characters it held are overwritten first (where the edit's buffer is its own
/// memory), so that a password cleared or replaced here does not stay behind in freed memory.
void replaceSecret(QLineEdit* edit, const QString& text)
{
    QString old = edit->text(); // shares the edit's buffer
    if (old == text)
        return;
    if (!old.isEmpty() && old.data_ptr().isMutable())
        explicit_bzero(const_cast<QChar*>(old.constData()), static_cast<std::size_t>(old.size()) * sizeof(QChar));
    old.clear();
    edit->setText(text);
}

/// One run of a cipher button: the three edits as it reads them, wiped when the run ends, however it ends.
struct PanelRun
{
    explicit PanelRun(const PasswordPanel& panel)
        : texts{panel.NewPassword->text(), panel.MasterPassword->text(), panel.Edit3->text()}
    {}
    ~PanelRun()
    {
        explorer::wipeSecret(texts.newPassword);
        explorer::wipeSecret(texts.masterPassword);
        explorer::wipeSecret(texts.myPassword);
    }
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;

    /// Leaves the edits as the button left their texts, then shows its message.
    void finish(PasswordPanel& panel, const std::optional<QString>& message)
    {
        replaceSecret(panel.NewPassword, texts.newPassword);
        replaceSecret(panel.MasterPassword, texts.masterPassword);
        replaceSecret(panel.Edit3, texts.myPassword);
        if (message)
            ui::dialogs().showMessage(*message);
    }

    explorer::PasswordPanelTexts texts;
};

} // namespace

PasswordPanel::PasswordPanel(TForm1* form) : QObject(form)
{
    setObjectName(QStringLiteral("PasswordPanel"));
    // Below the record details of the page: the edits on the left, the buttons on the right.
    QWidget* page = form->tsPasswords;
    NewPassword = passwordEdit(page, "New Password:", "NewPassword", 376);
    MasterPassword = passwordEdit(page, "Master Password:", "MasterPassword", 404);
    QPalette grey = MasterPassword->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    MasterPassword->setPalette(grey);
    MasterPassword->setAutoFillBackground(true);
    Edit3 = passwordEdit(page, "My Password:", "Edit3", 432);
    Edit3->setReadOnly(true);
    aLbButton6 = cipherButton(page, "Crypt by master password", "aLbButton6", 375);
    aLbButton5 = cipherButton(page, "Decrypt by master password", "aLbButton5", 431);

    connect(aLbButton5, &QPushButton::clicked, this,
            ui::handlerSlot(this, &PasswordPanel::aLbButton5Click, aLbButton5));
    connect(aLbButton6, &QPushButton::clicked, this,
            ui::handlerSlot(this, &PasswordPanel::aLbButton6Click, aLbButton6));
    // Any change of the category page, the program's own included; the edits go with the Passwords page when
    // the window is destroyed.
    connect(form->pcCategories, &QTabWidget::currentChanged, this,
            [this, pages = form->pcCategories, passwords = QPointer<QWidget>(form->tsPasswords)] {
                if (passwords && pages->activePage() != passwords)
                    ForgetDecipheredPassword();
            });
}

void PasswordPanel::BindDataControls()
{
    // Every move of the record: another row, another folder's rows, a new record, the dataset reopened.
    connect(dmMain->dsPasswords, &db::DataSource::dataChanged, this, &PasswordPanel::currentRecordMoved);
    connect(dmMain->dsPasswords, &db::DataSource::activeChanged, this, &PasswordPanel::currentRecordMoved);
}

void PasswordPanel::currentRecordMoved()
{
    // The same record shown again (posted, its edit cancelled, its folder read again) keeps its password.
    db::Table* passwords = dmMain->ftbPasswords;
    if (passwords->active() && passwords->state() != db::DataSetState::Insert && passwords->currentRowKey() == m_shownRecord)
        return;
    ForgetDecipheredPassword();
}

void PasswordPanel::ForgetDecipheredPassword()
{
    replaceSecret(Edit3, QString());
    m_shownRecord.clear();
}

void PasswordPanel::aLbButton5Click(QObject*)
{
    PanelRun run(*this);
    run.finish(*this, explorer::DecryptByMasterPassword(run.texts));
    m_shownRecord = dmMain->ftbPasswords->currentRowKey();
}

void PasswordPanel::aLbButton6Click(QObject*)
{
    PanelRun run(*this);
    run.finish(*this, explorer::CryptByMasterPassword(run.texts));
}
