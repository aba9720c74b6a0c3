#pragma once

#include "SchedulerList.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The one-shot commands of ksv_run, without the resident part:
//   ksv_run --plan FROM TO   every run of the active entries in [FROM, TO), nothing started
//   ksv_run --once           starts what is due in the current minute, waits for it, ends
namespace ksv::SchedulerCommands {

// A local time written "YYYY-MM-DDTHH:MM", under the calendar's rules for times the clock skips
// or shows twice; nothing when the text is not of that form.
std::optional<QDateTime> parseLocalMinute(const QString& text);

// The lines --plan prints: "YYYY-MM-DD HH:MM", a tab and the query file, in time order and then
// in the list's order.
QStringList planLines(const SchedulerListReading& list, const QDateTime& from, const QDateTime& to);

// The settings file read when it stands still (a few tries), else as it is.
IniDocument readSettingsFile();

// Exit codes: 0 done (--once: every run succeeded or nothing was due), 1 a run failed, 2 bad usage.
int plan(const QStringList& arguments);
int once();

QString usage();

} // namespace ksv::SchedulerCommands
