/*
 * Drives FontDialog through its public child widgets: the family list, family edit, size combo,
 * style boxes, colour combo and OK button. The first test checks that accepting without a change
 * returns the very font and colour given, even when the family is shown under a substitute. The
 * second test checks four things. Only sizes 1 to 72 enable OK, and only installed families are
 * listed. Typing selects a family by prefix, and chosenFont gathers the state of the boxes.
 */
#include "platform/ui/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using ui::FontDialog;

TEST(FontDialogTest, OkWithoutAChangeGivesBackWhatItWasGiven)
{
    // A family that may not be installed (it is shown by its stand-in) and one that is.
    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Serif")}) {
        SCOPED_TRACE(family.toStdString());
        QFont initial(family, 11);
        initial.setItalic(true);
        initial.setUnderline(true);
        const QColor color(0x80, 0x00, 0x00);
        FontDialog dialog(initial, color, true);
        // The list highlights the family Qt actually resolves the font to, as QFontInfo reports
        // it. chosenFont still returns the requested family, as the next checks show.
        EXPECT_EQ(dialog.families->currentItem()->text(), QFontInfo(initial).family());
        EXPECT_EQ(dialog.chosenFont(), initial);
        EXPECT_EQ(dialog.chosenFont().family(), family);
        EXPECT_EQ(dialog.chosenColor(), color);
    }
}

TEST(FontDialogTest, ItTakesInstalledFamiliesSizesOneToSeventyTwoAndTheColour)
{
    FontDialog dialog(QFont(QStringLiteral("DejaVu Sans"), 10), Qt::black, true);
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    struct Case
    {
        const char* size;
        bool accepted;
    };
    // 1 and 72 are the ends of the accepted range, and 0, 73 and empty text disable OK. The last
    // case, 12, leaves a valid size in the box for chosenFont to read.
    for (const Case& c : {Case{"1", true}, Case{"72", true}, Case{"0", false}, Case{"73", false}, Case{"", false},
                          Case{"12", true}}) {
        dialog.sizes->setEditText(QLatin1String(c.size));
        EXPECT_EQ(ok->isEnabled(), c.accepted) << c.size;
    }
    // Only listed (installed) families: typing picks the entry the text begins.
    for (int i = 0; i < dialog.families->count(); ++i)
        EXPECT_TRUE(QFontDatabase::families().contains(dialog.families->item(i)->text()));
    dialog.show();
    // Key clicks need a shown window that can take focus, so the test waits until the dialog is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.familyEdit->clear();
    dialog.familyEdit->setFocus();
    QTest::keyClicks(dialog.familyEdit, QStringLiteral("DejaVu Sans Mo"));
    EXPECT_EQ(dialog.families->currentItem()->text(), QStringLiteral("DejaVu Sans Mono"));
    dialog.bold->setChecked(true);
    dialog.strikeOut->setChecked(true);
    dialog.colors->setCurrentIndex(dialog.colors->findText(QStringLiteral("Red")));
    const QFont chosen = dialog.chosenFont();
    EXPECT_EQ(chosen.family(), QStringLiteral("DejaVu Sans Mono"));
    // 12 is the size entered by the last case of the size loop.
    EXPECT_EQ(chosen.pointSize(), 12);
    EXPECT_TRUE(chosen.bold());
    EXPECT_TRUE(chosen.strikeOut());
    // The dialog started without italic, and nothing here turned it on.
    EXPECT_FALSE(chosen.italic());
    EXPECT_EQ(dialog.chosenColor(), QColor(Qt::red));
}
