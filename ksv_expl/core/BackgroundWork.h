#pragma once

#include <functional>

namespace ksv::BackgroundWork {

// Runs work on a thread of its own and returns when it has ended. Meanwhile the calling
// (interface) thread keeps serving its events in a local loop, as a modal window does: windows
// stay painted, keys such as Esc and Quit arrive, and queued signals of the work (the engine's
// progress) are delivered in the order they were sent, all of them before this returns. The
// work itself never touches the event loop. Without an application object the work runs at once
// on the calling thread.
void run(const std::function<void()>& work);

} // namespace ksv::BackgroundWork
