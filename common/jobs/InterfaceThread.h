#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace ksv::InterfaceThread {

// True on the application's own thread (the one that owns the windows), and in a process
// without an application object, where every thread counts as its own interface.
bool isCurrent();

// Runs fn on the interface thread and waits for its result. On the interface thread itself it
// runs at once. The interface thread must be running an event loop (the application's, a
// modal window's or WorkerJob::exec's): a worker that asks while it is blocked waits for it.
template <class F> auto call(F&& fn) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    if (isCurrent())
        return fn();
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<F>(fn),
                                  Qt::BlockingQueuedConnection);
    } else {
        std::optional<R> result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result.emplace(fn()); }, Qt::BlockingQueuedConnection);
        return std::move(*result);
    }
}

// Runs fn on the interface thread without waiting; calls posted by one thread run in the order
// they were posted, and before any later call() of that thread. Runs at once on the interface
// thread itself.
void post(std::function<void()> fn);

} // namespace ksv::InterfaceThread
