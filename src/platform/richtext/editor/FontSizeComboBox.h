#pragma once

#include "platform/richtext/model/DocumentLimits.h"

#include <QComboBox>

namespace richtext {

/// An editable box of font sizes. Given a font name it lists that font's sizes and then raises its click
/// (as a choice of an entry does). It takes only digits and control keys; other characters are refused
/// with a beep.
class FontSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit FontSizeComboBox(QWidget* parent = nullptr);

    /// The sizes a text style can be shown in.
    static constexpr int kMinSize = limits::kMinFontSize;
    static constexpr int kMaxSize = limits::kMaxFontSize;
    static bool isValidSize(int size) { return size >= kMinSize && size <= kMaxSize; }

    /// Lists the sizes of `fontName` (the standard sizes for a font with no fixed sizes), keeps the typed
    /// text, then emits click().
    void setFontName(const QString& fontName);

signals:
    /// An entry was chosen, or the list was refilled for a font.
    void click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// Shows `text` in an editable box as the program's own, with the entry equal to it (or none) current: Qt chooses the
/// entry matching an edited text when the box loses the focus, which would apply it again.
void showBoxText(QComboBox& box, const QString& text);

/// The entry of a font box (a list of installed families) for `family`, letter case ignored; for a family
/// that is not installed, the entry of the family the system draws it with instead. -1 when neither is listed.
int fontBoxIndex(const QComboBox& box, const QString& family);

} // namespace richtext
