#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

// Start at login for the scheduler: an XDG autostart entry for `ksv_run` exists exactly while
// [general] `automate` is 1. The runner's automatic-launch box, the query editor's close and the
// scheduler's own start keep it in step.
namespace ksv::SchedulerAutostart {

// $XDG_CONFIG_HOME/autostart/ksv_run.desktop (~/.config/autostart/... when the variable is unset
// or relative).
QString entryPath();

// The entry for the scheduler executable. A program folder fixed by KESTRAVE_HOME is passed on
// (the desktop starts programs without it); empty: none.
QByteArray entryText(const QString& executable, const QString& programFolderOverride);

// Writes the entry (through AtomicFile, only when its text changes) when `automate` is true and
// removes it when false. Fails when the file cannot be written or removed, and when the scheduler
// is not installed beside the running program (then nothing is written).
Status apply(bool automate);

// apply() with [general] `automate` of the settings file (default 1).
Status applyFromSettings();

} // namespace ksv::SchedulerAutostart
