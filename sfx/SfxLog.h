#pragma once

#include <QLoggingCategory>

namespace ksv {

// Diagnostics of the self-extractor, off by default ("QT_LOGGING_RULES=ksv.sfx.debug=true"): the
// settings and archive it found, the folder and files chosen, the answers that changed the run,
// the outcome and the command line.
Q_DECLARE_LOGGING_CATEGORY(lcSfx)

} // namespace ksv
