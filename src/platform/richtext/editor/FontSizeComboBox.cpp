/*
 * Supplies an editable font-size box and two helpers for any combo box. The box refills its list
 * for each font and lets only digits and control keys through. One click() signal covers both a
 * chosen entry and a refill, so a single handler serves both.
 */
#include "platform/richtext/editor/FontSizeComboBox.h"

#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>

namespace richtext {

FontSizeComboBox::FontSizeComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // With NoInsert a typed size stays in the edit field and is never added as an entry.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &FontSizeComboBox::click);
}

void FontSizeComboBox::setFontName(const QString& fontName)
{
    // Saved because clear() empties the edit text; it is put back after the refill, with no entry
    // current.
    const QString typed = currentText();
    QList<int> sizes = QFontDatabase::smoothSizes(fontName, QFontDatabase::styleString(QFont(fontName)));
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    {
        // Blocked so the clearing and the additions raise no index or text signals; the single
        // click() after the block reports the change.
        const QSignalBlocker blocker(this);
        clear();
        for (int size : sizes)
            addItem(QString::number(size));
        setCurrentIndex(-1);
        setEditText(typed);
    }
    emit click();
}

void FontSizeComboBox::keyPressEvent(QKeyEvent* event)
try {
    const QString text = event->text();
    // Empty text (arrows, function keys) or a control character such as Backspace passes on; any
    // other non-digit beeps and is consumed.
    const bool control = text.isEmpty() || text.at(0).category() == QChar::Other_Control;
    if (!control && !text.at(0).isDigit()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void showBoxText(QComboBox& box, const QString& text)
{
    box.setCurrentIndex(box.findText(text, Qt::MatchFixedString));
    box.setEditText(text);
}

int fontBoxIndex(const QComboBox& box, const QString& family)
{
    const int index = box.findText(family, Qt::MatchFixedString);
    // A direct match, letter case ignored, wins; an empty family is never resolved through
    // QFontInfo.
    if (index >= 0 || family.isEmpty())
        return index;
    return box.findText(QFontInfo(QFont(family)).family(), Qt::MatchFixedString);
}

} // namespace richtext
