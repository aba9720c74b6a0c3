#pragma once

#include <functional>

namespace ksv::BackgroundWork {

// Runs work on a thread of its own and returns once it has ended. Meanwhile the calling
// (interface) thread runs a local event loop, as a modal window does: the windows stay painted
// and take keys and clicks (Esc, Quit), so a handler may ask the work to stop. The work never
// touches widgets nor the event loop; what it reports reaches the interface thread through
// queued signals. Without an application object the work runs on the caller's thread.
void run(const std::function<void()>& work);

} // namespace ksv::BackgroundWork
