#include "CharacterLimit.h"

#include "platform/db/TextLength.h"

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

/// Keeps a line edit's text within its characters: what an insertion brought beyond them goes, from the
/// cursor backwards (the line edit calls the validator with the cursor after what was inserted).
class CharacterLimitValidator : public QValidator
{
public:
    CharacterLimitValidator(int characters, QObject* parent) : QValidator(parent), m_characters(characters) {}
    void setCharacters(int characters) { m_characters = characters; }

    State validate(QString& input, int& pos) const override
    {
        qsizetype excess = db::characterCount(input) - m_characters;
        if (excess <= 0)
            return Acceptable;
        const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        qsizetype from = cursor;
        for (; excess > 0 && from > 0; --excess)
            from = characterBefore(input, from);
        input.remove(from, cursor - from);
        pos = static_cast<int>(from);
        // Longer than the limit already before the cursor: the end goes.
        if (excess > 0)
            input.truncate(db::indexAfterCharacters(input, m_characters));
        return Acceptable;
    }

private:
    int m_characters;
};

} // namespace

void limitCharacters(QLineEdit* edit, int characters)
{
    auto* limit = const_cast<CharacterLimitValidator*>(dynamic_cast<const CharacterLimitValidator*>(edit->validator()));
    if (characters <= 0) {
        if (limit) {
            edit->setValidator(nullptr);
            delete limit;
        }
        return;
    }
    // The line edit's own limit counts UTF-16 units: the validator counts instead.
    edit->setMaxLength(32767);
    if (limit) {
        limit->setCharacters(characters);
        return;
    }
    edit->setValidator(new CharacterLimitValidator(characters, edit));
    // A text the validator shortened is set anew, which clears the edit's modified flag: the user's edit it was.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

} // namespace widgets
