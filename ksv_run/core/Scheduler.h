#pragma once

#include "RunQueue.h"
#include "ScheduledRun.h"
#include "SchedulerList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace ksv {

class RunLauncher;
class SchedulerLog;
class SchedulerState;

// The scheduler's logic without a window or a timer of its own: the list, the due runs of each
// entry under the missed-run policy, the queue with its wait-for-the-end order, the runs and their
// results. The resident program calls evaluate() at the due times (and at least once a minute);
// `ksv_run --once` calls queueDueThisMinute(). Every time is passed in, so tests drive it with any
// clock.
class Scheduler : public QObject
{
    Q_OBJECT
public:
    struct Upcoming
    {
        QDateTime due;
        QString queryFile;
        int entryNumber = 0;
    };
    struct FinishedRun
    {
        ScheduledRun run;
        QDateTime ended;
        RunOutcome outcome;
    };

    Scheduler(RunLauncher& launcher, SchedulerLog& log, SchedulerState& state, QObject* parent = nullptr);
    ~Scheduler() override;

    // The clock for the start and end lines of runs (evaluate() takes its time as an argument).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Whether entries that never run are named in the log (once each); `--once`, which may run
    // every minute, names them on standard error instead.
    void setLogProblems(bool on) { m_logProblems = on; }

    // Takes a reading of the list. Entries that are new or changed count their due times from
    // `now`. At the first reading the state file gives the times up to which each entry was
    // handled before (unless the scheduler was last ended on purpose), so what fell due while the
    // scheduler did not run is caught up by the missed-run policy. Entries that never run are
    // named in the log once.
    void setList(const SchedulerListReading& list, const QDateTime& now);

    // Queues the runs due up to `now` (at most one per entry: the missed-run policy) and starts
    // what the queue allows.
    void evaluate(const QDateTime& now);
    // Queues the active entries due within the minute of `now` (`ksv_run --once`) and starts what
    // the queue allows; returns how many were queued.
    int queueDueThisMinute(const QDateTime& now);
    // "Run now" for the entry with that number (active or not); false when it names no query file.
    bool runNow(int entryNumber);

    // No run is going on and none is waiting.
    bool idle() const { return m_queue.idle(); }
    // Stops starting runs: the ones waiting are dropped; the ones going on end on their own.
    void stopStarting();
    // Writes the state with the "ended on purpose" mark (Quit, the close command).
    void markEndedOnPurpose();

    // The earliest next due time of the entries that run, or invalid.
    QDateTime nextDue();
    // The next due time of each entry that runs, earliest first.
    QList<Upcoming> upcoming(int count);
    const QList<SchedulerEntry>& entries() const { return m_entries; }
    // Takes the results of earlier sessions back from the log's "ksv_run" lines (the last 50), so
    // the window shows what ran before a restart.
    void restoreResults(const QStringList& logLines);
    // Runs that ended (or were judged), latest last; the last 50 are kept.
    const QList<FinishedRun>& results() const { return m_results; }
    const QList<ScheduledRun>& running() const { return m_queue.running(); }
    const QList<ScheduledRun>& waiting() const { return m_queue.waiting(); }

signals:
    void changed();
    void becameIdle();

private:
    struct Tracked
    {
        Schedule schedule;
        QString queryFile;
        QDateTime handledUntil; // due times before it are handled
        std::optional<QDateTime> next;
        QDateTime nextFrom; // the handledUntil `next` was computed from
        bool nextKnown = false;
    };

    void enqueue(ScheduledRun run);
    void pump();
    void onFinished(int id, const RunOutcome& outcome);
    void record(const ScheduledRun& run, const RunOutcome& outcome);
    void notifyFailure(const ScheduledRun& run, const QString& why);
    void saveState();
    QHash<QString, QDateTime> handledTimes() const;
    QDateTime clockNow() const;
    std::optional<QDateTime> nextOf(Tracked& tracked);

    RunLauncher& m_launcher;
    SchedulerLog& m_log;
    SchedulerState& m_state;
    std::function<QDateTime()> m_clock;

    QList<SchedulerEntry> m_entries;
    QHash<QString, Tracked> m_tracked; // by schedule text, entries that run
    QStringList m_trackedOrder;        // the texts in list order
    bool m_firstReading = true;
    bool m_endedOnPurpose = false;
    bool m_starting = true;
    bool m_logProblems = true;
    QSet<QString> m_reportedProblems; // key + text of entries named in the log
    QSet<QString> m_missingReported;  // query files (upper case) said missing
    RunQueue m_queue;
    int m_nextId = 1;
    QList<FinishedRun> m_results;
};

} // namespace ksv
