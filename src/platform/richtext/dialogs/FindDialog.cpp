/*
 * Builds the non-modal find or replace window and forwards its button presses to the
 * SearchCommands that start() installs. The replacing flag decides at construction whether the
 * replacement box and the Replace and Replace All buttons exist. Otherwise those members stay
 * null, which replacing() and updateButtons rely on. options() reads the boxes on every press, so
 * an edit takes effect on the next press without another start().
 */
#include "platform/richtext/dialogs/FindDialog.h"

#include "platform/ui/HandlerGuard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace richtext {

FindDialog::FindDialog(const DialogContext& context, bool replacing, QWidget* parent) : QDialog(parent)
{
    // The two kinds get different object names, so they can be told apart.
    setObjectName(replacing ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(context.text(replacing ? "replace.title" : "find.title"));
    context.applyFont(this);

    auto* fields = new QFormLayout;
    m_find = new QLineEdit(this);
    fields->addRow(context.text("find.what"), m_find);
    if (replacing) {
        m_replace = new QLineEdit(this);
        fields->addRow(context.text("replace.with"), m_replace);
    }
    m_matchCase = new QCheckBox(context.text("find.matchCase"), this);
    m_wholeWords = new QCheckBox(context.text("find.wholeWords"), this);
    auto* direction = new QGroupBox(context.text("find.direction"), this);
    m_up = new QRadioButton(context.text("find.up"), direction);
    m_down = new QRadioButton(context.text("find.down"), direction);
    auto* directions = new QHBoxLayout(direction);
    directions->addWidget(m_up);
    directions->addWidget(m_down);
    auto* choices = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_matchCase);
    checks->addWidget(m_wholeWords);
    choices->addLayout(checks);
    choices->addWidget(direction);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_findNext = buttons->addButton(context.text("find.findNext"), QDialogButtonBox::ActionRole);
    // Being the default button, Find Next runs when Enter is pressed in the dialog.
    m_findNext->setDefault(true);
    if (replacing) {
        m_replaceOne = buttons->addButton(context.text("replace.replace"), QDialogButtonBox::ActionRole);
        m_replaceAll = buttons->addButton(context.text("replace.replaceAll"), QDialogButtonBox::ActionRole);
    }
    QPushButton* close = buttons->addButton(context.text("dialog.close"), QDialogButtonBox::RejectRole);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(choices);
    left->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(buttons);

    connect(m_find, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    // A command may be an empty std::function, so it is checked before the call. Its result is not
    // used here.
    connect(m_findNext, &QPushButton::clicked, this, ui::guardedSlot([this] {
                if (m_commands.findNext)
                    m_commands.findNext(options());
            }));
    if (replacing) {
        connect(m_replaceOne, &QPushButton::clicked, this, ui::guardedSlot([this] {
                    if (m_commands.replace)
                        m_commands.replace(options(), m_replace->text());
                }));
        connect(m_replaceAll, &QPushButton::clicked, this, ui::guardedSlot([this] {
                    if (m_commands.replaceAll)
                        m_commands.replaceAll(options(), m_replace->text());
                }));
    }
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::start(const FindOptions& initial, const QString& replacement, SearchCommands commands)
{
    // The new commands replace any earlier ones, so a reused dialog acts on the latest editor
    // state it was given.
    m_commands = std::move(commands);
    m_find->setText(initial.text);
    // Selecting all the text lets typing replace the previous search text at once.
    m_find->selectAll();
    m_matchCase->setChecked(initial.matchCase);
    m_wholeWords->setChecked(initial.wholeWords);
    (initial.down ? m_down : m_up)->setChecked(true);
    if (m_replace)
        m_replace->setText(replacement);
    // setText emits textChanged only when the text actually differs, so this call also covers
    // unchanged text.
    updateButtons();
    m_find->setFocus();
}

FindOptions FindDialog::options() const
{
    FindOptions o;
    o.text = m_find->text();
    o.matchCase = m_matchCase->isChecked();
    o.wholeWords = m_wholeWords->isChecked();
    o.down = m_down->isChecked();
    return o;
}

void FindDialog::updateButtons()
{
    // With an empty search text, every action button is disabled. The replace buttons are null in
    // the find dialog and are skipped.
    const bool any = !m_find->text().isEmpty();
    for (QPushButton* b : {m_findNext, m_replaceOne, m_replaceAll})
        if (b)
            b->setEnabled(any);
}

} // namespace richtext
