#include "platform/richtext/dialogs/FillColorDialog.h"
#include "platform/richtext/dialogs/HyperlinkDialog.h"
#include "platform/richtext/dialogs/SplitCellsDialog.h"
#include "platform/richtext/dialogs/SymbolDialog.h"
#include "platform/richtext/dialogs/TableDialog.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace richtext;

namespace {
const QString kEnglish = QStringLiteral("English (US)");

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
    initial.table.Width = 300; // pixels
    initial.table.Alignment = 2;
    initial.table.BorderWidth = 2;
    initial.table.BorderColor = 0x0000FF;
    initial.table.CellSpacing = 3;
    initial.table.CellPadding = 4;
    initial.table.Background = 0x00FF00;
    TableDialog properties(initial, false, kEnglish);
    EXPECT_EQ(properties.values(), initial);
    EXPECT_FALSE(properties.findChild<QSpinBox*>(QStringLiteral("table.rows")));

    field<QCheckBox>(properties, "table.autowidth")->setChecked(true);
    field<ColorButton>(properties, "table.background")->setColor(QColor());
    TableValues changed = initial;
    changed.table.Width = 0;
    changed.table.Background = kNoColor;
    EXPECT_EQ(properties.values(), changed);
    field<QCheckBox>(properties, "table.autowidth")->setChecked(false);
    field<QComboBox>(properties, "table.widthunit")->setCurrentIndex(0); // percent: a negative width
    field<QSpinBox>(properties, "table.width")->setValue(80);
    EXPECT_EQ(properties.values().table.Width, -80);

    TableDialog inserting(TableValues(), true, kEnglish);
    field<QSpinBox>(inserting, "table.rows")->setValue(7);
    field<QSpinBox>(inserting, "table.columns")->setValue(3);
    field<QSpinBox>(inserting, "table.width")->setValue(150); // percent: at most 100
    const TableValues asked = inserting.values();
    EXPECT_EQ(asked.rows, 7);
    EXPECT_EQ(asked.columns, 3);
    EXPECT_EQ(asked.table.Width, -100);
    EXPECT_FALSE(inserting.findChild<QComboBox*>(QStringLiteral("table.alignment")));
}

TEST(RichDialogsTest, TextsComeFromTheDialogsLanguage)
{
    SplitCellsDialog german(SplitValues{2, 3}, QStringLiteral("Deutsch"));
    EXPECT_EQ(german.windowTitle(), QStringLiteral("Zellen teilen"));
    EXPECT_EQ(german.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Abbrechen"));
    EXPECT_EQ(german.values(), (SplitValues{2, 3}));
    SplitCellsDialog english(SplitValues(), kEnglish);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Split Cells"));
}

TEST(RichDialogsTest, TheFillColorOffersTheGivenTargetsAndNoColor)
{
    FillColorValues initial;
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
    ui::ScopedDialogs scoped(&colors);
    colors.answerColor(QColor(Qt::cyan));
    field<ColorButton>(dialog, "fill.color")->click();
    target->setCurrentIndex(2);
    EXPECT_EQ(dialog.values().target, FillTarget::Cells);
    EXPECT_EQ(dialog.values().color, QColor(Qt::cyan));
}

TEST(RichDialogsTest, AHyperlinkNeedsATarget)
{
    HyperlinkDialog dialog(HyperlinkValues{QStringLiteral("home"), QString()}, kEnglish);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    field<QLineEdit>(dialog, "hyperlink.target")->setText(QStringLiteral("  https://example.org  "));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.values(), (HyperlinkValues{QStringLiteral("home"), QStringLiteral("https://example.org")}));
}

TEST(RichDialogsTest, TheSymbolDialogShowsTheBlockOfItsCharacter)
{
    SymbolDialog dialog(SymbolValues{QStringLiteral("DejaVu Sans"), 0x2192}, kEnglish);
    EXPECT_EQ(field<QComboBox>(dialog, "symbol.block")->currentText(), QStringLiteral("Arrows"));
    auto* table = field<QTableWidget>(dialog, "symbol.characters");
    EXPECT_EQ(table->currentItem()->text(), QString(QChar(0x2192)));
    EXPECT_EQ(dialog.values().code, char32_t(0x2192));
    EXPECT_EQ(dialog.values().fontFamily, QStringLiteral("DejaVu Sans"));

    // Another block: its first character until one is picked.
    field<QComboBox>(dialog, "symbol.block")->setCurrentText(QStringLiteral("Greek and Coptic"));
    EXPECT_EQ(dialog.values().code, char32_t(0x0370));
    table->setCurrentCell(2, 1);
    EXPECT_EQ(dialog.values().code, table->item(2, 1)->data(Qt::UserRole).toUInt());

    // Blocks in order, none overlapping.
    char32_t last = 0;
    for (const UnicodeBlock& block : SymbolDialog::blocks()) {
        EXPECT_GT(block.first, last) << block.name;
        EXPECT_GE(block.last, block.first) << block.name;
        last = block.last;
    }
}
