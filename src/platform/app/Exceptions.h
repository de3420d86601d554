#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Exceptions and the Qt event loop.
//
// Qt does not let exceptions cross its event loop, so no exception of the module may leave a slot
// or an event handler. Three pieces keep it so:
//
//  * Slot(obj, &Form::B_ConfirmaClick) / Slot(obj, lambda): wraps a handler for connect(). An
//    exception that escapes the handler goes to the application's exception handler (the error
//    form the module installs) and never reaches Qt. Every connect() of the module uses it.
//  * Guarded(sender, fn): the same for a block of code, for event-handler overrides of classes
//    that are not derived from the base forms (the base forms guard their own event()).
//  * korva::app::Application::notify() (the host's application object) catches what still gets
//    through and hands it to the same handler.
//
// SilentAbort (thrown by Abort()) ends a handler quietly: the wrappers swallow it and nothing is
// shown, as an operator action that was refused and already explained.
namespace korva::app {

class SilentAbort : public std::exception {
public:
    SilentAbort() = default;
    ~SilentAbort() override;
    const char* what() const noexcept override;
};

// Ends the current handler without a message.
[[noreturn]] void Abort();

// The handler of every exception that escapes a handler: (the object whose handler raised it,
// the exception). The module installs its error form here; without one, the text goes to the log.
using ExceptionHandler = std::function<void(QObject* sender, std::exception_ptr error)>;
void SetExceptionHandler(ExceptionHandler handler);
bool HasExceptionHandler();

// Hands an exception to the installed handler. A SilentAbort is dropped; an exception raised by
// the handler itself is logged and dropped (there is nobody left to show it).
void HandleException(QObject* sender, std::exception_ptr error) noexcept;

// The exception's own message (what() as UTF-8), "" for a SilentAbort, a fixed text otherwise.
QString ExceptionMessage(std::exception_ptr error);

template <class Fn>
void Guarded(QObject* sender, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (const SilentAbort&) {
    } catch (...) {
        HandleException(sender, std::current_exception());
    }
}

// A guarded handler for connect(): calls the member function (or callable) with the signal's
// arguments when it takes them, without them otherwise.
template <class Obj, class Fn>
auto Slot(Obj* obj, Fn fn)
{
    return [obj, fn](auto&&... args) {
        Guarded(obj, [&] {
            if constexpr (std::is_member_function_pointer_v<Fn>) {
                if constexpr (std::is_invocable_v<Fn, Obj*, decltype(args)...>)
                    std::invoke(fn, obj, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(fn, obj);
            } else {
                if constexpr (std::is_invocable_v<Fn, decltype(args)...>)
                    std::invoke(fn, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(fn);
            }
        });
    };
}

} // namespace korva::app
