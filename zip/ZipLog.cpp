#include "ZipLog.h"

namespace ksv {

Q_LOGGING_CATEGORY(lcZip, "ksv.zip", QtWarningMsg)

} // namespace ksv
