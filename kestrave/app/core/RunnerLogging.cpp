/*
 * Defines the runner's trace category; messages below warning level stay off unless logging rules
 * enable them.
 */
#include "RunnerLogging.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcRunner, "ksv.runner", QtWarningMsg)

} // namespace ksv
