/*
 * Supplies the Qt implementation of RichDialogs and the calls that pick which implementation is in
 * force. Each dialog method of QtRichDialogs passes its initial values and language to run(),
 * which opens the matching dialog class modally and returns its values() only when it is accepted.
 * openDocument uses the standard open-file dialog instead. richDialogs() and installRichDialogs()
 * both go through platform::Installed, with QtRichDialogs named as the fallback.
 */
#include "platform/richtext/dialogs/RichDialogs.h"

#include "platform/richtext/dialogs/AdvancedFontDialog.h"
#include "platform/richtext/dialogs/BackgroundDialog.h"
#include "platform/richtext/dialogs/FillColorDialog.h"
#include "platform/richtext/dialogs/ItemPropertiesDialog.h"
#include "platform/richtext/dialogs/HyperlinkDialog.h"
#include "platform/richtext/dialogs/ListDialog.h"
#include "platform/richtext/dialogs/ParagraphDialog.h"
#include "platform/richtext/dialogs/SplitCellsDialog.h"
#include "platform/richtext/dialogs/SymbolDialog.h"
#include "platform/richtext/dialogs/TableDialog.h"
#include "platform/richtext/languages/Languages.h"

#include <QApplication>
#include <QFileDialog>

namespace richtext {

namespace {

/// Runs a dialog modally over the active window; its values on OK.
template <typename Dialog, typename... Args>
auto run(Args&&... args) -> std::optional<decltype(Dialog(args...).values())>
{
    // The active window is appended as the last constructor argument, so every dialog class must
    // take its parent last; with no active window the parent is null.
    Dialog dialog(std::forward<Args>(args)..., QApplication::activeWindow());
    // A rejected or closed dialog gives nullopt. The dialog lives on the stack, so values() is
    // read before it is destroyed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

/// The Qt dialogs.
class QtRichDialogs : public RichDialogs
{
public:
    std::optional<TableValues> insertTable(const TableValues& initial, const QString& language) override
    {
        // The same TableDialog serves both table commands; true here and false in tableProperties
        // is their only difference.
        return run<TableDialog>(initial, true, language);
    }
    std::optional<TableValues> tableProperties(const TableValues& initial, const QString& language) override
    {
        return run<TableDialog>(initial, false, language);
    }
    std::optional<SplitValues> splitCells(const SplitValues& initial, const QString& language) override
    {
        return run<SplitCellsDialog>(initial, language);
    }
    std::optional<FillColorValues> fillColor(const FillColorValues& initial, const QString& language) override
    {
        return run<FillColorDialog>(initial, language);
    }
    std::optional<SymbolValues> symbol(const SymbolValues& initial, const QString& language) override
    {
        return run<SymbolDialog>(initial, language);
    }
    std::optional<HyperlinkValues> hyperlink(const HyperlinkValues& initial, const QString& language) override
    {
        return run<HyperlinkDialog>(initial, language);
    }
    std::optional<FontInfo> advancedFont(const FontInfo& initial, const QString& language) override
    {
        return run<AdvancedFontDialog>(initial, language);
    }
    std::optional<ParaInfo> paragraph(const ParaInfo& initial, const QString& language) override
    {
        // paragraph and paraBorder share ParagraphDialog: false opens the alignment, indents and
        // spacing form, and true opens the borders form.
        return run<ParagraphDialog>(initial, false, language);
    }
    std::optional<ParaInfo> paraBorder(const ParaInfo& initial, const QString& language) override
    {
        return run<ParagraphDialog>(initial, true, language);
    }
    std::optional<ListValues> list(const ListValues& initial, const QString& language) override
    {
        return run<ListDialog>(initial, language);
    }
    std::optional<BackgroundValues> background(const BackgroundValues& initial, const QString& language) override
    {
        return run<BackgroundDialog>(initial, language);
    }
    std::optional<ItemValues> itemProperties(const ItemValues& initial, const QString& language) override
    {
        return run<ItemPropertiesDialog>(initial, language);
    }
    QString openDocument(const QString& filter, const QString& language) override
    {
        // Starts in an empty directory with the caller's filter string; on cancel the result is an
        // empty name.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                            languages::text(language, QStringLiteral("insertfile.title")), QString(),
                                            filter);
    }
};

} // namespace

RichDialogs::~RichDialogs() = default;

RichDialogs& richDialogs()
{
    // The type argument names the implementation used when nothing is installed.
    return platform::Installed<RichDialogs>::current<QtRichDialogs>();
}

RichDialogs* installRichDialogs(RichDialogs* dialogs)
{
    return platform::Installed<RichDialogs>::install(dialogs);
}

} // namespace richtext
