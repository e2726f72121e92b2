#pragma once

#include "Dialogs.h"

namespace ui {

/// The dialogs as the user sees them: Qt message boxes and file, font, colour and folder dialogs,
/// owned by the active window. Titles are the application's display name.
class QtDialogs : public Dialogs
{
public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer askQuestion(const QString& title, const QString& text, Buttons buttons) override;
    QString openPicture(const QString& filter) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<std::pair<QFont, QColor>> chooseFontAndColor(const QFont& initial, const QColor& color) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    QString chooseFolder(const QString& title) override;
};

} // namespace ui
