#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

#include <vector>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

namespace richtext {

/// A range of Unicode code points under its standard block name.
struct UnicodeBlock
{
    const char* name;
    char32_t first;
    char32_t last;
};

/// The symbol dialog: a font, a Unicode block, and a table of the block's characters in that font; a double
/// click or OK takes the chosen character.
class SymbolDialog : public FormDialog
{
    Q_OBJECT
public:
    SymbolDialog(const SymbolValues& initial, const QString& language, QWidget* parent = nullptr);

    SymbolValues values() const;
    /// Chooses a character (its block is shown).
    void setCode(char32_t code);

    /// The blocks the dialog offers, in code point order.
    static const std::vector<UnicodeBlock>& blocks();

private:
    void fill();
    void showCode();

    QFontComboBox* m_font;
    QComboBox* m_block;
    QTableWidget* m_table;
    QLabel* m_code;
    QString m_initialFamily;
    bool m_fontChosen = false;
    char32_t m_chosen;
};

} // namespace richtext
