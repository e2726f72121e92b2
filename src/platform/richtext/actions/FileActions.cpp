// The File menu's actions: new, open, save, export and the print commands.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/DocumentPrinting.h"
#include "platform/richtext/dialogs/EditorDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/FieldDataLink.h"
#include "platform/files/RegularFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>

#include <algorithm>
#include <stdexcept>

namespace richtext {

namespace {

// kExportFormats and kExportFilters run in parallel: the dialog's filter index i shows
// kExportFilters[i] and exports as kExportFormats[i]. Both need the same order and their five
// entries, which the clamp to 4 below relies on.
constexpr ExportFormat kExportFormats[] = {ExportFormat::Html, ExportFormat::OpenDocument, ExportFormat::Markdown,
                                           ExportFormat::PlainText, ExportFormat::Pdf};
const char* const kExportFilters[] = {"file.htmlFilter", "file.odtFilter", "file.markdownFilter", "file.textFilter",
                                      "file.pdfFilter"};

// With no printer names, the print commands offer a PDF file instead.
bool printerInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

// Creates the File menu's actions, gives them icons and connects each one through ui::guardedSlot.
void RVActionsResource::createFileActions()
{
    rvActionNew1 = add("rvActionNew1");
    rvActionOpen1 = add("rvActionOpen1");
    rvActionSave1 = add("rvActionSave1");
    rvActionSaveAs1 = add("rvActionSaveAs1");
    rvActionExport1 = add("rvActionExport1");
    rvActionPageSetup1 = add("rvActionPageSetup1");
    rvActionPrintPreview1 = add("rvActionPrintPreview1");
    rvActionPrint1 = add("rvActionPrint1");
    rvActionQuickPrint1 = add("rvActionQuickPrint1");
    setIcons({
        {rvActionNew1, "document-new"},
        {rvActionOpen1, "document-open"},
        {rvActionSave1, "document-save"},
        {rvActionSaveAs1, "document-save-as"},
        {rvActionPageSetup1, "document-page-setup"},
        {rvActionPrintPreview1, "document-print-preview"},
        {rvActionPrint1, "document-print"},
        {rvActionQuickPrint1, "document-print"},
    });
    // Export's icon gets a theme name and a drawing: a page outline with an arrow leaving it, in
    // the selection colour, inside save and restore.
    rvActionExport1->setIcon(themedIcon(QStringLiteral("document-export"), [](QPainter& p) {
        p.drawPolygon(QPolygonF({{2, 1.5}, {8, 1.5}, {11, 4.5}, {11, 14.5}, {2, 14.5}}));
        p.save();
        p.setPen(QPen(draw::kSelect, 1.6, Qt::SolidLine, Qt::RoundCap));
        draw::arrow(p, QPointF(6, 9), QPointF(15, 9));
        p.restore();
    }));

    connect(rvActionNew1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        m_editor->clearAsChange();
        // With no file name, the next Save goes to Save As.
        FileName.clear();
    }));
    connect(rvActionOpen1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const DialogContext context = texts();
        // The first filter covers every kind Open reads: the document format's extension, HTML,
        // Markdown and plain text. The others list one kind each.
        const QStringList filters = {
            context.text("file.readableFilter").arg(QStringLiteral("*.%1 *.htm *.html *.md *.markdown *.txt")
                                                        .arg(ControlPanel.DefaultExt)),
            ControlPanel.RVFFilter, context.text("file.htmlFilter"), context.text("file.markdownFilter"),
            context.text("file.textFilter")};
        const QString path = editorDialogs().openFile(context, context.text("file.openTitle"), filters);
        if (!path.isEmpty())
            openFile(path);
    }));
    // A document never saved, or opened from another kind of file, has no FileName and is asked a
    // name.
    connect(rvActionSave1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (FileName.isEmpty())
            rvActionSaveAs1->trigger();
        else
            saveFile(FileName);
    }));
    connect(rvActionSaveAs1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor)
            return;
        const DialogContext context = texts();
        int filter = 0;
        // Save As offers the document format only and suggests the current file name, else the
        // default name.
        QString path = editorDialogs().saveFile(context, context.text("file.saveTitle"), {ControlPanel.RVFFilter},
                                                FileName.isEmpty() ? ControlPanel.DefaultFileName : FileName, filter);
        if (path.isEmpty())
            return;
        // The name says what the file holds: a document, whatever other extension was typed.
        if (QFileInfo(path).suffix().compare(ControlPanel.DefaultExt, Qt::CaseInsensitive) != 0)
            path += QLatin1Char('.') + ControlPanel.DefaultExt;
        saveFile(path);
    }));
    connect(rvActionExport1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor)
            return;
        const DialogContext context = texts();
        QStringList filters;
        for (const char* key : kExportFilters)
            filters << context.text(key);
        int filter = 0;
        // The suggested name is the base name without its extension; exportTarget decides the
        // extension.
        const QString suggested = QFileInfo(FileName.isEmpty() ? ControlPanel.DefaultFileName : FileName).completeBaseName();
        const QString path =
            editorDialogs().saveFile(context, context.text("file.exportTitle"), filters, suggested, filter);
        if (path.isEmpty())
            return;
        // A typed extension naming an export format decides the format over the chosen filter.
        // Otherwise the filter's format applies and its extension is appended. The clamp keeps an
        // out-of-range filter index inside the table.
        const auto [file, format] = exportTarget(path, kExportFormats[std::clamp(filter, 0, 4)]);
        exportFile(file, format);
    }));
    connect(rvActionPageSetup1, &QAction::triggered, this,
            ui::guardedSlot([this] { editorDialogs().pageSetup(texts(), printer()); }));
    connect(rvActionPrintPreview1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (m_editor)
            editorDialogs().printPreview(texts(), printer(), [this](QPrinter* target) { printTo(*target); });
    }));
    connect(rvActionPrint1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor)
            return;
        // With no printer installed, Print offers a PDF file instead. Otherwise it prints only
        // when the print dialog is accepted.
        if (!printerInstalled())
            printToPdfFile();
        else if (editorDialogs().print(texts(), printer()))
            printTo(printer());
    }));
    connect(rvActionQuickPrint1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor)
            return;
        if (!printerInstalled()) {
            printToPdfFile();
            return;
        }
        // At once, on the default printer.
        QPrinter& target = printer();
        target.setPrinterName(QPrinterInfo::defaultPrinterName());
        // An empty output file name sends printing to the printer, not to a PDF file an earlier
        // print dialog may have set. This changes the shared printer for later prints too.
        target.setOutputFileName(QString());
        printTo(target);
    }));
}

// The message takes the path, in the platform's separators, as %1 and the reason as %2.
void RVActionsResource::fileError(const char* key, const QString& path, const QString& reason)
{
    ui::dialogs().showError(texts().text(key).arg(QDir::toNativeSeparators(path), reason));
}

bool RVActionsResource::openFile(const QString& path)
{
    if (!m_editor || m_editor->isReadOnly())
        return false;
    QFile file;
    QString reason;
    // openRegularFile fills reason when it refuses the path.
    if (!files::openRegularFile(file, path, &reason)) {
        fileError("file.cannotRead", path, reason);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The kind comes from the name's extension and the bytes. Unknown reports the document
    // format's title so the user sees what can be opened.
    const FileKind kind = fileKindOf(path, bytes, ControlPanel.DefaultExt);
    if (kind == FileKind::Unknown) {
        fileError("file.unknownKind", path, ControlPanel.RVFormatTitle);
        return false;
    }
    if (kind != FileKind::Document) {
        // As a paste over the whole document: one editing step, the record modified as by typing; pictures named
        // relative to the file come from its folder. Refused, nothing changes.
        const std::unique_ptr<QMimeData> data = importedData(kind, bytes);
        if (!m_editor->replaceDocument(data.get(), QFileInfo(path).absolutePath()))
            return false;
        // FileName is cleared so a later Save asks for a name instead of writing the document
        // format over the imported file.
        FileName.clear();
        return true;
    }
    RichDocument stored;
    try {
        // Reading comes before the record check, so a damaged file leaves both the record and the
        // editor untouched.
        stored = DocumentFormat::read(bytes); // a damaged document is refused before anything changes
    } catch (const DocumentError& error) {
        fileError("file.cannotRead", path, error.message());
        return false;
    }
    // The record takes the change first, as with typing; a record that cannot take it refuses the file.
    if (m_editor->dataSource() && !m_editor->link()->userChanged())
        return false;
    m_editor->loadDocument(stored);
    FileName = path;
    return true;
}

// writeFileBytes replaces an existing file only once the new one is complete. FileName changes
// only on success, so a failed Save As keeps the old name.
bool RVActionsResource::saveFile(const QString& path)
{
    if (!m_editor)
        return false;
    try {
        writeFileBytes(path, m_editor->saveDocument());
    } catch (const std::exception& error) {
        fileError("file.cannotWrite", path, QString::fromUtf8(error.what()));
        return false;
    }
    FileName = path;
    return true;
}

bool RVActionsResource::exportFile(const QString& path, ExportFormat format)
{
    if (!m_editor)
        return false;
    // PDF is printed through its own high-resolution printer. It uses the shared printer's page
    // layout without changing that printer's output. printTo reports its own failures.
    if (format == ExportFormat::Pdf) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        pdf.setPageLayout(printer().pageLayout());
        return printTo(pdf);
    }
    try {
        writeExport(*m_editor->document(), path, format);
    } catch (const std::exception& error) {
        fileError("file.cannotWrite", path, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

// Created on first use and kept in m_printer, so page setup, preview and printing share its
// settings.
QPrinter& RVActionsResource::printer()
{
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        // The default printer's paper; A4 where there is no printer.
        if (QPrinterInfo::defaultPrinter().isNull())
            m_printer->setPageSize(QPageSize(QPageSize::A4));
        // Margins from ControlPanel.PrintMargins, in millimetres, are set only at creation. Later
        // changes made in page setup stay.
        m_printer->setPageMargins(ControlPanel.PrintMargins, QPageLayout::Millimeter);
    }
    return *m_printer;
}

bool RVActionsResource::printTo(QPrinter& target)
{
    if (!m_editor)
        return false;
    // The job is named after the document's base name, or the default name when it has none.
    target.setDocName(QFileInfo(FileName.isEmpty() ? ControlPanel.DefaultFileName : FileName).completeBaseName());
    if (printDocument(*m_editor->document(), target, ControlPanel.ClipToMargins))
        return true;
    // The failure message names the output file when one is set, else the printer.
    const QString where = target.outputFileName().isEmpty() ? target.printerName() : target.outputFileName();
    ui::dialogs().showError(texts().text("print.failed").arg(QDir::toNativeSeparators(where)));
    return false;
}

bool RVActionsResource::printToPdfFile()
{
    const DialogContext context = texts();
    // Anything but Yes cancels, and nothing is written.
    if (ui::dialogs().askQuestion(context.text("print.title"), context.text("print.noPrinter"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return false;
    int filter = 0;
    const QString suggested =
        QFileInfo(FileName.isEmpty() ? ControlPanel.DefaultFileName : FileName).completeBaseName() +
        QStringLiteral(".pdf");
    const QString path = editorDialogs().saveFile(context, context.text("print.pdfTitle"),
                                                  {context.text("file.pdfFilter")}, suggested, filter);
    if (path.isEmpty())
        return false;
    // withExportExtension appends ".pdf" when the typed name has another extension or none:
    // "report" becomes "report.pdf".
    return exportFile(withExportExtension(path, ExportFormat::Pdf), ExportFormat::Pdf);
}

} // namespace richtext
