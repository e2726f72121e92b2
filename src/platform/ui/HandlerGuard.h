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
