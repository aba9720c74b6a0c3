#pragma once

#include <QLoggingCategory>

namespace ksv {

// Traces of the query runs: what each run loads, builds, copies and purges, and its results.
// Off by default; QT_LOGGING_RULES="ksv.runner.debug=true" (or "ksv.*=true") turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcRunner)

} // namespace ksv
