#pragma once

#include <QString>

// The archive manager of the add-on (the pages "Extract" and " ZIP <---> EXE"), opened for an
// argument naming a ZIP or self-extracting archive. Runs it as the program's main window and
// returns the program's exit code once it has closed.
int runArchiveManager(const QString& argument);
