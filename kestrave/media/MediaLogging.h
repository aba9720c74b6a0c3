#pragma once

#include <QLoggingCategory>

namespace ksv {

// Traces of the medium check and the copy step: drive checks, labels, prompts and copy results.
// Off by default; QT_LOGGING_RULES="ksv.media.debug=true" (or "ksv.*=true") turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)

} // namespace ksv
