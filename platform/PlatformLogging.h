#pragma once

#include <QLoggingCategory>

namespace ksv {

// Traces of the platform layer for bug reports, off by default; QT_LOGGING_RULES turns them on
// ("ksv.platform*.debug=true", or "ksv.*=true" for every trace of the programs).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // ksv.platform: backends chosen, environment, programs started
Q_DECLARE_LOGGING_CATEGORY(lcDrives)   // ksv.platform.drives: the drive table, labels, eject, format
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)  // ksv.dialogs: every question and its answer

} // namespace ksv
