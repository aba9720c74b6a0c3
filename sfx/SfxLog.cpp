#include "SfxLog.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcSfx, "ksv.sfx", QtWarningMsg)

} // namespace ksv
