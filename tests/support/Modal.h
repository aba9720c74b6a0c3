#pragma once

// Acting on modal windows: a test starts what opens one (exec() does not return until it
// closes), so the action is armed before, and runs from the modal window's event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <type_traits>

namespace ksv::test {

// Runs action once on the next visible modal window of type W (any widget by default), as soon
// as it shows.
template <typename W = QWidget>
void whenModalShows(std::type_identity_t<std::function<void(W*)>> action, int pollMs = 10)
{
    auto* timer = new QTimer;
    timer->setInterval(pollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

} // namespace ksv::test
