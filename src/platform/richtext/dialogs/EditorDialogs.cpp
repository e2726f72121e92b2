/*
 * Implements the Qt-backed EditorDialogs and the DialogContext helpers. QtEditorDialogs opens
 * modal Qt file, page setup, print and preview dialogs parented to the active window. It uses a
 * small list picker for paste-special and language choices, and keeps one non-modal FindDialog
 * across calls. It remembers the folder of the last file chosen so that later file dialogs open
 * there. editorDialogs() returns the installed implementation through platform::Installed, or a
 * QtEditorDialogs when none is installed.
 */
#include "platform/richtext/dialogs/EditorDialogs.h"

#include "platform/richtext/dialogs/FindDialog.h"
#include "platform/richtext/languages/Languages.h"
#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace richtext {

QString DialogContext::text(const char* key) const
{
    return languages::text(language, QLatin1String(key));
}

void DialogContext::applyFont(QWidget* dialog) const
{
    // An empty fontName leaves the dialog's font untouched.
    if (fontName.isEmpty())
        return;
    // Starts from the application font for this widget, so only the family changes and size and
    // style stay.
    QFont font = QApplication::font(dialog);
    font.setFamilies({fontName});
    dialog->setFont(font);
}

EditorDialogs::~EditorDialogs() = default;

namespace {

QWidget* owner()
{
    // QApplication::activeWindow() is null when no window of the application is active, and the
    // dialogs are then shown without a parent.
    return QApplication::activeWindow();
}

/// A list to pick one entry from, with OK and Cancel: the index picked, nothing on Cancel.
std::optional<int> pickFromList(const DialogContext& context, const QString& title, const QString& label,
                                const QStringList& entries, int current)
{
    QDialog dialog(owner());
    dialog.setWindowTitle(title);
    context.applyFont(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(entries);
    // A negative index, such as indexOf's -1 for an unknown entry, selects the first row instead.
    list->setCurrentRow(current < 0 ? 0 : current);
    auto* caption = new QLabel(label, &dialog);
    caption->setBuddy(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(context.text("dialog.ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(context.text("dialog.cancel"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(caption);
    column->addWidget(list);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking or pressing Enter on an entry accepts at once.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    // currentRow is negative only when the list has no row selected, for example when `entries` is
    // empty, and that case also returns nothing.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

class QtEditorDialogs : public EditorDialogs
{
public:
    QString openFile(const DialogContext&, const QString& title, const QStringList& filters) override
    {
        // The filters are joined with ";;", the separator QFileDialog expects. remember() records
        // the folder of a non-empty result.
        return remember(QFileDialog::getOpenFileName(owner(), title, folder(), filters.join(QStringLiteral(";;"))));
    }

    QString saveFile(const DialogContext&, const QString& title, const QStringList& filters, const QString& suggested,
                     int& filter) override
    {
        // Preselects the filter at `filter`. An out-of-range index gives an empty string from
        // QStringList::value.
        QString chosen = filters.value(filter);
        // A bare suggested name is placed in the remembered folder, so "notes.rtf" starts as that
        // folder's notes.rtf.
        const QString start = QFileInfo(suggested).isAbsolute() ? suggested : QDir(folder()).filePath(suggested);
        const QString file = QFileDialog::getSaveFileName(owner(), title, start, filters.join(QStringLiteral(";;")),
                                                          &chosen);
        // If the chosen text is not among the filters, indexOf gives -1 and this stores 0.
        // `filter` is written even when the dialog was cancelled.
        filter = std::max<int>(0, static_cast<int>(filters.indexOf(chosen)));
        return remember(file);
    }

    void showSearch(const DialogContext& context, bool replacing, const FindOptions& initial,
                    const QString& replacement, SearchCommands commands) override
    {
        // One search dialog at a time; asking again brings it back with the new start.
        if (m_search && (m_search->replacing() != replacing || m_search->parentWidget() != owner()))
            m_search->close();
        if (!m_search) {
            m_search = new FindDialog(context, replacing, owner());
            // With deletion on close, the QPointer m_search turns null once the dialog object is
            // gone, and a later call then builds a new one.
            m_search->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Refills the boxes and replaces the commands the dialog runs, including on a reused
        // dialog.
        m_search->start(initial, replacement, std::move(commands));
        m_search->show();
        m_search->raise();
        m_search->activateWindow();
    }

    std::optional<int> choosePaste(const DialogContext& context, const QStringList& forms) override
    {
        return pickFromList(context, context.text("pasteSpecial.title"), context.text("pasteSpecial.as"), forms, 0);
    }

    std::optional<QString> chooseLanguage(const DialogContext& context, const QStringList& languages,
                                          const QString& current) override
    {
        const std::optional<int> row =
            pickFromList(context, context.text("language.title"), context.text("language.list"), languages,
                         static_cast<int>(languages.indexOf(current)));
        if (!row)
            return std::nullopt;
        return languages.value(*row);
    }

    bool pageSetup(const DialogContext& context, QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, owner());
        context.applyFont(&dialog);
        return dialog.exec() == QDialog::Accepted;
    }

    bool print(const DialogContext& context, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, owner());
        context.applyFont(&dialog);
        return dialog.exec() == QDialog::Accepted;
    }

    void printPreview(const DialogContext& context, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override
    {
        QPrintPreviewDialog dialog(&printer, owner());
        dialog.setWindowTitle(context.text("print.previewTitle"));
        context.applyFont(&dialog);
        // The preview calls `paint` each time it needs pages drawn.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, ui::guardedSlot(paint));
        // The preview's result is ignored, and the call blocks until the user closes it.
        dialog.exec();
    }

private:
    /// The folder the file dialogs start in: the last one used, the user's documents at first.
    QString folder() const
    {
        if (!m_folder.isEmpty())
            return m_folder;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Falls back to the home folder when the documents location does not exist.
        return QDir(documents).exists() ? documents : QDir::homePath();
    }

    QString remember(const QString& file)
    {
        if (!file.isEmpty())
            m_folder = QFileInfo(file).absolutePath();
        return file;
    }

    QPointer<FindDialog> m_search;
    QString m_folder;
};

} // namespace

EditorDialogs& editorDialogs()
{
    // Creates the Qt implementation only when nothing else is installed.
    return platform::Installed<EditorDialogs>::current<QtEditorDialogs>();
}

EditorDialogs* installEditorDialogs(EditorDialogs* dialogs)
{
    return platform::Installed<EditorDialogs>::install(dialogs);
}

} // namespace richtext
