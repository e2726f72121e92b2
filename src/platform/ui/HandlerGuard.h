#pragma once

#include <QString>

#include <exception>
#include <utility>

class QObject;

namespace ui {

/// The text the error box shows for an error: its own message (UTF-8 in what()).
QString errorText(const std::exception& error);

/// The application's default handler: shows the error's text in an error box through dialogs() (after the
/// mouse press being delivered, see showErrorBox()). Never throws.
void handleException(const std::exception& error) noexcept;

/// When the guard of an override that Qt calls shows the error that ended it.
enum class Report
{
    /// At once, as for any handler: the override handles the user's key, click, focus change or close.
    Now,
    /// Once Qt's call has returned and the loop comes round again: the override paints, lays out, answers a model's
    /// or the clipboard's question or takes a drop, where a box's modal loop would run inside Qt's own work (or keep
    /// another program waiting). An error that recurs before its box is closed is shown once.
    Later,
};

/// The one guard of every override that Qt calls (event and paint handlers, event filters, models, delegates, the
/// clipboard's data, validators, text objects, icon engines), so that no exception passes into Qt. The override's
/// body is a function-try-block whose handler calls this and returns what does least (nothing painted, no data,
/// the event taken):
///
///     QVariant Model::data(const QModelIndex& index, int role) const
///     try {
///         ...
///     } catch (...) {
///         ui::reportCaught(ui::Report::Later);
///         return {};
///     }
///
/// Shows the error being handled as handleException() does (an error of no known type by a text of its own), when
/// `when` says. Call it only inside a catch block. Never throws.
void reportCaught(Report when) noexcept;

/// Runs one event handler the way the message loop runs it: an exception that ends the handler is
/// shown by handleException() and control returns to the caller. True when the handler ran to its end.
template <typename F> bool guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& error) {
        handleException(error);
        return false;
    }
}

/// A slot for connect() that runs `handler` under guarded().
template <typename F> auto guardedSlot(F handler)
{
    return [handler = std::move(handler)]() mutable { guarded(handler); };
}

/// A slot for connect() that runs the event handler `method` of `owner` with `sender` under guarded():
/// connect(button, &QPushButton::clicked, form, ui::handlerSlot(form, &Form::ButtonClick, button)).
template <typename Owner> auto handlerSlot(Owner* owner, void (Owner::*method)(QObject*), QObject* sender)
{
    return [owner, method, sender] { guarded([&] { (owner->*method)(sender); }); };
}

} // namespace ui
