#pragma once

#include "platform/Installed.h"
#include "platform/richtext/actions/EditCommands.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace richtext {

/// How the editor's dialogs speak: their language (for languages::text) and the family of their font.
struct DialogContext
{
    QString language = QStringLiteral("English (US)");
    QString fontName;

    /// The dialog text of `key` in the language.
    QString text(const char* key) const;
    /// Gives a dialog the font of the context.
    void applyFont(QWidget* dialog) const;
};

/// What the find and replace dialogs ask of the editor while they are open.
struct SearchCommands
{
    /// Selects the next match; false when there was none.
    std::function<bool(const FindOptions&)> findNext;
    /// Replaces the selected match and selects the next one.
    std::function<bool(const FindOptions&, const QString& replacement)> replace;
    /// Replaces every match; how many.
    std::function<int(const FindOptions&, const QString& replacement)> replaceAll;
};

/// The dialogs of the file, print, find, paste special and language commands. The real ones are Qt's
/// dialogs and the editor's own; tests install scripted ones (ScriptedEditorDialogs), so that no test ever
/// waits on a dialog, a printer or a file picker.
class EditorDialogs
{
public:
    virtual ~EditorDialogs();

    /// The file picked to open, among `filters` (file dialog filters, the first one chosen); empty when
    /// cancelled.
    virtual QString openFile(const DialogContext& context, const QString& title, const QStringList& filters) = 0;
    /// The file picked to save to, proposing `suggested`; `filter` is set to the index of the filter chosen.
    /// Empty when cancelled.
    virtual QString saveFile(const DialogContext& context, const QString& title, const QStringList& filters,
                             const QString& suggested, int& filter) = 0;
    /// Shows the find dialog, or the replace dialog when `replacing`, which runs `commands` until the user
    /// closes it. Returns at once: the window stays usable meanwhile.
    virtual void showSearch(const DialogContext& context, bool replacing, const FindOptions& initial,
                            const QString& replacement, SearchCommands commands) = 0;
    /// The form picked among `forms` (their names) to paste the clipboard as; nothing when cancelled.
    virtual std::optional<int> choosePaste(const DialogContext& context, const QStringList& forms) = 0;
    /// The language picked among `languages`, `current` preselected; nothing when cancelled.
    virtual std::optional<QString> chooseLanguage(const DialogContext& context, const QStringList& languages,
                                                  const QString& current) = 0;
    /// The page setup dialog on `printer`: true on OK.
    virtual bool pageSetup(const DialogContext& context, QPrinter& printer) = 0;
    /// The print dialog on `printer`: true on OK.
    virtual bool print(const DialogContext& context, QPrinter& printer) = 0;
    /// The print preview of what `paint` prints on `printer`, until the user closes it.
    virtual void printPreview(const DialogContext& context, QPrinter& printer,
                              const std::function<void(QPrinter*)>& paint) = 0;
};

/// The dialogs in force: the installed ones, or the real ones when none is installed.
EditorDialogs& editorDialogs();
/// Installs the dialogs later calls of editorDialogs() use (nullptr: the real ones again); returns the
/// previous installation. The caller keeps ownership.
EditorDialogs* installEditorDialogs(EditorDialogs* dialogs);

/// Installs editor dialogs for the lifetime of a scope and restores the previous ones after it.
using ScopedEditorDialogs = platform::ScopedInstall<EditorDialogs>;

} // namespace richtext
