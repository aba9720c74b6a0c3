#pragma once

#include <QString>

namespace ksv {

// Runs the archive manager window for the program's first argument ("-!" or "-&" followed by
// the archive, or an archive path) as the application's main window, until it closes. Needs
// the application object (QApplication) and the dialogs service already in place. Returns the
// program's exit code.
int runArchiveManager(const QString& argument);

} // namespace ksv
