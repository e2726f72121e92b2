#include "CharacterLimit.h"

#include "platform/db/TextLength.h"
#include "platform/ui/HandlerGuard.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace widgets {

namespace {

/// The index where the character ending at `end` starts (a pair of UTF-16 units is one character).
qsizetype characterBefore(const QString& text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
}

/// Keeps a line edit's text within its size: what an insertion brought beyond it goes, from the cursor
/// backwards (the line edit calls the validator with the cursor after what was inserted).
class CharacterLimitValidator : public QValidator
{
public:
    CharacterLimitValidator(int size, db::TextUnit unit, QObject* parent)
        : QValidator(parent), m_size(size), m_room(size), m_unit(unit)
    {
    }
    void setLimit(int size, db::TextUnit unit)
    {
        m_size = size;
        m_room = size;
        m_unit = unit;
    }
    /// The program shows `text`: the edit takes it whole, and no more than that when it is longer than the limit.
    void allow(const QString& text) { m_room = std::max<qsizetype>(m_size, db::textSize(text, m_unit)); }

    State validate(QString& input, int& pos) const override
    try {
        qsizetype excess = db::textSize(input, m_unit) - m_room;
        if (excess <= 0) {
            keep(input);
            return Acceptable;
        }
        const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        qsizetype from = cursor;
        while (excess > 0 && from > 0) {
            const qsizetype before = characterBefore(input, from);
            excess -= db::textSize(QStringView(input).mid(before, from - before), m_unit);
            from = before;
        }
        input.remove(from, cursor - from);
        pos = static_cast<int>(from);
        // Longer than the limit already before the cursor: the end goes.
        if (excess > 0)
            input.truncate(db::indexAfterSize(input, m_room, m_unit));
        keep(input);
        return Acceptable;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return Invalid;
    }

private:
    /// A text longer than the limit may be shortened, never lengthened again.
    void keep(const QString& input) const { m_room = std::max<qsizetype>(m_size, db::textSize(input, m_unit)); }

    int m_size;
    mutable qsizetype m_room; ///< the limit, or the size of a longer text the program showed and the user kept
    db::TextUnit m_unit;
};

CharacterLimitValidator* limitOf(const QLineEdit* edit)
{
    return const_cast<CharacterLimitValidator*>(dynamic_cast<const CharacterLimitValidator*>(edit->validator()));
}

} // namespace

void limitCharacters(QLineEdit* edit, int size, db::TextUnit unit)
{
    auto* limit = limitOf(edit);
    if (size <= 0) {
        if (limit) {
            edit->setValidator(nullptr);
            delete limit;
        }
        return;
    }
    // The line edit's own limit counts UTF-16 units: the validator counts instead.
    edit->setMaxLength(32767);
    if (limit) {
        limit->setLimit(size, unit);
        return;
    }
    edit->setValidator(new CharacterLimitValidator(size, unit, edit));
    // A text the validator shortened is set anew, which clears the edit's modified flag: the user's edit it was.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

void showLimitedText(QLineEdit* edit, const QString& text)
{
    if (CharacterLimitValidator* limit = limitOf(edit))
        limit->allow(text);
    edit->setText(text);
}

} // namespace widgets
