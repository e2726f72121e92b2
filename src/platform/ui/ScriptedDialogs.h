#pragma once

#include "Dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace ui {

/// Dialogs for tests: records every dialog that was asked for and answers it at once with the next
/// answer the test queued for its kind. With no queued answer a dialog is cancelled (a question gets
/// Cancel, or No when it offers no Cancel). Never blocks.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind
    {
        Message,
        Error,
        Question,
        Picture,
        Font,
        Color,
        Folder
    };

    /// One dialog as it was asked for.
    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
    };

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer askQuestion(const QString& title, const QString& text, Buttons buttons) override;
    QString openPicture(const QString& filter) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<std::pair<QFont, QColor>> chooseFontAndColor(const QFont& initial, const QColor& color) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    QString chooseFolder(const QString& title) override;

    // ---- answers, used in the order queued
    void answerQuestion(Answer answer) { m_questions.push_back(answer); }
    void answerPicture(const QString& fileName) { m_pictures.push_back(fileName); }
    /// The font dialog's answer; with a valid `color`, the colour it gives where it offers one.
    void answerFont(std::optional<QFont> font, const QColor& color = {})
    {
        m_fonts.push_back(std::move(font));
        m_fontColors.push_back(color);
    }
    void answerColor(std::optional<QColor> color) { m_colors.push_back(std::move(color)); }
    void answerFolder(const QString& path) { m_folders.push_back(path); }

    // ---- what was shown
    const std::vector<Shown>& shown() const { return m_shown; }
    /// The texts of the message and error boxes, in the order shown.
    QStringList messages() const;
    /// The texts of the error boxes only.
    QStringList errors() const;
    void clear() { m_shown.clear(); }

private:
    template <typename T> static T next(std::deque<T>& queue, T whenEmpty)
    {
        if (queue.empty())
            return whenEmpty;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    std::vector<Shown> m_shown;
    std::deque<Answer> m_questions;
    std::deque<QString> m_pictures;
    std::deque<std::optional<QFont>> m_fonts;
    std::deque<QColor> m_fontColors;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<QString> m_folders;
};

} // namespace ui
