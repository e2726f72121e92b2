#pragma once

#include "platform/Installed.h"
#include "platform/richtext/model/DocumentModel.h"

#include <QColor>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace richtext {

/// A table as the insert-table and table-properties dialogs show it.
struct TableValues
{
    int rows = 2;    ///< inserting only
    int columns = 2; ///< inserting only
    TableInfo table = defaultTable();

    /// New tables: as wide as the text, a border of one pixel.
    static TableInfo defaultTable()
    {
        TableInfo t;
        t.Width = -100;
        return t;
    }
    bool operator==(const TableValues&) const = default;
};

/// The list of paragraphs as the bullets and numbering dialog shows it: none, or a list.
struct ListValues
{
    bool inList = false;
    ListInfo list;

    bool operator==(const ListValues&) const = default;
};

/// The document's background as its dialog shows it: a colour, and a picture kept, taken from a file or none,
/// with its placement.
struct BackgroundValues
{
    Color color = kNoColor;
    bool withPicture = false;
    QString pictureFile; ///< a new picture; empty with a picture: the one the document has
    std::uint8_t placement = bpCentered;

    bool operator==(const BackgroundValues&) const = default;
};

/// The item at the caret as its properties dialog shows it: a picture (shown size and alignment) or a horizontal
/// line (thickness and colour).
struct ItemValues
{
    bool isPicture = true;
    int width = 0;
    int height = 0;
    QSize naturalSize; ///< the picture's own size (asked only)
    std::uint8_t align = paBaseline;
    HLineInfo line;

    bool operator==(const ItemValues&) const = default;
};

/// How many cells one cell is split into.
struct SplitValues
{
    int rows = 1;
    int columns = 2;

    bool operator==(const SplitValues&) const = default;
};

/// What a fill colour is given to.
enum class FillTarget
{
    Text,
    Paragraphs,
    Cells,
    Table
};

struct FillColorValues
{
    std::vector<FillTarget> targets; ///< what may be chosen (asked only)
    FillTarget target = FillTarget::Text;
    QColor color; ///< invalid: no colour (transparent)

    bool operator==(const FillColorValues&) const = default;
};

/// A symbol and the font it is shown in.
struct SymbolValues
{
    QString fontFamily;
    char32_t code = 0x00A9;

    bool operator==(const SymbolValues&) const = default;
};

/// The text shown for a link and its target.
struct HyperlinkValues
{
    QString text;
    QString target;

    bool operator==(const HyperlinkValues&) const = default;
};

/// The dialogs of the rich-text commands. The real implementation shows Qt dialogs with the texts of the given
/// language; tests install a scripted one. Each returns the values the user accepted, nothing on Cancel.
class RichDialogs
{
public:
    virtual ~RichDialogs();

    virtual std::optional<TableValues> insertTable(const TableValues& initial, const QString& language) = 0;
    virtual std::optional<TableValues> tableProperties(const TableValues& initial, const QString& language) = 0;
    virtual std::optional<SplitValues> splitCells(const SplitValues& initial, const QString& language) = 0;
    virtual std::optional<FillColorValues> fillColor(const FillColorValues& initial, const QString& language) = 0;
    virtual std::optional<SymbolValues> symbol(const SymbolValues& initial, const QString& language) = 0;
    virtual std::optional<HyperlinkValues> hyperlink(const HyperlinkValues& initial, const QString& language) = 0;
    virtual std::optional<FontInfo> advancedFont(const FontInfo& initial, const QString& language) = 0;
    virtual std::optional<ParaInfo> paragraph(const ParaInfo& initial, const QString& language) = 0;
    virtual std::optional<ParaInfo> paraBorder(const ParaInfo& initial, const QString& language) = 0;
    virtual std::optional<ListValues> list(const ListValues& initial, const QString& language) = 0;
    virtual std::optional<BackgroundValues> background(const BackgroundValues& initial, const QString& language) = 0;
    virtual std::optional<ItemValues> itemProperties(const ItemValues& initial, const QString& language) = 0;
    /// A file to insert: its full name, or empty when cancelled.
    virtual QString openDocument(const QString& filter, const QString& language) = 0;
};

/// The rich-text dialogs in force: the installed ones, or the Qt dialogs when none is installed.
RichDialogs& richDialogs();
/// Installs the dialogs every later call of richDialogs() uses (nullptr: the Qt dialogs again); returns the
/// previous installation. The caller keeps ownership.
RichDialogs* installRichDialogs(RichDialogs* dialogs);

/// One scripted dialog: records the values it was opened with and answers with the next queued answer, or
/// cancels when none is queued.
template <typename T> struct DialogScript
{
    std::deque<std::optional<T>> answers;
    std::vector<T> asked;

    std::optional<T> next(const T& initial)
    {
        asked.push_back(initial);
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        T value = *answers.front();
        answers.pop_front();
        return value;
    }
};

/// Dialogs for tests: never block; each answers from its script.
class ScriptedRichDialogs : public RichDialogs
{
public:
    DialogScript<TableValues> insertTableScript;
    DialogScript<TableValues> tablePropertiesScript;
    DialogScript<SplitValues> splitCellsScript;
    DialogScript<FillColorValues> fillColorScript;
    DialogScript<SymbolValues> symbolScript;
    DialogScript<HyperlinkValues> hyperlinkScript;
    DialogScript<QString> openDocumentScript;
    DialogScript<FontInfo> advancedFontScript;
    DialogScript<ParaInfo> paragraphScript;
    DialogScript<ParaInfo> paraBorderScript;
    DialogScript<ListValues> listScript;
    DialogScript<BackgroundValues> backgroundScript;
    DialogScript<ItemValues> itemPropertiesScript;

    std::optional<TableValues> insertTable(const TableValues& initial, const QString&) override
    {
        return insertTableScript.next(initial);
    }
    std::optional<TableValues> tableProperties(const TableValues& initial, const QString&) override
    {
        return tablePropertiesScript.next(initial);
    }
    std::optional<SplitValues> splitCells(const SplitValues& initial, const QString&) override
    {
        return splitCellsScript.next(initial);
    }
    std::optional<FillColorValues> fillColor(const FillColorValues& initial, const QString&) override
    {
        return fillColorScript.next(initial);
    }
    std::optional<SymbolValues> symbol(const SymbolValues& initial, const QString&) override
    {
        return symbolScript.next(initial);
    }
    std::optional<HyperlinkValues> hyperlink(const HyperlinkValues& initial, const QString&) override
    {
        return hyperlinkScript.next(initial);
    }
    std::optional<FontInfo> advancedFont(const FontInfo& initial, const QString&) override
    {
        return advancedFontScript.next(initial);
    }
    std::optional<ParaInfo> paragraph(const ParaInfo& initial, const QString&) override
    {
        return paragraphScript.next(initial);
    }
    std::optional<ParaInfo> paraBorder(const ParaInfo& initial, const QString&) override
    {
        return paraBorderScript.next(initial);
    }
    std::optional<ListValues> list(const ListValues& initial, const QString&) override
    {
        return listScript.next(initial);
    }
    std::optional<BackgroundValues> background(const BackgroundValues& initial, const QString&) override
    {
        return backgroundScript.next(initial);
    }
    std::optional<ItemValues> itemProperties(const ItemValues& initial, const QString&) override
    {
        return itemPropertiesScript.next(initial);
    }
    QString openDocument(const QString& filter, const QString&) override
    {
        return openDocumentScript.next(filter).value_or(QString());
    }
};

/// Installs dialogs for the lifetime of a scope and restores the previous ones after it.
using ScopedRichDialogs = platform::ScopedInstall<RichDialogs>;

} // namespace richtext
