/*
 * Turns the list's schedules into runs. setList keeps one Tracked record per distinct schedule
 * text, holding the time up to which its due times are handled. evaluate asks ScheduleCalendar for
 * the due times since then, queues at most one run per entry, and pump hands whatever RunQueue
 * allows to the RunLauncher. The launcher's finished signal returns through onFinished, which
 * frees the queue slot, logs and records the outcome, and pumps again. The handled times are saved
 * to SchedulerState after each change so that a restart can catch up. stopStarting clears
 * m_starting, which makes evaluate and pump start nothing more.
 */
#include "Scheduler.h"

#include "Clock.h"
#include "Drives.h"
#include "NativePath.h"
#include "RunLauncher.h"
#include "ScheduleCalendar.h"
#include "SchedulerLog.h"
#include "SchedulerState.h"
#include "SchedulerTexts.h"
#include "SystemActions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace ksv {

namespace {

// A handled time this far ahead of the clock means the clock was set back: due times are then
// counted from the new time, or nothing would run until the clock caught up.
constexpr qint64 ClockBackToleranceSeconds = 600;
// The cap on m_results, applied both by record and by restoreResults.
constexpr qsizetype KeptResults = 50;

QString fileName(const QString& dosPath)
{
    // lastIndexOf gives -1 when there is no separator, so the +1 yields 0 and the whole string:
    // "C:\Q\daily.kqy" gives "daily.kqy", and "daily.kqy" stays as it is.
    return dosPath.mid(
        std::max(dosPath.lastIndexOf(QLatin1Char('\\')), dosPath.lastIndexOf(QLatin1Char('/'))) + 1);
}

} // namespace

Scheduler::Scheduler(RunLauncher& launcher, SchedulerLog& log, SchedulerState& state, QObject* parent)
    : QObject(parent), m_launcher(launcher), m_log(log), m_state(state), m_clock(&Clock::now)
{
    connect(&m_launcher, &RunLauncher::finished, this, &Scheduler::onFinished);
}

Scheduler::~Scheduler() = default;

QDateTime Scheduler::clockNow() const
{
    return m_clock();
}

void Scheduler::setList(const SchedulerListReading& list, const QDateTime& now)
{
    using namespace SchedulerTexts;
    m_entries = list.entries;

    QStringList problems;
    for (const QString& stray : list.strayLines) {
        if (!m_logProblems)
            break;
        // m_reportedProblems outlives each reading, so a stray line or a bad entry is logged at
        // the first reading that shows it and never again while its text is unchanged.
        if (!m_reportedProblems.contains(stray)) {
            m_reportedProblems.insert(stray);
            problems << strayLine(stray);
        }
    }
    for (const SchedulerEntry& e : std::as_const(m_entries)) {
        const QString id = e.key + QLatin1Char('\t') + e.text;
        if (m_logProblems && !e.problem.isEmpty() && !m_reportedProblems.contains(id)) {
            m_reportedProblems.insert(id);
            problems << badEntry(e.key, e.problem, e.text);
        }
    }
    m_log.write(now, problems);

    // Catching up uses the saved handled times only at the first reading of a session, and not
    // after a Quit.
    const bool catchUp = m_firstReading && !m_state.stoppedOnPurpose();
    QHash<QString, Tracked> tracked;
    m_trackedOrder.clear();
    for (const SchedulerEntry& e : std::as_const(m_entries)) {
        // Entries with the same schedule text share one Tracked record, built from the first of
        // them.
        if (!e.runs() || tracked.contains(e.text))
            continue;
        Tracked t;
        // An unchanged text keeps its progress. A new or changed text starts at now, so due times
        // before the reading are not run, except when catching up.
        if (const auto it = m_tracked.constFind(e.text); it != m_tracked.constEnd()) {
            t = *it;
        } else {
            t.handledUntil = now;
            if (catchUp) {
                // A saved time later than now is ignored, so the entry counts from now.
                if (const auto before = m_state.handled(e.text); before && *before <= now)
                    t.handledUntil = *before;
            }
        }
        t.schedule = e.schedule;
        t.queryFile = e.schedule.queryFile;
        tracked.insert(e.text, t);
        m_trackedOrder << e.text;
    }
    // Rebuilding the hash drops the entries that left the list or stopped running.
    m_tracked = tracked;
    m_firstReading = false;
    saveState();
    emit changed();
}

QHash<QString, QDateTime> Scheduler::handledTimes() const
{
    QHash<QString, QDateTime> times;
    for (auto it = m_tracked.cbegin(); it != m_tracked.cend(); ++it)
        times.insert(it.key(), it->handledUntil);
    return times;
}

void Scheduler::saveState()
{
    m_state.save(handledTimes(), m_endedOnPurpose);
}

void Scheduler::markEndedOnPurpose()
{
    m_endedOnPurpose = true;
    saveState();
}

void Scheduler::evaluate(const QDateTime& now)
{
    using namespace SchedulerTexts;
    // After stopStarting no further due times are handled, so they stay due in the saved state.
    if (!m_starting)
        return;
    // runsBetween leaves out its end, so adding 1 ms keeps a due time that falls exactly at now.
    const QDateTime end = now.addMSecs(1); // due times up to and including now
    bool handledSome = false;
    bool clockBack = false;
    QStringList lines;
    for (const QString& text : std::as_const(m_trackedOrder)) {
        Tracked& t = m_tracked[text];
        // Example: handledUntil 10:30 and a clock set back to 10:00 give secsTo = -1800, which is
        // below -600, so counting restarts at 10:00.
        if (t.handledUntil.secsTo(now) < -ClockBackToleranceSeconds) {
            t.handledUntil = now;
            clockBack = true;
        }
        const QList<QDateTime> dues = ScheduleCalendar::runsBetween(t.schedule, t.handledUntil, end);
        if (dues.isEmpty())
            continue;
        // Advanced even when the decision is Nothing or TooOld, so those due times are never asked
        // for again.
        t.handledUntil = end;
        handledSome = true;
        const ScheduleCalendar::DueDecision decision = ScheduleCalendar::decideDue(dues, now);
        ScheduledRun run;
        run.queryFile = t.queryFile;
        run.text = text;
        run.due = decision.due;
        run.background = t.schedule.background;
        run.waitEnd = t.schedule.waitEnd;
        switch (decision.kind) {
        case ScheduleCalendar::DueKind::OnTime:
            if (decision.passedOver > 0)
                lines << passedOver(t.queryFile, decision.passedOver);
            run.origin = ScheduledRun::Origin::OnTime;
            enqueue(run);
            break;
        case ScheduleCalendar::DueKind::Missed:
            run.origin = ScheduledRun::Origin::Missed;
            run.passedOver = decision.passedOver;
            enqueue(run);
            break;
        // A due time too old to catch up is only listed as a result, with started false; it is not
        // queued and raises no notification.
        case ScheduleCalendar::DueKind::TooOld: {
            lines << tooOld(t.queryFile, decision.due);
            RunOutcome outcome;
            outcome.started = false;
            outcome.failure = QStringLiteral("missed, more than 24 hours old");
            run.origin = ScheduledRun::Origin::Missed;
            m_results << FinishedRun{run, now, outcome};
            break;
        }
        case ScheduleCalendar::DueKind::Nothing:
            break;
        }
    }
    // The clock line goes first so that it comes before the lines it explains.
    if (clockBack)
        lines.prepend(clockWentBack(now));
    m_log.write(now, lines);
    if (handledSome || clockBack)
        saveState();
    // Called even when nothing was queued, so that changed() and becameIdle() still follow each
    // evaluation.
    pump();
}

int Scheduler::queueDueThisMinute(const QDateTime& now)
{
    // Seconds are dropped: 08:15:42 looks at 08:15:00 up to, but not including, 08:16:00.
    // handledUntil is not used or moved.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    int queued = 0;
    for (const QString& text : std::as_const(m_trackedOrder)) {
        const Tracked& t = m_tracked[text];
        const QList<QDateTime> dues = ScheduleCalendar::runsBetween(t.schedule, minute, minute.addSecs(60));
        if (dues.isEmpty())
            continue;
        ScheduledRun run;
        run.queryFile = t.queryFile;
        run.text = text;
        run.due = dues.first();
        run.origin = ScheduledRun::Origin::Once;
        run.background = t.schedule.background;
        run.waitEnd = t.schedule.waitEnd;
        enqueue(run);
        ++queued;
    }
    pump();
    return queued;
}

bool Scheduler::runNow(int entryNumber)
{
    // Searches every entry, so an entry that is not active can still be run by hand.
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                 [entryNumber](const SchedulerEntry& e) { return e.number == entryNumber; });
    if (it == m_entries.cend() || it->schedule.queryFile.trimmed().isEmpty())
        return false;
    ScheduledRun run;
    run.queryFile = it->schedule.queryFile;
    run.text = it->text;
    run.origin = ScheduledRun::Origin::RunNow;
    run.background = it->schedule.background;
    run.waitEnd = it->schedule.waitEnd;
    enqueue(run);
    pump();
    return true;
}

void Scheduler::enqueue(ScheduledRun run)
{
    // The id is used up even when the queue drops the run, so ids are never reused.
    run.id = m_nextId++;
    if (!m_queue.enqueue(run))
        m_log.write(clockNow(),
                    SchedulerTexts::stillRunning(run.queryFile, run.due.isValid() ? run.due : clockNow()));
}

void Scheduler::pump()
{
    using namespace SchedulerTexts;
    bool progress = true;
    // A run that ends at once (a missing file or a failed start) frees its slot, which may let
    // more runs start, so the loop repeats until a pass makes no such progress.
    while (progress && m_starting) {
        progress = false;
        for (const ScheduledRun& run : m_queue.takeStartable()) {
            const QString upper = run.queryFile.toUpper();
            const QString native = NativePath::of(run.queryFile);
            // m_missingReported is keyed in upper case, so spellings that differ only in case
            // count as one file; a scheduled run of a file already reported is dropped silently
            // until the file is found again.
            if (native.isEmpty() || !QFileInfo(native).isFile()) {
                // Said once for scheduled runs; a "Run now" always gets its answer.
                if (!m_missingReported.contains(upper) || !run.unattended()) {
                    m_missingReported.insert(upper);
                    m_log.write(clockNow(), missingQueryFile(run.queryFile));
                    RunOutcome outcome;
                    outcome.started = false;
                    outcome.exitStatus = -1;
                    outcome.failure = queryFileMissing();
                    record(run, outcome);
                    if (run.unattended())
                        notifyFailure(run, outcome.failure);
                }
                // The slot is freed at once, because no finished signal will follow for this run.
                m_queue.finished(run.id);
                progress = true;
                continue;
            }
            m_missingReported.remove(upper);
            switch (run.origin) {
            case ScheduledRun::Origin::OnTime:
            case ScheduledRun::Origin::Once:
                m_log.write(clockNow(), startOnTime(run.queryFile, run.due));
                break;
            case ScheduledRun::Origin::RunNow:
                m_log.write(clockNow(), startRunNow(run.queryFile));
                break;
            case ScheduledRun::Origin::Missed:
                m_log.write(clockNow(), startMissed(run.queryFile, run.due, run.passedOver));
                break;
            }
            QString why;
            if (!m_launcher.start(run, &why)) {
                m_log.write(clockNow(), cannotStart(run.queryFile, why));
                RunOutcome outcome;
                outcome.started = false;
                outcome.exitStatus = -1;
                outcome.failure = why;
                record(run, outcome);
                if (run.unattended())
                    notifyFailure(run, why);
                m_queue.finished(run.id);
                progress = true;
            }
        }
    }
    // becameIdle is how the --once mode and a shutdown learn that the last run has ended.
    emit changed();
    if (m_queue.idle())
        emit becameIdle();
}

void Scheduler::onFinished(int id, const RunOutcome& outcome)
{
    using namespace SchedulerTexts;
    const auto& running = m_queue.running();
    const auto it =
        std::find_if(running.cbegin(), running.cend(), [id](const ScheduledRun& r) { return r.id == id; });
    if (it == running.cend())
        return;
    // Copied before finished() erases the element the iterator points to.
    const ScheduledRun run = *it;
    m_queue.finished(id);
    m_log.write(clockNow(), outcome.succeeded ? endOk(run.queryFile, outcome.exitStatus)
                                              : endFailed(run.queryFile, outcome.failure));
    record(run, outcome);
    if (!outcome.succeeded && run.unattended())
        notifyFailure(run, outcome.failure);
    pump();
}

void Scheduler::restoreResults(const QStringList& logLines)
{
    static const QRegularExpression ended(
        QStringLiteral("^ksv_run (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) End of (.+?)(?:, exit status "
                       "(-?\\d+)\\. ---> OK "
                       "|: (.*)\\. ---> ERRORS !)$"));
    static const QRegularExpression missing(QStringLiteral(
        "^ksv_run (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) The query file (.+) does not exist: "));
    QList<FinishedRun> earlier;
    // Reads from the newest line backwards and stops at KeptResults, so only the latest matching
    // lines are parsed. prepend restores their order, oldest first.
    for (qsizetype i = logLines.size() - 1; i >= 0 && earlier.size() < KeptResults; --i) {
        const QString& line = logLines.at(i);
        if (!line.startsWith(QLatin1String("ksv_run ")))
            continue;
        FinishedRun result;
        QRegularExpressionMatch m = ended.match(line);
        if (m.hasMatch()) {
            // Only the OK form fills group 3; in the ERRORS form group 4 carries the reason.
            result.outcome.succeeded = m.capturedLength(3) > 0;
            result.outcome.exitStatus = result.outcome.succeeded ? m.captured(3).toInt() : -1;
            result.outcome.failure = m.captured(4);
        } else if ((m = missing.match(line)).hasMatch()) {
            result.outcome.started = false;
            result.outcome.exitStatus = -1;
            result.outcome.failure = SchedulerTexts::queryFileMissing();
        } else {
            continue;
        }
        result.ended = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        result.run.queryFile = m.captured(2);
        earlier.prepend(result);
    }
    // Results from earlier sessions go before this session's results; the oldest are dropped first
    // when there are more than 50.
    m_results = earlier + m_results;
    while (m_results.size() > KeptResults)
        m_results.removeFirst();
    emit changed();
}

void Scheduler::record(const ScheduledRun& run, const RunOutcome& outcome)
{
    m_results << FinishedRun{run, clockNow(), outcome};
    while (m_results.size() > KeptResults)
        m_results.removeFirst();
}

void Scheduler::notifyFailure(const ScheduledRun& run, const QString& why)
{
    const QString logFile =
        m_log.path().isEmpty() ? QString() : DosPath::fromNative(m_log.path()).value_or(m_log.path());
    systemActions().notify(SchedulerTexts::failureSummary(fileName(run.queryFile)),
                           SchedulerTexts::failureBody(run.queryFile, why, logFile));
}

void Scheduler::stopStarting()
{
    m_starting = false;
    // Runs already running are kept, so becameIdle comes later from pump, after onFinished has
    // handled the last of them.
    m_queue.dropWaiting();
    emit changed();
    if (m_queue.idle())
        emit becameIdle();
}

std::optional<QDateTime> Scheduler::nextOf(Tracked& t)
{
    // The cached time is recomputed when it was never computed, when handledUntil has moved since,
    // or when it now lies before handledUntil; nextRun gives nothing for a schedule with no
    // further run.
    if (!t.nextKnown || t.nextFrom != t.handledUntil || (t.next && *t.next < t.handledUntil)) {
        t.next = ScheduleCalendar::nextRun(t.schedule, t.handledUntil);
        t.nextFrom = t.handledUntil;
        t.nextKnown = true;
    }
    return t.next;
}

QDateTime Scheduler::nextDue()
{
    QDateTime earliest;
    for (const QString& text : std::as_const(m_trackedOrder)) {
        const auto next = nextOf(m_tracked[text]);
        if (next && (!earliest.isValid() || *next < earliest))
            earliest = *next;
    }
    return earliest;
}

QList<Scheduler::Upcoming> Scheduler::upcoming(int count)
{
    QList<Upcoming> list;
    for (const SchedulerEntry& e : std::as_const(m_entries)) {
        const auto it = m_tracked.find(e.text);
        if (!e.runs() || it == m_tracked.end())
            continue;
        // Entries that share a text also share the tracked time, so each of them is listed with
        // its own number.
        if (const auto next = nextOf(*it))
            list << Upcoming{*next, e.schedule.queryFile, e.number};
    }
    // The stable sort keeps list order among runs due at the same time before the list is cut to
    // count.
    std::stable_sort(list.begin(), list.end(),
                     [](const Upcoming& a, const Upcoming& b) { return a.due < b.due; });
    if (list.size() > count)
        list.resize(count);
    return list;
}

} // namespace ksv
