/*
 * Inline builders for every text the scheduler shows or logs. Times in messages go through when,
 * at minute precision, while log lines start with logPrefix, at second precision. Messages about a
 * run's end or failure append okMark or errorsMark, so a finished run is marked with one of the
 * two. The lowercase reasons without a final stop are built to fill the "why" slot of the
 * sentences that end in a period.
 */
#pragma once

#include <QDateTime>
#include <QString>

// The scheduler's own texts: log lines, notifications, the window's words, kept in one place.
// Every log line of the scheduler begins with "ksv_run", then the date and time.
namespace ksv::SchedulerTexts {

inline QString when(const QDateTime& t)
{
    // Only hours and minutes are shown; seconds are dropped because due times fall on whole
    // minutes.
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

inline QString logPrefix(const QDateTime& now)
{
    // The trailing space lets the caller append the text directly after the prefix.
    return QStringLiteral("ksv_run ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QLatin1Char(' ');
}

inline QString okMark()
{
    return QStringLiteral(" ---> OK ");
}
inline QString errorsMark()
{
    return QStringLiteral(" ---> ERRORS !");
}

inline QString started(int active, int entries)
{
    // Two chained arg calls fill %1 with the running count and %2 with the total, for example "3
    // of 5 entries".
    return QStringLiteral("Scheduler started: %1 of %2 entries of the list run at their times.")
        .arg(active)
        .arg(entries);
}
inline QString listRead(int active, int entries)
{
    return QStringLiteral("Scheduler list read again: %1 of %2 entries run at their times.")
        .arg(active)
        .arg(entries);
}
inline QString ended()
{
    return QStringLiteral("Scheduler ended.");
}
inline QString endingAfterRuns(int running)
{
    return QStringLiteral("Scheduler ending: nothing more starts; it waits for the %1 run(s) going on.")
        .arg(running);
}
// The scheduler's window once it ends but still waits for runs.
inline QString endingStatus()
{
    return QStringLiteral("The scheduler is ending: nothing more starts. It waits for the runs going on.");
}
inline QString automationOff()
{
    return QStringLiteral("Automatic launch is off ([general] automate=0): the scheduler ends.");
}
inline QString badEntry(const QString& key, const QString& problem, const QString& text)
{
    // The single multi-argument arg call fills all three in one pass, so a percent sign followed
    // by a digit inside the problem or the text is left as it is.
    return QStringLiteral("Entry %1 of [RunServiceKsv] never runs: %2. Text: \"%3\"").arg(key, problem, text);
}
inline QString strayLine(const QString& what)
{
    return QStringLiteral("[RunServiceKsv]: %1.").arg(what);
}
inline QString startOnTime(const QString& file, const QDateTime& due)
{
    return QStringLiteral("Start of %1, due %2.").arg(file, when(due));
}
inline QString startMissed(const QString& file, const QDateTime& due, int passedOver)
{
    // For example, passedOver 0 ends the sentence after "runs now."; passedOver 3 adds "; 3
    // earlier due time(s) are not caught up." before the final period.
    QString text =
        QStringLiteral("Start of %1: its run due %2 was missed (the computer was off or asleep) and runs now")
            .arg(file, when(due));
    if (passedOver > 0)
        text += QStringLiteral("; %1 earlier due time(s) are not caught up").arg(passedOver);
    return text + QLatin1Char('.');
}
inline QString startRunNow(const QString& file)
{
    return QStringLiteral("Start of %1, asked for by the user.").arg(file);
}
inline QString tooOld(const QString& file, const QDateTime& due)
{
    return QStringLiteral(
               "The run of %1 due %2 was missed (the computer was off or asleep) and is more than 24 hours "
               "old: not run.")
        .arg(file, when(due));
}
inline QString passedOver(const QString& file, int count)
{
    // The count is an integer, so it goes in through its own arg call after the file name.
    return QStringLiteral("%1: %2 earlier due time(s) passed while the scheduler could not run them.")
        .arg(file)
        .arg(count);
}
inline QString stillRunning(const QString& file, const QDateTime& due)
{
    return QStringLiteral("The run of %1 due %2 is not queued: a run of it is already waiting.")
        .arg(file, when(due));
}
inline QString clockWentBack(const QDateTime& now)
{
    return QStringLiteral("The clock went back to %1: due times are counted again from now.").arg(when(now));
}
inline QString endOk(const QString& file, int status)
{
    // Status 0 gives "End of f, exit status 0. ---> OK ", with the mark after the sentence's
    // period.
    return QStringLiteral("End of %1, exit status %2.").arg(file).arg(status) + okMark();
}
inline QString endFailed(const QString& file, const QString& why)
{
    // The reason comes before the mark, for example "End of f: the runner stopped abnormally. --->
    // ERRORS !".
    return QStringLiteral("End of %1: %2.").arg(file, why) + errorsMark();
}
inline QString missingQueryFile(const QString& file)
{
    // The missing query file is logged as an error as well, even though no runner was started.
    return QStringLiteral("The query file %1 does not exist: not run (said once, until it exists again).")
               .arg(file) +
           errorsMark();
}
inline QString cannotStart(const QString& file, const QString& why)
{
    return QStringLiteral("Cannot start the runner for %1: %2.").arg(file, why) + errorsMark();
}

// Why a run failed.
inline QString crashed()
{
    return QStringLiteral("the runner stopped abnormally");
}
inline QString exitStatus(int status)
{
    return QStringLiteral("the runner ended with exit status %1").arg(status);
}
inline QString noSummary()
{
    return QStringLiteral("the runner ended before its summary (stopped by the user?)");
}
inline QString errorsInRun(const QString& detail)
{
    return QStringLiteral("errors in the run (%1)").arg(detail);
}
inline QString runnerMissing()
{
    return QStringLiteral("the runner kestrave is not installed beside ksv_run");
}
inline QString queryFileMissing()
{
    return QStringLiteral("the query file does not exist");
}

// Notifications of failed scheduled runs.
inline QString failureSummary(const QString& fileName)
{
    return QStringLiteral("Scheduled backup failed: %1").arg(fileName);
}
inline QString failureBody(const QString& file, const QString& why, const QString& logFile)
{
    // The body puts the log file's path on a line of its own after the reason.
    return QStringLiteral("%1: %2.\nSee the log: %3").arg(file, why, logFile);
}

// The window and the tray.
inline QString windowTitle()
{
    return QStringLiteral("Kestrave scheduler");
}
// The state column of an entry; why an entry never runs goes in its schedule column.
inline QString entryState(bool active, const QString& problem)
{
    // A problem takes precedence over the active flag, so an active entry that can never run still
    // shows "Never runs".
    if (!problem.isEmpty())
        return QStringLiteral("Never runs");
    return active ? QStringLiteral("Active") : QStringLiteral("Not activated (not run)");
}
inline QString resultText(bool succeeded, const QString& failure)
{
    // A failure reads "Failed: " followed by the reason as given.
    return succeeded ? QStringLiteral("OK") : QStringLiteral("Failed: ") + failure;
}
inline QString nothingScheduled()
{
    return QStringLiteral("Nothing is scheduled.");
}
inline QString noResultYet()
{
    return QStringLiteral("No run yet.");
}
inline QString nextRunTip(const QString& when, const QString& file)
{
    // Two spaces separate the time from the file name.
    return QStringLiteral("Next: %1  %2").arg(when, file);
}

} // namespace ksv::SchedulerTexts
