#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace ui {

/// The font dialog: the installed families only, sizes 1 to 72, bold and italic, and the effects strike-out,
/// underline and (where asked) the text colour, over a sample. A family that is not installed is shown by
/// the family the system draws it with. What the user leaves untouched comes back exactly as given: OK
/// without a change gives back the font and colour the dialog was opened with.
class FontDialog : public QDialog
{
    Q_OBJECT
public:
    FontDialog(const QFont& initial, const QColor& color, bool withColor, QWidget* parent = nullptr);

    /// The font as chosen.
    QFont chosenFont() const;
    /// The colour as chosen (the one given when the dialog offers none).
    QColor chosenColor() const;

    /// The smallest and largest size the dialog gives.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 72;

    QLineEdit* familyEdit;
    QListWidget* families;
    QComboBox* sizes;
    QCheckBox* bold;
    QCheckBox* italic;
    QCheckBox* strikeOut;
    QCheckBox* underline;
    QComboBox* colors = nullptr;
    QLabel* sample;
    QDialogButtonBox* buttons;

private:
    /// The size typed or chosen, 0 when it is none of 1 to 72.
    int typedSize() const;
    void update();

    QFont m_initial;
    QColor m_initialColor;
    int m_initialRow = -1;
    bool m_typing = false;
};

} // namespace ui
