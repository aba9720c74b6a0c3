#pragma once

#include "ScheduledRun.h"

#include <QList>

namespace ksv {

// The order in which due runs start. Runs are started in the order they were queued (due time,
// then list order). A "wait for the end" run starts only when nothing else runs, and while it runs
// nothing starts beside it: runs falling due meanwhile wait their turn. Other runs start at once,
// beside each other, unless a waiting "wait for the end" run is ahead of them. A query file never
// runs twice at once: its next run waits for the previous one, and a run of a query file already
// waiting is not queued a second time.
class RunQueue
{
public:
    // False when a run of the same query file is already waiting (the new one is dropped).
    bool enqueue(const ScheduledRun& run);
    // Takes the runs that may start now, in order, and counts them as running.
    QList<ScheduledRun> takeStartable();
    // A run ended (or could not start).
    void finished(int id);
    // Forgets the runs that have not started.
    void dropWaiting() { m_waiting.clear(); }

    const QList<ScheduledRun>& waiting() const { return m_waiting; }
    const QList<ScheduledRun>& running() const { return m_running; }
    bool idle() const { return m_waiting.isEmpty() && m_running.isEmpty(); }
    bool isRunning(const QString& queryFile) const;

private:
    QList<ScheduledRun> m_waiting;
    QList<ScheduledRun> m_running;
};

} // namespace ksv
