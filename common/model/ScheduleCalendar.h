#pragma once

#include "ScheduleText.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// When a decoded schedule runs, in local time. No widgets, no clock of its own: every function
// takes the times it works on, so the scheduler, its --plan and the tests share one calendar.
//
// A schedule picks days (every day, chosen weekdays, one of the 44 day-of-month positions) and,
// on each chosen day, wall-clock times: "Once at" one time (minute 60 is the next hour), or
// "Each" interval from the window start to the window end inclusive (an interval of 00:00 runs
// once at the window start). A window whose end is earlier than its start runs past midnight and
// belongs to the day it starts on.
//
// Clock changes: a time the clock skips runs at the first valid minute after the gap (a run due
// at that minute anyway runs once); a time the clock shows twice runs once, at its first
// occurrence.
namespace ksv::ScheduleCalendar {

// Whether the day part picks the date. Weekdays with none ticked and an unknown day part pick none.
bool fallsOn(const Schedule& schedule, QDate date);

// The wall-clock times of the runs that belong to one chosen day, as minutes from that day's
// midnight, ascending. A window past midnight and "Once at" 23:60 give minutes of 1440 and more.
// Empty for an unknown time part.
QList<int> runMinutes(const Schedule& schedule);

// Why the schedule can never run, or empty. The "Activated" box is not looked at.
QString neverRunsReason(const Schedule& schedule);

// The instant at which the wall-clock time `minutes` after the midnight of `date` falls, under
// the rules above.
QDateTime instantOf(QDate date, int minutes);

// Every run in [from, to), ascending, each instant once. Does not look at "Activated".
QList<QDateTime> runsBetween(const Schedule& schedule, const QDateTime& from, const QDateTime& to);

// The first run at or after `from` within `horizonDays` days, or nothing.
std::optional<QDateTime> nextRun(const Schedule& schedule, const QDateTime& from, int horizonDays = 400);

// The missed-run policy: what to do with the runs of one query that fell due since the scheduler
// last looked (`dues`: ascending, none later than `now`). At most one run ever comes out of it,
// so a machine that slept through many due times never starts a burst of catch-up runs.
enum class DueKind
{
    Nothing, // nothing fell due
    OnTime,  // the latest due time is at most OnTimeGraceSeconds old: a normal run
    Missed,  // the machine was off or asleep at the latest due time, less than a day ago: run it once now
    TooOld   // the latest missed run is a day old or more: not run
};
inline constexpr qint64 OnTimeGraceSeconds = 120;
inline constexpr qint64 MissedRunMaxAgeSeconds = 24 * 3600;

struct DueDecision
{
    DueKind kind = DueKind::Nothing;
    QDateTime due;      // the latest due time (the one that runs, unless TooOld)
    int passedOver = 0; // earlier due times that will not run
};
DueDecision decideDue(const QList<QDateTime>& dues, const QDateTime& now);

// The schedule in words for the scheduler's window: "Every day at 08:00",
// "Monday, Sunday, every 01:15 from 08:00 to 18:30", "Last day of the month at 23:00".
QString describe(const Schedule& schedule);

} // namespace ksv::ScheduleCalendar
