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
        : QValidator(parent), m_size(size), m_unit(unit)
    {
    }
    void setLimit(int size, db::TextUnit unit)
    {
        m_size = size;
        m_unit = unit;
    }

    State validate(QString& input, int& pos) const override
    try {
        qsizetype excess = db::textSize(input, m_unit) - m_size;
        if (excess <= 0)
            return Acceptable;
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
            input.truncate(db::indexAfterSize(input, m_size, m_unit));
        return Acceptable;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return Invalid;
    }

private:
    int m_size;
    db::TextUnit m_unit;
};

} // namespace

void limitCharacters(QLineEdit* edit, int size, db::TextUnit unit)
{
    auto* limit = const_cast<CharacterLimitValidator*>(dynamic_cast<const CharacterLimitValidator*>(edit->validator()));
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

} // namespace widgets
