/*
 * Builds a character picker from a font box, a Unicode block list and a table of that block's
 * characters. A change of font or block runs fill(), which rebuilds the table in the chosen font.
 * The chosen code point lives in m_chosen. fill() keeps it selected when the new block shows it
 * and otherwise moves to the first cell, and showCode() prints it as U+ hex. setCode() finds the
 * block holding a code and fills once, either directly or through the block box's change signal.
 * values() hands back the font family with the code point.
 */
#include "platform/richtext/dialogs/SymbolDialog.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace richtext {

namespace {
// Cells per table row. The row count and each cell's place derive from it, so shown index 17 lands
// in row 1, column 1.
constexpr int kColumns = 16;
} // namespace

const std::vector<UnicodeBlock>& SymbolDialog::blocks()
{
    // Built once on the first call. The ranges include both ends and do not overlap, so setCode
    // finds at most one block for a code.
    static const std::vector<UnicodeBlock> all = {
        {"Basic Latin", 0x0020, 0x007E},
        {"Latin-1 Supplement", 0x00A0, 0x00FF},
        {"Latin Extended-A", 0x0100, 0x017F},
        {"Latin Extended-B", 0x0180, 0x024F},
        {"IPA Extensions", 0x0250, 0x02AF},
        {"Spacing Modifier Letters", 0x02B0, 0x02FF},
        {"Greek and Coptic", 0x0370, 0x03FF},
        {"Cyrillic", 0x0400, 0x04FF},
        {"Armenian", 0x0530, 0x058F},
        {"Hebrew", 0x0590, 0x05FF},
        {"Arabic", 0x0600, 0x06FF},
        {"Latin Extended Additional", 0x1E00, 0x1EFF},
        {"Greek Extended", 0x1F00, 0x1FFF},
        {"General Punctuation", 0x2000, 0x206F},
        {"Superscripts and Subscripts", 0x2070, 0x209F},
        {"Currency Symbols", 0x20A0, 0x20CF},
        {"Letterlike Symbols", 0x2100, 0x214F},
        {"Number Forms", 0x2150, 0x218F},
        {"Arrows", 0x2190, 0x21FF},
        {"Mathematical Operators", 0x2200, 0x22FF},
        {"Miscellaneous Technical", 0x2300, 0x23FF},
        {"Enclosed Alphanumerics", 0x2460, 0x24FF},
        {"Box Drawing", 0x2500, 0x257F},
        {"Block Elements", 0x2580, 0x259F},
        {"Geometric Shapes", 0x25A0, 0x25FF},
        {"Miscellaneous Symbols", 0x2600, 0x26FF},
        {"Dingbats", 0x2700, 0x27BF},
        {"Supplemental Arrows-A", 0x27F0, 0x27FF},
        {"Supplemental Mathematical Operators", 0x2A00, 0x2AFF},
        {"Miscellaneous Symbols and Arrows", 0x2B00, 0x2BFF},
        {"Alphabetic Presentation Forms", 0xFB00, 0xFB4F},
        {"Specials", 0xFFF0, 0xFFFD},
    };
    return all;
}

SymbolDialog::SymbolDialog(const SymbolValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("symbol.title"), language, parent), m_initialFamily(initial.fontFamily),
      m_chosen(initial.code)
{
    m_font = new QFontComboBox(this);
    // An empty family leaves the font box on its own default.
    if (!initial.fontFamily.isEmpty())
        m_font->setCurrentFont(QFont(initial.fontFamily));
    addRow(QStringLiteral("symbol.font"), m_font);
    m_block = new QComboBox(this);
    for (const UnicodeBlock& block : blocks())
        m_block->addItem(QLatin1String(block.name));
    addRow(QStringLiteral("symbol.block"), m_block);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("symbol.characters"));
    m_table->setColumnCount(kColumns);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setDefaultSectionSize(28);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    // Leaves room for all 16 columns of 28 pixels plus 24 more, and for eight rows.
    m_table->setMinimumSize(28 * kColumns + 24, 28 * 8);
    form()->addRow(m_table);
    m_code = new QLabel(this);
    form()->addRow(m_code);

    // Connected after the initial font is set, so only a later change of font marks it as chosen
    // and lets values() return the box's family.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this] {
        m_fontChosen = true;
        fill();
    });
    connect(m_block, &QComboBox::currentIndexChanged, this, &SymbolDialog::fill);
    // The item can be null, for instance while the table is cleared. m_chosen follows only a real
    // cell.
    connect(m_table, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem* item) {
        if (item) {
            m_chosen = item->data(Qt::UserRole).toUInt();
            showCode();
        }
    });
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    // Runs last, once every widget and connection exists, so that the first fill sees them all.
    setCode(initial.code);
}

void SymbolDialog::setCode(char32_t code)
{
    m_chosen = code;
    // A code outside every block falls back to block 0. For example, 0x3000 selects Basic Latin,
    // fill() does not find it there and moves to the first cell, so m_chosen becomes 0x0020.
    int block = 0;
    for (std::size_t i = 0; i < blocks().size(); ++i)
        if (code >= blocks()[i].first && code <= blocks()[i].last)
            block = static_cast<int>(i);
    // The combo box emits currentIndexChanged only when the index really changes, so an unchanged
    // index needs an explicit fill.
    if (m_block->currentIndex() == block)
        fill();
    else
        m_block->setCurrentIndex(block); // fills
}

void SymbolDialog::fill()
{
    // max(0, …) keeps an index of -1 from reaching the vector.
    const UnicodeBlock& block = blocks()[static_cast<std::size_t>(std::max(0, m_block->currentIndex()))];
    // Copied first because clearing the table and setting the current item fire
    // currentItemChanged, which overwrites m_chosen.
    const char32_t keep = m_chosen;
    QFont font = m_font->currentFont();
    font.setPointSize(14);
    m_table->clear();
    // An upper bound covering the whole range, trimmed later. For Basic Latin, (0x7E - 0x20) / 16
    // + 1 gives 6 rows.
    m_table->setRowCount(static_cast<int>((block.last - block.first) / kColumns + 1));
    QTableWidgetItem* current = nullptr;
    int index = 0;
    for (char32_t code = block.first; code <= block.last; ++code) {
        // Unassigned code points and controls have nothing to show.
        if (QChar::category(code) == QChar::Other_NotAssigned || QChar::category(code) == QChar::Other_Control)
            continue;
        auto* item = new QTableWidgetItem(QString::fromUcs4(&code, 1));
        item->setData(Qt::UserRole, static_cast<uint>(code));
        item->setFont(font);
        item->setTextAlignment(Qt::AlignCenter);
        // index counts only the cells that are shown, so the skipped code points leave no gaps in
        // the table.
        m_table->setItem(index / kColumns, index % kColumns, item);
        if (code == keep)
            current = item;
        ++index;
    }
    // Trims the table to the cells actually placed. For example, 95 shown cells give 5 full rows
    // plus 1 partial row, which is 6.
    m_table->setRowCount(index / kColumns + (index % kColumns ? 1 : 0));
    // When the kept code is not shown, the first cell is chosen. That cell is null if the block
    // showed nothing.
    if (!current)
        current = m_table->item(0, 0);
    m_table->setCurrentItem(current);
    // When nothing is shown, m_chosen keeps its previous value.
    if (current)
        m_chosen = current->data(Qt::UserRole).toUInt();
    showCode();
}

void SymbolDialog::showCode()
{
    // Pads to at least four hex digits and uppercases them, so 0xE9 shows as "U+00E9".
    m_code->setText(QStringLiteral("U+%1").arg(static_cast<uint>(m_chosen), 4, 16, QLatin1Char('0')).toUpper());
}

SymbolValues SymbolDialog::values() const
{
    // A font that is not installed is shown as its substitute; unless another is picked, the text keeps its own.
    return {m_fontChosen || m_initialFamily.isEmpty() ? m_font->currentFont().family() : m_initialFamily, m_chosen};
}

} // namespace richtext
