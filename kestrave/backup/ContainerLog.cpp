/*
 * Defines the ksv.container category, enabled from warnings upward by default.
 */
#include "ContainerLog.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcContainer, "ksv.container", QtWarningMsg)

} // namespace ksv
