#pragma once

#include <QDateTime>
#include <QString>

namespace ksv {

// One run of a query file by the scheduler, from the moment it falls due to its end.
struct ScheduledRun
{
    enum class Origin
    {
        OnTime, // at its due time
        Missed, // a due time the machine was off or asleep at, caught up once
        RunNow, // the user asked for it in the tray or window
        Once    // ksv_run --once
    };

    int id = 0;
    QString queryFile; // as the schedule text names it (DOS form)
    QString text;      // the schedule text of its entry
    QDateTime due;     // invalid for RunNow
    Origin origin = Origin::OnTime;
    bool background = false; // "R" in column 36: the runner starts minimised, without the focus
    bool waitEnd = false;    // "W" in column 37: nothing starts beside it
    int passedOver = 0;      // a missed run: earlier due times that are not caught up

    // Runs nobody watches: every question of the runner gets its safe answer.
    bool unattended() const { return origin != Origin::RunNow; }
};

// How a run ended.
struct RunOutcome
{
    bool started = true;
    int exitStatus = 0; // the runner's exit code; -1 when it crashed or could not start
    bool succeeded = false;
    QString failure; // why it failed, for the log, the window and the notification
};

} // namespace ksv
