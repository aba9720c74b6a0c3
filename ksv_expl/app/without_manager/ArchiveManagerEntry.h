#pragma once

#include <QString>

namespace ksv {

// Stands in for the archive manager's entry (ksv_expl/manager) in a build without it: the same
// call, which only says that the archive manager is not part of this program.
int runArchiveManager(const QString& argument);

} // namespace ksv
