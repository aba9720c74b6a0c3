#pragma once

#include <QLoggingCategory>

namespace ksv {

// Diagnostics of the split container engine, off by default
// ("QT_LOGGING_RULES=ksv.container.debug=true"): backups and restores begun and ended with their
// code, volumes written and put in place, names refused and why, files left incomplete.
Q_DECLARE_LOGGING_CATEGORY(lcContainer)

} // namespace ksv
