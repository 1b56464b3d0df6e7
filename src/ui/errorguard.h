#pragma once

#include <QObject>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

class QWidget;

namespace tamlo::ui {

// Runs one handler of something the user did. A database failure inside it
// is reported with the program's Czech message instead of unwinding through
// Qt's frames; the operation's transaction has already put the data back.
// Returns whether the handler ran through.
bool guarded(QWidget *parent, const std::function<void()> &handler);

namespace detail {

// Calls the handler with as many of the signal's leading arguments as it takes, as Qt does.
template <std::size_t Count, typename Handler, typename Args>
void callWithLeading(const Handler &handler, const Args &args)
{
    constexpr auto leading = std::make_index_sequence<Count>{};
    constexpr bool fits = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<const Handler &, std::tuple_element_t<I, Args>...>;
    }(leading);
    if constexpr (fits)
        [&]<std::size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(args)...); }(leading);
    else if constexpr (Count > 0)
        callWithLeading<Count - 1>(handler, args);
    else
        static_assert(Count > 0, "the handler takes none of the signal's arguments");
}

} // namespace detail

// connect() for a handler that may reach the database. The handler takes the
// signal's leading arguments, or none; the connection lives as long as
// `context`, and a failure is reported over `window`.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QObject *context, QWidget *window,
                                       Handler handler)
{
    return QObject::connect(sender, signal, context, [window, handler](const auto &...args) {
        guarded(window, [&] {
            const auto all = std::forward_as_tuple(args...);
            detail::callWithLeading<sizeof...(args)>(handler, all);
        });
    });
}

// The same, for a widget that is both the context and the window to report over.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QWidget *receiver, Handler handler)
{
    return connectGuarded(sender, signal, receiver, receiver, handler);
}

} // namespace tamlo::ui
