#pragma once

#include "platform/richtext/model/DocumentModel.h"
#include "platform/richtext/model/RVStyle.h"

#include <QtGlobal>

#include <unordered_set>
#include <utility>
#include <vector>

class QTextCursor;
class QTextDocument;
class QTextFrame;

namespace richtext {

// What a document keeps. One set of numbers for the stored format's reader and writer and for everything that
// comes into an editor: a value outside its range is brought into it (the reader does so too), structure beyond
// a limit is refused when it comes in and never written.
namespace limits {

/// The smallest and the largest size of a text style, in points: those the size boxes take.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1638;
/// The most text styles, and the most paragraph styles, a document uses.
constexpr int kMaxStyles = 1 << 16;
/// The longest indent, spacing, tab stop or width, in pixels.
constexpr int kMaxLength = 100000;
/// The widest border or line, the most padding and the most letter spacing (either way), in pixels.
constexpr int kMaxLine = 1000;
/// The largest line spacing, in percent of a single line.
constexpr int kMaxLineSpacing = 1000;
/// The most tab stops of a paragraph style.
constexpr int kMaxTabs = 1000;
/// The most levels of tables within each other's cells.
constexpr int kMaxNesting = 4;
/// The most cells the tables of a document may have together, and the most columns of one table: Qt lays a table
/// out in a time that grows faster than its cells, and a table within a cell again for each pass over the cells
/// around it, so that its cells count four times per level.
constexpr qint64 kMaxTableCells = 1 << 14;
constexpr int kMaxTableColumns = 64;

/// A length or size from outside (Qt's formats hold them as floating-point numbers) as a whole number, brought first
/// into a range wider than any here (not a number: 0), so that it converts, and computes on, without overflow;
/// bringIntoRange then holds each value's own range.
int rounded(double value);

/// Brings every value of a text style into its range.
void bringIntoRange(FontInfo& style);
/// The same for a paragraph style: its tab stops in range, ascending, each once, at most kMaxTabs.
void bringIntoRange(ParaInfo& style);
void bringIntoRange(TableInfo& table);
void bringIntoRange(CellInfo& cell);
void bringIntoRange(HLineInfo& line);
void bringIntoRange(ListInfo& list);
/// A shown width or height of a picture, in range.
int pictureSideInRange(qint64 side);

/// The limit on tables that a document goes beyond.
enum class TableLimit
{
    None,
    Columns,
    Nesting,
    Cells,
};

/// How much of the limits on tables the tables of a document (or of a part of it) take.
struct TableLoad
{
    qint64 cells = 0; ///< counted as the limit counts them, at most kMaxTableCells + 1
    int nesting = 0;  ///< levels of tables within each other
    int columns = 0;  ///< of the widest table

    /// Adds a table of rows x columns lying `depth` tables deep (0: in no table).
    void add(qint64 rows, qint64 columns, int depth);
    /// Adds what another load takes.
    void add(const TableLoad& other);
    /// What the tables of a load counted at the top level take lying `depth` tables deep.
    TableLoad at(int depth) const;
    /// The first limit the load goes beyond.
    TableLimit exceeded() const;
};

/// Ranges of characters [from, to) of a document.
using Ranges = std::vector<std::pair<int, int>>;

/// What the tables within a frame take, the frame lying `depth` tables deep. Tables lying wholly within one of the
/// ranges `skip` are left out (a selection that an insert replaces: a cell selection's cells).
TableLoad tableLoad(const QTextFrame* frame, int depth = 0, const Ranges& skip = {});
/// How many tables deep a position of a document lies.
int tableDepth(const QTextDocument& document, int position);
/// The limit that inserting content at the cursor, over its selection (a cell selection: over its cells' contents),
/// would take the document's tables beyond, the content's tables taking `incoming` at the top level; None when it
/// brings no table.
TableLimit limitOfInsert(const QTextCursor& at, const TableLoad& incoming);
/// The limit that a new table of rows x columns at the cursor would take the document's tables beyond.
TableLimit limitOfNewTable(const QTextCursor& at, int rows, int columns);
/// The limit that changing a table of the cursor's document from its size to rows x columns would go beyond.
TableLimit limitOfResize(const QTextCursor& inTable, int rows, int columns);

/// Text and paragraph styles, by their numbers in a style table.
struct StyleUse
{
    std::unordered_set<int> texts;
    std::unordered_set<int> paras;

    /// Whether they are more than a document may use.
    bool beyond() const;
};

/// The styles the text of a document uses, the characters of `leftOut` left out, added to `use`: counted until they
/// go beyond the limit.
StyleUse styleUse(const QTextDocument& document, const Ranges& leftOut = {}, StyleUse use = {});
/// Whether the text of a document whose styles are those of `table` would use more than kMaxStyles text styles or
/// paragraph styles, the characters of `replaced` replaced by content that uses `incoming` (numbers of `table`).
bool beyondStyleLimit(const QTextDocument& document, const RVStyle& table, const Ranges& replaced,
                      const StyleUse& incoming);

} // namespace limits

} // namespace richtext
