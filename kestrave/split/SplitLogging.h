#pragma once

#include <QLoggingCategory>

namespace ksv {

// Traces of the cuts and restorations: sizes, pieces, disk prompts and outcomes.
// Off by default; QT_LOGGING_RULES="ksv.split.debug=true" (or "ksv.*=true") turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcSplit)

} // namespace ksv
