#include "SleepWatcher.h"

namespace ksv {

SleepWatcher::~SleepWatcher() = default;

} // namespace ksv
