#pragma once

#include <QIcon>

namespace ksv {

// The scheduler's icon, drawn rather than shipped: a clock face, with a red mark while the last
// scheduled run failed.
QIcon schedulerIcon(bool lastRunFailed);

} // namespace ksv
