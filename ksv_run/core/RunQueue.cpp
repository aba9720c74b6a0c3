/*
 * Keeps two lists, waiting and running, and moves runs from the first to the second in queue
 * order. enqueue refuses a second waiting run of the same query file. takeStartable scans the
 * waiting list under the wait-for-the-end and one-run-per-file rules. finished removes a run by
 * its id.
 */
#include "RunQueue.h"

#include <algorithm>

namespace ksv {

namespace {

bool sameFile(const QString& a, const QString& b)
{
    // Plain text comparison ignoring case: "C:\Q\A.KQY" and "c:\q\a.kqy" match, but two spellings
    // of one path do not.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool RunQueue::enqueue(const ScheduledRun& run)
{
    const bool alreadyWaiting = std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&](const ScheduledRun& w) {
        return sameFile(w.queryFile, run.queryFile);
    });
    if (alreadyWaiting)
        return false;
    m_waiting << run;
    return true;
}

bool RunQueue::isRunning(const QString& queryFile) const
{
    return std::any_of(m_running.cbegin(), m_running.cend(),
                       [&](const ScheduledRun& r) { return sameFile(r.queryFile, queryFile); });
}

QList<ScheduledRun> RunQueue::takeStartable()
{
    QList<ScheduledRun> started;
    const auto exclusiveRunning = [this] {
        return std::any_of(m_running.cbegin(), m_running.cend(),
                           [](const ScheduledRun& r) { return r.waitEnd; });
    };
    for (qsizetype i = 0; i < m_waiting.size();) {
        // Checked on each pass because a wait-for-the-end run started in this same scan must stop
        // everything after it.
        if (exclusiveRunning())
            break;
        const ScheduledRun& run = m_waiting.at(i);
        if (run.waitEnd) {
            // Starts alone, and holds back everything queued after it until it has started.
            if (!m_running.isEmpty() || i > 0)
                break;
        } else if (isRunning(run.queryFile)) {
            ++i; // waits for its own previous run; others may pass it
            continue;
        }
        m_running << run;
        started << run;
        // i is not advanced because removeAt moves the next waiting run into slot i.
        m_waiting.removeAt(i);
    }
    return started;
}

void RunQueue::finished(int id)
{
    // An unknown id leaves the list as it was.
    m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                   [id](const ScheduledRun& r) { return r.id == id; }),
                    m_running.end());
}

} // namespace ksv
