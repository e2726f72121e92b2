/*
 * Builds each rich-text dialog directly from initial values and a language name, without running
 * it. The tests change its widgets, found by object name, and check what values() returns. The
 * field helper finds a child by type and object name and adds a failure naming the key when none
 * matches. Dialogs that open further dialogs, such as colour or picture pickers, are answered by a
 * ui::ScriptedDialogs that a ui::ScopedDialogs installs for the test. A last test checks that the
 * list dialog is wide enough for its title in every language.
 */
#include "platform/richtext/dialogs/AdvancedFontDialog.h"
#include "platform/richtext/dialogs/BackgroundDialog.h"
#include "platform/richtext/dialogs/FillColorDialog.h"
#include "platform/richtext/dialogs/HyperlinkDialog.h"
#include "platform/richtext/dialogs/ItemPropertiesDialog.h"
#include "platform/richtext/dialogs/ListDialog.h"
#include "platform/richtext/dialogs/ParagraphDialog.h"
#include "platform/richtext/dialogs/SplitCellsDialog.h"
#include "platform/richtext/dialogs/SymbolDialog.h"
#include "platform/richtext/dialogs/TableDialog.h"
#include "platform/richtext/languages/Languages.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace richtext;

namespace {
const QString kEnglish = QStringLiteral("English (US)");

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning void.
// The key is streamed so the failure names the missing field.
template <typename T> T* field(QWidget& dialog, const char* key)
{
    T* found = dialog.findChild<T*>(QLatin1String(key));
    EXPECT_TRUE(found) << key;
    return found;
}
} // namespace

TEST(RichDialogsTest, TheTableDialogsGiveBackWhatTheyShowAndWhatIsChanged)
{
    TableValues initial;
    // A positive Width is in pixels; a negative one is a percentage, as the later checks show.
    initial.table.Width = 300; // pixels
    initial.table.Alignment = 2;
    initial.table.BorderWidth = 2;
    initial.table.BorderColor = 0x0000FF;
    initial.table.CellSpacing = 3;
    initial.table.CellPadding = 4;
    initial.table.Background = 0x00FF00;
    TableDialog properties(initial, false, kEnglish);
    EXPECT_EQ(properties.values(), initial);
    // The second argument is false, so this is the properties dialog, which has no rows or columns
    // fields.
    EXPECT_FALSE(properties.findChild<QSpinBox*>(QStringLiteral("table.rows")));

    field<QCheckBox>(properties, "table.autowidth")->setChecked(true);
    // An invalid QColor stands for no background, which values() reports as kNoColor.
    field<ColorButton>(properties, "table.background")->setColor(QColor());
    TableValues changed = initial;
    // An automatic width reads back as 0.
    changed.table.Width = 0;
    changed.table.Background = kNoColor;
    EXPECT_EQ(properties.values(), changed);
    field<QCheckBox>(properties, "table.autowidth")->setChecked(false);
    field<QComboBox>(properties, "table.widthunit")->setCurrentIndex(0); // percent: a negative width
    field<QSpinBox>(properties, "table.width")->setValue(80);
    // Unticking automatic width and choosing percent makes 80 read back as −80.
    EXPECT_EQ(properties.values().table.Width, -80);

    TableDialog inserting(TableValues(), true, kEnglish);
    field<QSpinBox>(inserting, "table.rows")->setValue(7);
    field<QSpinBox>(inserting, "table.columns")->setValue(3);
    field<QSpinBox>(inserting, "table.width")->setValue(150); // percent: at most 100
    const TableValues asked = inserting.values();
    EXPECT_EQ(asked.rows, 7);
    EXPECT_EQ(asked.columns, 3);
    // 150 percent is limited to 100 and read back, negated, as −100.
    EXPECT_EQ(asked.table.Width, -100);
    // The dialog for inserting has rows and columns but no alignment choice.
    EXPECT_FALSE(inserting.findChild<QComboBox*>(QStringLiteral("table.alignment")));
}

TEST(RichDialogsTest, TextsComeFromTheDialogsLanguage)
{
    // Captions come from the named language's table, while the values pass through unchanged.
    SplitCellsDialog german(SplitValues{2, 3}, QStringLiteral("Deutsch"));
    EXPECT_EQ(german.windowTitle(), QStringLiteral("Zellen teilen"));
    EXPECT_EQ(german.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Abbrechen"));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(german.values(), (SplitValues{2, 3}));
    SplitCellsDialog english(SplitValues(), kEnglish);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Split Cells"));
}

TEST(RichDialogsTest, TheFillColorOffersTheGivenTargetsAndNoColor)
{
    FillColorValues initial;
    // The combo box offers exactly the targets given, in the order given.
    initial.targets = {FillTarget::Text, FillTarget::Paragraphs, FillTarget::Cells};
    initial.target = FillTarget::Paragraphs;
    initial.color = Qt::red;
    FillColorDialog dialog(initial, kEnglish);
    auto* target = field<QComboBox>(dialog, "fill.applyto");
    ASSERT_EQ(target->count(), 3);
    EXPECT_EQ(target->currentText(), QStringLiteral("Paragraphs"));
    EXPECT_EQ(dialog.values(), initial);

    // The colour button asks the colour dialog.
    ui::ScriptedDialogs colors;
    // While scoped is alive, colour requests go to colors, which returns the queued cyan.
    ui::ScopedDialogs scoped(&colors);
    colors.answerColor(QColor(Qt::cyan));
    // The click takes the queued answer; the index set next picks the third target, Cells.
    field<ColorButton>(dialog, "fill.color")->click();
    target->setCurrentIndex(2);
    EXPECT_EQ(dialog.values().target, FillTarget::Cells);
    EXPECT_EQ(dialog.values().color, QColor(Qt::cyan));
}

TEST(RichDialogsTest, AHyperlinkNeedsATarget)
{
    HyperlinkDialog dialog(HyperlinkValues{QStringLiteral("home"), QString()}, kEnglish);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // OK stays disabled while the target is empty.
    EXPECT_FALSE(ok->isEnabled());
    // The surrounding spaces are trimmed in values(), and the text alone enables OK.
    field<QLineEdit>(dialog, "hyperlink.target")->setText(QStringLiteral("  https://example.org  "));
    EXPECT_TRUE(ok->isEnabled());
    // The parentheses keep the comma inside the braces out of the macro's argument list.
    EXPECT_EQ(dialog.values(), (HyperlinkValues{QStringLiteral("home"), QStringLiteral("https://example.org")}));
}

TEST(RichDialogsTest, TheSymbolDialogShowsTheBlockOfItsCharacter)
{
    // The block list opens on the block containing the given code point, and the character table
    // selects that character.
    SymbolDialog dialog(SymbolValues{QStringLiteral("DejaVu Sans"), 0x2192}, kEnglish);
    EXPECT_EQ(field<QComboBox>(dialog, "symbol.block")->currentText(), QStringLiteral("Arrows"));
    auto* table = field<QTableWidget>(dialog, "symbol.characters");
    EXPECT_EQ(table->currentItem()->text(), QString(QChar(0x2192)));
    EXPECT_EQ(dialog.values().code, char32_t(0x2192));
    EXPECT_EQ(dialog.values().fontFamily, QStringLiteral("DejaVu Sans"));

    // Another block: its first character until one is picked.
    field<QComboBox>(dialog, "symbol.block")->setCurrentText(QStringLiteral("Greek and Coptic"));
    // Picking another block moves the code to that block's first code point until a cell is
    // picked.
    EXPECT_EQ(dialog.values().code, char32_t(0x0370));
    table->setCurrentCell(2, 1);
    // Each cell keeps its code point in Qt::UserRole, which values() reports.
    EXPECT_EQ(dialog.values().code, table->item(2, 1)->data(Qt::UserRole).toUInt());

    // A font that is not installed is kept unless another is picked.
    SymbolDialog missing(SymbolValues{QStringLiteral("No Such Font Family"), 0x41}, kEnglish);
    // The family name is returned as given, even though the font combo box cannot show it.
    EXPECT_EQ(missing.values().fontFamily, QStringLiteral("No Such Font Family"));
    field<QFontComboBox>(missing, "symbol.font")->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(missing.values().fontFamily, QStringLiteral("DejaVu Serif"));

    // Blocks in order, none overlapping.
    char32_t last = 0;
    // last starts at 0 and every first must be above the previous last, so blocks are strictly
    // ordered, never overlap, and the first one cannot start at 0.
    for (const UnicodeBlock& block : SymbolDialog::blocks()) {
        EXPECT_GT(block.first, last) << block.name;
        EXPECT_GE(block.last, block.first) << block.name;
        last = block.last;
    }
}

TEST(RichDialogsTest, TheStyleDialogsGiveBackWhatTheyShowAndWhatIsChanged)
{
    FontInfo font;
    font.FontName = QStringLiteral("DejaVu Serif");
    font.Size = 13;
    // Style flags such as italic and all caps are set one by one through set.
    font.set(fsItalic, true);
    font.set(fsAllCaps, true);
    font.Script = spSubscript;
    font.CharSpacing = -2;
    font.color = 0x102030;
    font.BackColor = 0xFFFF00;
    AdvancedFontDialog fontDialog(font, kEnglish);
    EXPECT_TRUE(fontDialog.values().isSameFormatting(font));
    field<QCheckBox>(fontDialog, "font.overline")->setChecked(true);
    // Index 2 of the script combo box reads back as superscript.
    field<QComboBox>(fontDialog, "font.script")->setCurrentIndex(2);
    field<ColorButton>(fontDialog, "font.color")->setColor(QColor()); // automatic
    FontInfo changed = font;
    changed.set(fsOverline, true);
    changed.Script = spSuperscript;
    changed.color = kWindowText;
    EXPECT_TRUE(fontDialog.values().isSameFormatting(changed));

    ParaInfo para;
    para.Alignment = 3;
    para.LeftIndent = 20;
    para.FirstIndent = -10;
    para.LineSpacing = 150;
    para.Border = ParaBorder{std::uint8_t(bsTop | bsRight), 2, 0x00FF00, 4};
    para.Background = 0xEEEEEE;
    // false asks for the full paragraph dialog; true, below, gives the borders version without the
    // spacing fields.
    ParagraphDialog paragraph(para, false, kEnglish);
    EXPECT_TRUE(paragraph.values().isSameFormatting(para));
    field<QSpinBox>(paragraph, "paragraph.spaceafter")->setValue(8);
    EXPECT_EQ(paragraph.values().SpaceAfter, 8);
    ParagraphDialog borders(para, true, kEnglish);
    EXPECT_TRUE(borders.values().isSameFormatting(para));
    EXPECT_FALSE(borders.findChild<QSpinBox*>(QStringLiteral("paragraph.spaceafter")));
    field<QCheckBox>(borders, "borders.left")->setChecked(true);
    field<QCheckBox>(borders, "borders.top")->setChecked(false);
    // Top and right were set; ticking left and unticking top leaves left and right.
    EXPECT_EQ(borders.values().Border.Sides, bsLeft | bsRight);

    // With no list, the start number field is disabled.
    ListDialog none(ListValues(), kEnglish);
    EXPECT_EQ(none.values().inList, false);
    EXPECT_FALSE(field<QSpinBox>(none, "list.start")->isEnabled());
    const ListValues roman{true, ListInfo{lkLowerRoman, 2, 4}};
    ListDialog list(roman, kEnglish);
    EXPECT_EQ(list.values(), roman);
    field<QComboBox>(list, "list.kind")->setCurrentIndex(1); // bullets: no first number to give
    EXPECT_FALSE(field<QSpinBox>(list, "list.start")->isEnabled());
    EXPECT_EQ(list.values().list.Kind, lkBullet);
}

TEST(RichDialogsTest, BackgroundAndItemDialogs)
{
    // A picture is asked for with no file name and stretched placement, and the dialog returns all
    // of it unchanged.
    BackgroundValues keep{0x223344, true, QString(), bpStretched};
    BackgroundDialog background(keep, kEnglish);
    EXPECT_EQ(background.values(), keep);
    ui::ScriptedDialogs files;
    ui::ScopedDialogs scoped(&files);
    files.answerPicture(QStringLiteral("/pictures/sky.png"));
    // The choose button asks the scripted file dialog, which answers the queued path.
    field<QPushButton>(background, "background.choose")->click();
    EXPECT_EQ(background.values().pictureFile, QStringLiteral("/pictures/sky.png"));
    field<QCheckBox>(background, "background.withpicture")->setChecked(false);
    EXPECT_FALSE(background.values().withPicture);
    // Unticking the picture also clears the chosen file.
    EXPECT_TRUE(background.values().pictureFile.isEmpty());
    // Asking for a picture without choosing one, with none before, gives none.
    BackgroundDialog empty(BackgroundValues(), kEnglish);
    // With no file before and none chosen, ticking the box still leaves withPicture false.
    field<QCheckBox>(empty, "background.withpicture")->setChecked(true);
    EXPECT_FALSE(empty.values().withPicture);

    ItemValues picture;
    picture.width = 100;
    picture.height = 50;
    picture.naturalSize = QSize(200, 100);
    picture.align = paTop;
    ItemPropertiesDialog item(picture, kEnglish);
    EXPECT_EQ(item.values(), picture);
    field<QSpinBox>(item, "picture.width")->setValue(60); // proportions kept
    // 100 by 50 has a ratio of 2, so a width of 60 gives a height of 60 × 50 / 100 = 30.
    EXPECT_EQ(item.values().height, 30);
    field<QCheckBox>(item, "picture.proportional")->setChecked(false);
    // With proportions off, a new height leaves the width as it was.
    field<QSpinBox>(item, "picture.height")->setValue(45);
    EXPECT_EQ(item.values().width, 60);
    // The natural size button sets both sides back to naturalSize, 200 by 100.
    field<QPushButton>(item, "picture.natural")->click();
    EXPECT_EQ(QSize(item.values().width, item.values().height), QSize(200, 100));

    ItemValues line;
    // A line item shows line fields instead of the picture's size fields.
    line.isPicture = false;
    line.line = HLineInfo{4, 0x0000FF};
    ItemPropertiesDialog lineDialog(line, kEnglish);
    EXPECT_EQ(lineDialog.values(), line);
    EXPECT_FALSE(lineDialog.findChild<QSpinBox*>(QStringLiteral("picture.width")));
}

TEST(RichDialogsTest, TheBulletsAndNumberingDialogIsWideEnoughForItsCaptionInEveryLanguage)
{
    for (const QString& language : languages::names()) {
        SCOPED_TRACE(language.toStdString());
        ListDialog dialog(ListValues(), language);
        dialog.adjustSize();
        // A title bar draws the caption in bold beside the window's icon and three buttons.
        QFont bold = dialog.font();
        bold.setBold(true);
        // The bold metrics measure the title as a title bar would draw it.
        const QFontMetrics title(bold);
        // The allowance is the caption's width, plus four line heights for the icon and three
        // buttons, plus 16 pixels. A 200 pixel title at a 16 pixel line height needs 200 + 64 + 16
        // = 280.
        EXPECT_GE(dialog.width(), title.horizontalAdvance(dialog.windowTitle()) + 4 * title.height() + 16);
    }
}
