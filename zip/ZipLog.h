#pragma once

#include <QLoggingCategory>

namespace ksv {

// Diagnostics of the zip engine, off by default ("QT_LOGGING_RULES=ksv.zip.debug=true"): the
// archives opened, committed and rolled back, the entries and files left out and why, and the
// code every operation returns.
Q_DECLARE_LOGGING_CATEGORY(lcZip)

} // namespace ksv
