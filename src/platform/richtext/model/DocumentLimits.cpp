/*
 * Keeps a rich-text document's values and table structure within the fixed limits of
 * DocumentLimits.h. Each bringIntoRange overload clamps the fields of one style record in place.
 * Table structure is measured as a TableLoad by walking the frame tree from the root, with a
 * table's cells counted four times per level it lies deep and the count stopping at one past the
 * limit. The limitOf functions build the load the document would have after an insert, a new table
 * or a resize, leaving out the tables the change replaces, and then ask exceeded(). Style use is
 * counted by walking blocks and fragments until the count passes kMaxStyles.
 */
#include "platform/richtext/model/DocumentLimits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace richtext::limits {

namespace {

void clamp(int& value, int low, int high)
{
    // std::clamp needs low <= high; every caller here passes its bounds in that order.
    value = std::clamp(value, low, high);
}

/// The first and the last character of a table's frame (its start and end marks included).
std::pair<int, int> extent(const QTextFrame* frame)
{
    // firstPosition and lastPosition lie inside the frame, and one mark character sits on each
    // side, so the pair spans the whole table as a selection over it would.
    return {frame->firstPosition() - 1, frame->lastPosition() + 1};
}

/// Whether [first, last) lies wholly within one of the ranges.
bool within(const Ranges& ranges, int first, int last)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const std::pair<int, int>& r) {
        // An empty or inverted range contains nothing, so a selection that is only a caret leaves
        // out no table and no style.
        return r.first < r.second && first >= r.first && last <= r.second;
    });
}

} // namespace

int rounded(double value)
{
    // 2^24 = 16777216 lies far above every limit here and well inside int, so qRound cannot
    // overflow: 1e30 becomes 16777216, which bringIntoRange narrows further. NaN is tested first
    // because std::clamp would pass a NaN through unchanged.
    constexpr double kWide = 1 << 24;
    return std::isnan(value) ? 0 : qRound(std::clamp(value, -kWide, kWide));
}

void bringIntoRange(FontInfo& style)
{
    clamp(style.Size, kMinFontSize, kMaxFontSize);
    // Letter spacing may be negative, so its range is symmetric.
    clamp(style.CharSpacing, -kMaxLine, kMaxLine);
}

void bringIntoRange(ParaInfo& style)
{
    clamp(style.LeftIndent, 0, kMaxLength);
    clamp(style.RightIndent, -kMaxLength, kMaxLength);
    clamp(style.FirstIndent, -kMaxLength, kMaxLength);
    clamp(style.SpaceBefore, 0, kMaxLength);
    clamp(style.SpaceAfter, 0, kMaxLength);
    clamp(style.LineSpacing, 1, kMaxLineSpacing);
    clamp(style.Border.Width, 0, kMaxLine);
    clamp(style.Border.Padding, 0, kMaxLine);
    // Stops are clamped before sorting and deduplication, so stops that clamp to the same value
    // merge: {200000, 150000, 5} becomes {100000, 100000, 5}, then {5, 100000}. The resize then
    // keeps the smallest kMaxTabs stops.
    for (int& tab : style.Tabs)
        clamp(tab, 1, kMaxLength);
    std::sort(style.Tabs.begin(), style.Tabs.end());
    style.Tabs.erase(std::unique(style.Tabs.begin(), style.Tabs.end()), style.Tabs.end());
    if (style.Tabs.size() > std::size_t(kMaxTabs))
        style.Tabs.resize(kMaxTabs);
}

void bringIntoRange(TableInfo& table)
{
    // Width is positive for pixels, negative for a percentage and 0 for automatic, as
    // toTableFormat reads it, so -100 stands for 100 percent.
    clamp(table.Width, -100, kMaxLength);
    clamp(table.BorderWidth, 0, kMaxLine);
    clamp(table.CellSpacing, 0, kMaxLine);
    clamp(table.CellPadding, 0, kMaxLine);
}

void bringIntoRange(CellInfo& cell)
{
    clamp(cell.BorderWidth, 0, kMaxLine);
    clamp(cell.Padding, 0, kMaxLine);
    clamp(cell.Width, 0, kMaxLength);
}

void bringIntoRange(HLineInfo& line)
{
    clamp(line.Width, 0, kMaxLine);
}

void bringIntoRange(ListInfo& list)
{
    clamp(list.Level, 0, kMaxListLevel);
    clamp(list.Start, -kMaxLength, kMaxLength);
}

int pictureSideInRange(qint64 side)
{
    // A negative side becomes 0.
    return int(std::clamp<qint64>(side, 0, kMaxPictureSide));
}

void TableLoad::add(qint64 rows, qint64 columns, int depth)
{
    // Each factor is capped at kMaxTableCells + 1 before multiplying, so the product stays far
    // inside qint64. A negative count becomes 0.
    qint64 weight =
        std::clamp<qint64>(rows, 0, kMaxTableCells + 1) * std::clamp<qint64>(columns, 0, kMaxTableCells + 1);
    // Four times per level of depth. The loop stops once the weight is past the limit, so it
    // cannot overflow: a 10 x 10 table two deep gives 100, 400, 1600.
    for (int level = 0; level < depth && weight <= kMaxTableCells; ++level)
        weight *= 4;
    // The count saturates at kMaxTableCells + 1, enough to report "beyond", so sums of many loads
    // never grow without bound.
    cells = std::min(cells + std::min(weight, kMaxTableCells + 1), kMaxTableCells + 1);
    // A table lying depth tables deep makes depth + 1 levels.
    nesting = std::max(nesting, depth + 1);
    // The parameter hides the member, hence this->columns. The column count is capped the same way
    // as cells.
    this->columns = int(std::max<qint64>(this->columns, std::min<qint64>(columns, kMaxTableColumns + 1)));
}

void TableLoad::add(const TableLoad& other)
{
    cells = std::min(cells + other.cells, kMaxTableCells + 1);
    nesting = std::max(nesting, other.nesting);
    columns = std::max(columns, other.columns);
}

// Moves a load measured at depth 0 down: cells 100 and nesting 1 moved to depth 1 become cells 400
// and nesting 2.
TableLoad TableLoad::at(int depth) const
{
    TableLoad load = *this;
    // A load with no tables stays empty, so its nesting stays 0.
    if (nesting == 0)
        return load;
    for (int level = 0; level < depth && load.cells <= kMaxTableCells; ++level)
        load.cells = std::min(load.cells * 4, kMaxTableCells + 1);
    load.nesting += depth;
    return load;
}

// The checks run in the order columns, nesting, cells, which decides the limit reported when
// several are passed.
TableLimit TableLoad::exceeded() const
{
    if (columns > kMaxTableColumns)
        return TableLimit::Columns;
    if (nesting > kMaxNesting)
        return TableLimit::Nesting;
    if (cells > kMaxTableCells)
        return TableLimit::Cells;
    return TableLimit::None;
}

TableLoad tableLoad(const QTextFrame* frame, int depth, const Ranges& skip)
{
    TableLoad load;
    // Non-table frames are walked at their own depth; a table's frame is walked at depth + 1 for
    // the tables inside its cells.
    for (const QTextFrame* child : frame->childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(child);
        if (!table) {
            // A frame of another kind (from HTML) holds paragraphs and tables at its own level.
            load.add(tableLoad(child, depth, skip));
            continue;
        }
        const auto [first, last] = extent(table);
        // A skipped table's inner tables are left out with it, since the walk does not enter it.
        if (within(skip, first, last))
            continue;
        load.add(table->rows(), table->columns(), depth);
        load.add(tableLoad(table, depth + 1, skip));
    }
    return load;
}

int tableDepth(const QTextDocument& document, int position)
{
    int depth = 0;
    // frameAt gives the innermost frame at the position. Only tables count on the way up to the
    // root.
    for (const QTextFrame* frame = document.frameAt(position); frame; frame = frame->parentFrame())
        if (qobject_cast<const QTextTable*>(frame))
            ++depth;
    return depth;
}

TableLimit limitOfInsert(const QTextCursor& at, const TableLoad& incoming)
{
    // Returns before walking the document when the content has no table.
    if (incoming.nesting == 0)
        return TableLimit::None;
    const QTextDocument& document = *at.document();
    // The content's load is measured at the top level, so it is moved to the depth of the
    // selection's start.
    const TableLoad added = incoming.at(tableDepth(document, at.selectionStart()));
    // The document's tables that lie wholly within the selected ranges are replaced by the insert,
    // so they are left out.
    TableLoad load = tableLoad(document.rootFrame(), 0, selectedRanges(at));
    load.add(added);
    return load.exceeded();
}

TableLimit limitOfNewTable(const QTextCursor& at, int rows, int columns)
{
    const QTextDocument& document = *at.document();
    // Every present table counts here, since the new table takes no table's place.
    TableLoad load = tableLoad(document.rootFrame());
    load.add(rows, columns, tableDepth(document, at.selectionStart()));
    return load.exceeded();
}

TableLimit limitOfResize(const QTextCursor& inTable, int rows, int columns)
{
    const QTextTable* table = inTable.currentTable();
    if (!table)
        return TableLimit::None;
    const QTextDocument& document = *inTable.document();
    const auto [first, last] = extent(table);
    // The depth at the table's first position counts the table itself, so one less is the depth
    // the table lies at.
    const int depth = tableDepth(document, table->firstPosition()) - 1;
    // The table and everything inside it are left out. They are then added back: the table at its
    // new size, and its inner tables at their present load one level deeper.
    TableLoad load = tableLoad(document.rootFrame(), 0, {{first, last}});
    load.add(rows, columns, depth);
    load.add(tableLoad(table, depth + 1));
    return load.exceeded();
}

bool StyleUse::beyond() const
{
    return texts.size() > std::size_t(kMaxStyles) || paras.size() > std::size_t(kMaxStyles);
}

StyleUse styleUse(const QTextDocument& document, const Ranges& leftOut, StyleUse use)
{
    // The walk stops as soon as either set passes the limit, so a large document is not counted to
    // its end.
    for (QTextBlock block = document.begin(); block.isValid() && !use.beyond(); block = block.next()) {
        // A paragraph keeps its style unless it goes whole.
        if (!within(leftOut, block.position(), block.position() + block.length()))
            use.paras.insert(block.blockFormat().intProperty(kParaStyleProperty));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Object characters such as pictures and horizontal lines do not count as text styles.
            if (fragment.charFormat().objectType() == QTextFormat::NoObject &&
                !within(leftOut, fragment.position(), fragment.position() + fragment.length()))
                use.texts.insert(fragment.charFormat().intProperty(kTextStyleProperty));
        }
    }
    return use;
}

bool beyondStyleLimit(const QTextDocument& document, const RVStyle& table, const Ranges& replaced,
                      const StyleUse& incoming)
{
    // A text uses styles of its table only: a table within the limit needs no count.
    if (table.TextStyles.size() <= std::size_t(kMaxStyles) && table.ParaStyles.size() <= std::size_t(kMaxStyles))
        return false;
    // Counts only when the style table itself is larger than the limit.
    return styleUse(document, replaced, incoming).beyond();
}

} // namespace richtext::limits
