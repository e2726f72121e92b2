#pragma once

#include "platform/richtext/dialogs/EditorDialogs.h"

#include <deque>
#include <vector>

namespace richtext {

/// Editor dialogs for tests: each dialog is answered at once with what the test queued for its kind, and
/// recorded. With nothing queued a dialog is cancelled. The search dialog runs the steps queued for it
/// against the commands it is given; the print preview paints onto the printer it is given.
class ScriptedEditorDialogs : public EditorDialogs
{
public:
    /// One dialog as it was asked for: its kind ("open", "save", "find", "replace", "paste", "language",
    /// "pageSetup", "print", "preview") and what it offered (filters, forms, languages).
    struct Shown
    {
        QString kind;
        QStringList offered;
    };
    using SearchStep = std::function<void(const SearchCommands&)>;

    QString openFile(const DialogContext& context, const QString& title, const QStringList& filters) override;
    QString saveFile(const DialogContext& context, const QString& title, const QStringList& filters,
                     const QString& suggested, int& filter) override;
    void showSearch(const DialogContext& context, bool replacing, const FindOptions& initial,
                    const QString& replacement, SearchCommands commands) override;
    std::optional<int> choosePaste(const DialogContext& context, const QStringList& forms) override;
    std::optional<QString> chooseLanguage(const DialogContext& context, const QStringList& languages,
                                          const QString& current) override;
    bool pageSetup(const DialogContext& context, QPrinter& printer) override;
    bool print(const DialogContext& context, QPrinter& printer) override;
    void printPreview(const DialogContext& context, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override;

    // ---- answers, used in the order queued
    void answerOpen(const QString& path) { m_open.push_back(path); }
    /// The file to save to and the index of the filter chosen.
    void answerSave(const QString& path, int filter = 0) { m_save.push_back({path, filter}); }
    void answerSearch(SearchStep step) { m_search.push_back(std::move(step)); }
    void answerPaste(std::optional<int> form) { m_paste.push_back(form); }
    void answerLanguage(std::optional<QString> language) { m_language.push_back(std::move(language)); }
    /// Answers the page setup, print or preview dialog: OK, after `change` has set the printer up.
    void answerPrinter(std::function<void(QPrinter&)> change = {}) { m_printer.push_back(std::move(change)); }

    const std::vector<Shown>& shown() const { return m_shown; }
    /// The search options and replacement the last search dialog started with.
    FindOptions lastSearchStart;
    QString lastReplacementStart;

private:
    bool printerAnswer(QPrinter& printer);

    std::vector<Shown> m_shown;
    std::deque<QString> m_open;
    std::deque<std::pair<QString, int>> m_save;
    std::deque<SearchStep> m_search;
    std::deque<std::optional<int>> m_paste;
    std::deque<std::optional<QString>> m_language;
    std::deque<std::function<void(QPrinter&)>> m_printer;
};

} // namespace richtext
