/*
 * Command-line modes of ksv_run other than the resident scheduler: the usage text, --plan, which
 * prints the due times between two local minutes, and --once, which starts what is due in the
 * current minute and waits for it. Both modes read the settings through readSettingsFile and print
 * the list's problems on standard error first. once builds its own Scheduler with an empty
 * SchedulerState and a ProcessRunLauncher, then blocks in an event loop until becameIdle.
 */
#include "SchedulerCommands.h"

#include "Clock.h"
#include "PackageConstants.h"
#include "ProgramFolder.h"
#include "RunLauncher.h"
#include "ScheduleCalendar.h"
#include "Scheduler.h"
#include "SchedulerLog.h"
#include "SchedulerState.h"
#include "Settings.h"
#include "SettingsWatch.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace ksv::SchedulerCommands {

namespace {

void printLine(FILE* stream, const QString& text)
{
    // Written as UTF-8 bytes with fwrite, whatever the console's code page.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The list's entries that never run, on standard error.
void printProblems(const SchedulerListReading& list)
{
    for (const QString& stray : list.strayLines)
        printLine(stderr, QStringLiteral("ksv_run: [RunServiceKsv]: ") + stray);
    for (const SchedulerEntry& e : list.entries) {
        if (!e.problem.isEmpty())
            printLine(stderr, QStringLiteral("ksv_run: entry %1 never runs: %2").arg(e.key, e.problem));
    }
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage: ksv_run                    the resident scheduler (tray icon or small window)\n"
        "       ksv_run --plan FROM TO    print the runs between two local times\n"
        "                                 (YYYY-MM-DDTHH:MM, FROM included, TO excluded)\n"
        "       ksv_run --once            start what is due now, wait for it, end");
}

std::optional<QDateTime> parseLocalMinute(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    // The pattern accepts any two digits, so the ranges are checked here; QDate rejects dates such
    // as month 02, day 30.
    if (!date.isValid() || hour > 23 || minute > 59)
        return std::nullopt;
    // The time is passed as minutes of the day: 07:30 gives 450.
    return ScheduleCalendar::instantOf(date, hour * 60 + minute);
}

QStringList planLines(const SchedulerListReading& list, const QDateTime& from, const QDateTime& to)
{
    struct Line
    {
        qint64 at;
        qsizetype order;
        QString text;
    };
    QList<Line> lines;
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        const SchedulerEntry& e = list.entries.at(i);
        if (!e.runs())
            continue;
        for (const QDateTime& t : ScheduleCalendar::runsBetween(e.schedule, from, to))
            lines << Line{t.toSecsSinceEpoch(), i,
                          t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('\t') +
                              e.schedule.queryFile};
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        // Equal times keep the list order of their entries, so the output does not depend on the
        // order of the loops.
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    QStringList out;
    out.reserve(lines.size());
    for (const Line& l : std::as_const(lines))
        out << l.text;
    return out;
}

IniDocument readSettingsFile()
{
    const QString path = Settings::settingsFilePath();
    // Up to 20 attempts 100 ms apart, about 1.9 s of waiting, for a reading that
    // readStableSettings accepts; after that the file is read as it is.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        if (auto settings = readStableSettings(path, nullptr))
            return *settings;
    }
    return IniDocument::fromFile(path);
}

int plan(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        printLine(stderr, usage());
        // Exit status 2 for wrong arguments, whether the count or the form of the times is wrong.
        return 2;
    }
    const auto from = parseLocalMinute(arguments.at(0));
    const auto to = parseLocalMinute(arguments.at(1));
    if (!from || !to) {
        printLine(stderr, QStringLiteral("ksv_run: times are written YYYY-MM-DDTHH:MM (local time)."));
        return 2;
    }
    const SchedulerListReading list = readSchedulerList(readSettingsFile());
    printProblems(list);
    QByteArray out;
    for (const QString& line : planLines(list, *from, *to)) {
        out += line.toUtf8();
        out += '\n';
        // The output is written in chunks of more than 64 KiB, so a long span does not collect all
        // of it in memory.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int once()
{
    SchedulerLog log(ProgramFolder::native() + LogFileName);
    SchedulerState state; // nothing is remembered between two --once
    ProcessRunLauncher launcher;
    Scheduler scheduler(launcher, log, state);
    const QDateTime now = Clock::now();
    const SchedulerListReading list = readSchedulerList(readSettingsFile());
    printProblems(list);
    // The problems were already printed on standard error, and a run every minute would otherwise
    // write them into the log.
    scheduler.setLogProblems(false);
    scheduler.setList(list, now);
    scheduler.queueDueThisMinute(now);
    // When nothing started, becameIdle was already emitted inside queueDueThisMinute, before any
    // connection, so the loop is entered only when something is left to wait for.
    if (!scheduler.idle()) {
        QEventLoop loop;
        QObject::connect(&scheduler, &Scheduler::becameIdle, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const auto& results = scheduler.results();
    // Exit status 1 when any result failed, including a missing query file or a failed start; when
    // nothing was due, all_of on the empty list gives 0.
    const bool allOk = std::all_of(results.cbegin(), results.cend(),
                                   [](const Scheduler::FinishedRun& r) { return r.outcome.succeeded; });
    return allOk ? 0 : 1;
}

} // namespace ksv::SchedulerCommands
