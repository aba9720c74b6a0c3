#include "PlatformLogging.h"

namespace ksv {

// Each category starts with only warnings and more severe messages enabled.
Q_LOGGING_CATEGORY(lcPlatform, "ksv.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDrives, "ksv.platform.drives", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDialogs, "ksv.dialogs", QtWarningMsg)

} // namespace ksv
