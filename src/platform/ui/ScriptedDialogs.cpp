/*
 * Each Dialogs call appends a Shown record to m_shown, then takes the front of the answer queue
 * for its kind through next(). An empty queue gives the value a cancelled dialog gives. messages()
 * and errors() filter the records by kind, in the order they were shown.
 */
#include "ScriptedDialogs.h"

namespace ui {

void ScriptedDialogs::showMessage(const QString& text)
{
    m_shown.push_back({Kind::Message, QString(), text});
}

void ScriptedDialogs::showError(const QString& text)
{
    m_shown.push_back({Kind::Error, QString(), text});
}

Answer ScriptedDialogs::askQuestion(const QString& title, const QString& text, Buttons buttons)
{
    m_shown.push_back({Kind::Question, title, text});
    // The same fallback QtDialogs uses when a box is closed without a listed answer.
    return next(m_questions, buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

QString ScriptedDialogs::openPicture(const QString& filter)
{
    m_shown.push_back({Kind::Picture, QString(), filter});
    return next(m_pictures, QString());
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont& initial)
{
    m_shown.push_back({Kind::Font, QString(), initial.family()});
    // answerFont() queues a font and a colour together. The colour is popped here too, so that a
    // later chooseFontAndColor does not pair its font with this call's colour.
    next(m_fontColors, QColor());
    return next(m_fonts, std::optional<QFont>());
}

std::optional<std::pair<QFont, QColor>> ScriptedDialogs::chooseFontAndColor(const QFont& initial, const QColor& color)
{
    m_shown.push_back({Kind::Font, QString(), initial.family()});
    const QColor chosen = next(m_fontColors, QColor());
    const std::optional<QFont> font = next(m_fonts, std::optional<QFont>());
    // The colour is still popped for a cancelled font, which keeps both queues in step.
    if (!font)
        return std::nullopt;
    // An invalid queued colour, which is answerFont()'s default, keeps the colour passed in:
    // answerFont(font) makes this return (font, color).
    return std::make_pair(*font, chosen.isValid() ? chosen : color);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    m_shown.push_back({Kind::Color, QString(), initial.name()});
    return next(m_colors, std::optional<QColor>());
}

QString ScriptedDialogs::chooseFolder(const QString& title)
{
    m_shown.push_back({Kind::Folder, title, QString()});
    return next(m_folders, QString());
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown& s : m_shown) {
        // Error boxes count as messages too, and errors() alone separates them.
        if (s.kind == Kind::Message || s.kind == Kind::Error)
            texts << s.text;
    }
    return texts;
}

QStringList ScriptedDialogs::errors() const
{
    QStringList texts;
    for (const Shown& s : m_shown) {
        if (s.kind == Kind::Error)
            texts << s.text;
    }
    return texts;
}

} // namespace ui
