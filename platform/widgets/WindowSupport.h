#pragma once

#include "ProgramStart.h"

namespace ksv {

// What ProgramStart needs to show windows: a QApplication and the Qt dialogs.
WindowSupport windowSupport();

} // namespace ksv
