#include "MediaLogging.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcMedia, "ksv.media", QtWarningMsg)

} // namespace ksv
