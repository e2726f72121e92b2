/*
 * Answers each editor dialog from a queue kept per kind, filled by the answer calls, and first
 * records the kind and what was offered in m_shown. next() pops the front of a queue, or returns a
 * default when the queue is empty. For every kind that default means cancel: an empty path,
 * nullopt, no search step, or false from the printer dialogs.
 */
#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"

#include <QPrinter>

namespace richtext {

namespace {

template <typename T> T next(std::deque<T>& queue, T whenEmpty)
{
    if (queue.empty())
        return whenEmpty;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

QString ScriptedEditorDialogs::openFile(const DialogContext&, const QString&, const QStringList& filters)
{
    m_shown.push_back({QStringLiteral("open"), filters});
    return next(m_open, QString());
}

QString ScriptedEditorDialogs::saveFile(const DialogContext&, const QString&, const QStringList& filters,
                                        const QString& suggested, int& filter)
{
    // The suggested name is appended after the filters, so shown() lists it as the last offered
    // entry.
    m_shown.push_back({QStringLiteral("save"), filters + QStringList{suggested}});
    // With nothing queued, the filter index becomes 0 and an empty path is returned.
    const auto [path, chosen] = next(m_save, std::pair<QString, int>());
    filter = chosen;
    return path;
}

void ScriptedEditorDialogs::showSearch(const DialogContext&, bool replacing, const FindOptions& initial,
                                       const QString& replacement, SearchCommands commands)
{
    m_shown.push_back({replacing ? QStringLiteral("replace") : QStringLiteral("find"), {}});
    // The starting options are stored even when no search step is queued.
    lastSearchStart = initial;
    lastReplacementStart = replacement;
    if (SearchStep step = next(m_search, SearchStep()))
        step(commands);
}

std::optional<int> ScriptedEditorDialogs::choosePaste(const DialogContext&, const QStringList& forms)
{
    m_shown.push_back({QStringLiteral("paste"), forms});
    return next(m_paste, std::optional<int>());
}

std::optional<QString> ScriptedEditorDialogs::chooseLanguage(const DialogContext&, const QStringList& languages,
                                                             const QString&)
{
    m_shown.push_back({QStringLiteral("language"), languages});
    return next(m_language, std::optional<QString>());
}

bool ScriptedEditorDialogs::printerAnswer(QPrinter& printer)
{
    // An empty queue means cancel; a queued empty function still answers OK, only without changing
    // the printer.
    if (m_printer.empty())
        return false;
    if (const std::function<void(QPrinter&)> change = next(m_printer, std::function<void(QPrinter&)>()))
        change(printer);
    return true;
}

bool ScriptedEditorDialogs::pageSetup(const DialogContext&, QPrinter& printer)
{
    m_shown.push_back({QStringLiteral("pageSetup"), {}});
    return printerAnswer(printer);
}

bool ScriptedEditorDialogs::print(const DialogContext&, QPrinter& printer)
{
    m_shown.push_back({QStringLiteral("print"), {}});
    return printerAnswer(printer);
}

void ScriptedEditorDialogs::printPreview(const DialogContext&, QPrinter& printer,
                                         const std::function<void(QPrinter*)>& paint)
{
    m_shown.push_back({QStringLiteral("preview"), {}});
    // The paint callback runs only when a printer answer was queued, and it paints onto that same
    // printer.
    if (printerAnswer(printer))
        paint(&printer);
}

} // namespace richtext
