#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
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
/// shown by handleException() (an error of no known type as reportCaught() shows it) and control returns to the
/// caller. True when the handler ran to its end.
template <typename F> bool guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& error) {
        handleException(error);
        return false;
    } catch (...) {
        reportCaught(Report::Now);
        return false;
    }
}

/// A handler for connect(), QTimer::singleShot() or QMetaObject::invokeMethod() that runs the callable it holds
/// under guarded() with the signal's arguments the callable takes, so that what it raises is shown and goes no
/// further into Qt's signal machinery.
template <typename F> class GuardedSlot
{
public:
    explicit GuardedSlot(F handler) : m_handler(std::move(handler)) {}

    template <typename... Args>
        requires std::invocable<F&, Args...>
    void operator()(Args&&... args)
    {
        guarded([&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }

private:
    F m_handler;
};

/// The handler `handler` (a lambda or other callable) under guarded():
/// connect(action, &QAction::triggered, this, ui::guardedSlot([this](bool on) { apply(on); })).
template <typename F> auto guardedSlot(F handler)
{
    return GuardedSlot<F>(std::move(handler));
}

/// The member function `method` of `owner` under guarded():
/// connect(timer, &QTimer::timeout, this, ui::guardedSlot(this, &Marks::layOut)).
template <typename Owner, typename Method>
    requires std::is_member_function_pointer_v<Method>
auto guardedSlot(Owner* owner, Method method)
{
    return guardedSlot(std::bind_front(method, owner));
}

/// A slot for connect() that runs the event handler `method` of `owner` with `sender` under guarded():
/// connect(button, &QPushButton::clicked, form, ui::handlerSlot(form, &Form::ButtonClick, button)).
template <typename Owner> auto handlerSlot(Owner* owner, void (Owner::*method)(QObject*), QObject* sender)
{
    return [owner, method, sender] { guarded([&] { (owner->*method)(sender); }); };
}

} // namespace ui
