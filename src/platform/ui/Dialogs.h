#pragma once

#include "platform/Installed.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <utility>

namespace ui {

/// The buttons a question offers.
enum class Buttons
{
    YesNo,
    YesNoCancel,
    OkCancel
};

/// The button the user pressed to close a question.
enum class Answer
{
    Yes,
    No,
    Ok,
    Cancel
};

/// Every modal dialog the program shows goes through this interface, so that tests can answer them
/// without a modal loop. The real implementation shows Qt dialogs; tests install a scripted one.
class Dialogs
{
public:
    virtual ~Dialogs();

    /// A plain message box with an OK button.
    virtual void showMessage(const QString& text) = 0;
    /// The error box of the default handler: the error's own text.
    virtual void showError(const QString& text) = 0;
    /// A question with the given buttons and the question icon; Cancel (or No) when the box is closed.
    virtual Answer askQuestion(const QString& title, const QString& text, Buttons buttons) = 0;
    /// The picture-open dialog with a preview of the current file (see OpenPictureDialog); the picked file's full
    /// name, or empty when cancelled.
    virtual QString openPicture(const QString& filter) = 0;
    /// The font dialog (sizes 1 to 72, effects shown, existing fonts only); nothing when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    /// The font dialog with the text colour among its effects: the font and the colour chosen, nothing when
    /// cancelled. Unless a dialog offers the colour, the font dialog's font with the colour given.
    virtual std::optional<std::pair<QFont, QColor>> chooseFontAndColor(const QFont& initial, const QColor& color);
    /// The colour dialog; nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    /// The folder picker; the picked folder's full path, or empty when cancelled.
    virtual QString chooseFolder(const QString& title) = 0;
};

/// The dialogs in force: the installed ones, or the Qt dialogs when none is installed.
Dialogs& dialogs();

/// Installs the dialogs every later call of dialogs() uses (nullptr: the Qt dialogs again); returns the
/// previous installation. The caller keeps ownership.
Dialogs* installDialogs(Dialogs* dialogs);

/// Installs dialogs for the lifetime of a scope and restores the previous ones after it.
using ScopedDialogs = platform::ScopedInstall<Dialogs>;

} // namespace ui
