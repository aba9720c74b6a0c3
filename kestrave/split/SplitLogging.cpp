/*
 * Defines the split logging category; messages below warning level are off by default.
 */
#include "SplitLogging.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcSplit, "ksv.split", QtWarningMsg)

} // namespace ksv
