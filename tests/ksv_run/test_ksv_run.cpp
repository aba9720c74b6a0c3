// The real ksv_run and kestrave on the simulated platform: --plan over whole years (a leap year
// and both clock changes of two zones) against a table this test computes its own way, --once at
// the due minute starting real backups, failures notified, and the resident program: one instance
// per user, the close command, a run missed while the computer was off, the settings file watched,
// the autostart entry.
#include "IniFile.h"
#include "ScheduleText.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "WindowRegistry.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ksv;

Q_DECLARE_METATYPE(ksv::Schedule)

namespace {

QStringList archiveNames(const QString& path)
{
    ZipMaster zip;
    zip.setFileName(path);
    QStringList names;
    for (const ZipEntry& e : zip.ZipContents())
        names << e.FileName;
    names.sort();
    return names;
}

Schedule onceAt(ScheduleDays days, int hour, int minute)
{
    Schedule s;
    s.days = days;
    s.times = ScheduleTimes::OnceAt;
    s.onceAt = {hour, minute};
    return s;
}

Schedule each(ScheduleDays days, ScheduleClock from, ScheduleClock to, ScheduleClock interval)
{
    Schedule s;
    s.days = days;
    s.times = ScheduleTimes::Each;
    s.windowStart = from;
    s.windowEnd = to;
    s.interval = interval;
    return s;
}

Schedule onDayOfMonth(Schedule s, int position)
{
    s.dayOfMonth = position;
    return s;
}

// ---- The expected plan, computed without the calendar: the days each schedule picks are worked
// out month by month, and the runs are found by walking the clock minute by minute through the
// zone: a run happens at the first minute whose wall-clock time reaches a scheduled time not
// reached before (which covers skipped and repeated times alike).

QList<QDate> chosenDays(const Schedule& s, QDate first, QDate last)
{
    QList<QDate> days;
    if (s.days == ScheduleDays::DayOfMonth) {
        for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
            const int length = month.daysInMonth();
            const int p = s.dayOfMonth;
            int day = 0;
            if (p <= 28)
                day = p;
            else if (p == 29)
                day = length - 1;
            else if (p == 30)
                day = length;
            else if (p <= 37)
                day = 1 + (p - 30 - month.dayOfWeek() + 7) % 7;
            else
                day = length - (QDate(month.year(), month.month(), length).dayOfWeek() - (p - 37) + 7) % 7;
            const QDate d(month.year(), month.month(), day);
            if (d >= first && d <= last)
                days << d;
        }
        return days;
    }
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (s.days == ScheduleDays::EveryDay || s.weekdays[d.dayOfWeek() - 1])
            days << d;
    }
    return days;
}

QList<int> offsets(const Schedule& s)
{
    if (s.times == ScheduleTimes::OnceAt)
        return {s.onceAt.hour * 60 + s.onceAt.minute};
    const int start = s.windowStart.hour * 60 + s.windowStart.minute;
    int end = s.windowEnd.hour * 60 + s.windowEnd.minute;
    if (end < start)
        end += 24 * 60;
    const int step = s.interval.hour * 60 + s.interval.minute;
    QList<int> out{start};
    for (int m = start + step; step > 0 && m <= end; m += step)
        out << m;
    return out;
}

qint64 wallMinuteOf(qint64 instant)
{
    const time_t t = instant;
    struct tm local
    {
    };
    localtime_r(&t, &local);
    return (instant + local.tm_gmtoff) / 60;
}

QString wallText(qint64 wallMinute)
{
    const QDate day = QDate(1970, 1, 1).addDays(wallMinute / 1440);
    const int m = int(wallMinute % 1440);
    return day.toString(u"yyyy-MM-dd"_s) +
           QStringLiteral(" %1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QStringList expectedPlan(const QList<Schedule>& schedules, qint64 from, qint64 to)
{
    const QDate first = QDate(1970, 1, 1).addDays(wallMinuteOf(from) / 1440 - 3);
    const QDate last = QDate(1970, 1, 1).addDays(wallMinuteOf(to) / 1440 + 1);
    std::vector<std::vector<qint64>> walls;
    for (const Schedule& s : schedules) {
        std::vector<qint64> w;
        for (const QDate& d : chosenDays(s, first, last)) {
            for (const int m : offsets(s))
                w.push_back(QDate(1970, 1, 1).daysTo(d) * 1440 + m);
        }
        std::sort(w.begin(), w.end());
        walls.push_back(std::move(w));
    }
    QStringList lines;
    qint64 reached = wallMinuteOf(from) - 1;
    for (qint64 t = from; t < to; t += 60) {
        const qint64 wall = wallMinuteOf(t);
        if (wall <= reached)
            continue; // a repeated minute: its times ran the first time round
        for (qsizetype i = 0; i < schedules.size(); ++i) {
            const auto& w = walls[size_t(i)];
            const auto it = std::upper_bound(w.begin(), w.end(), reached);
            if (it != w.end() && *it <= wall)
                lines << wallText(wall) + u'\t' + schedules.at(i).queryFile;
        }
        reached = wall;
    }
    return lines;
}

} // namespace

class TestKsvRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void planOverThreeYears_data();
    void planOverThreeYears();
    void planUsage();
    void onceAtTheDueMinute();
    void onceReportsFailures();
    void oneResidentSchedulerAndTheCloseCommand();
    void residentCatchesUpAMissedRun();
    void residentReadsTheChangedList();
    void automationOffEndsAtOnce();

private:
    QString c(const QString& rel) const { return m_box->path(u"c/"_s + rel); }
    QString e(const QString& rel) const { return m_box->path(u"e/"_s + rel); }
    QString home() const { return c(u"Kestrave"_s); }
    QString settingsFile() const { return home() + u"/kestrave.ini"_s; }
    QString log() const { return test::readText(home() + u"/kestrave.log"_s); }
    QString autostartEntry() const { return m_box->path(u"config/autostart/ksv_run.desktop"_s); }
    QStringList transcript() const { return m_box->transcript(); }
    QProcessEnvironment environment(const QString& now, const QByteArray& zone = "Europe/Paris") const;
    int run(const QStringList& args, const QString& now, QString* out = nullptr, QString* err = nullptr,
            const QByteArray& zone = "Europe/Paris");
    QProcess* startResident(const QString& now);
    bool endResident(QProcess* process);
    // A query file saved the way the editor saves it, with its entry in the scheduler list.
    void saveScheduledQuery(const QString& dosPath, const QString& archive, const Schedule& schedule);
    void writeList(const QStringList& texts);

    std::unique_ptr<test::Sandbox> m_box;
    QList<QProcess*> m_processes;
};

void TestKsvRun::init()
{
    // This process reads and writes local times in the zone the programs run in.
    qputenv("TZ", "Europe/Paris");
    tzset();
    m_box = std::make_unique<test::Sandbox>();
    QVERIFY(m_box->isValid());
    QDir().mkpath(home());
    QVERIFY(m_box->writeDrives(
        test::DriveTable().fixed(u'C', c(QString())).fixed(u'E', m_box->makeFolder(u"e"_s))));
    QVERIFY(test::writeText(settingsFile(), u"[general]\ntimeoutsec=1\n"_s));
    QVERIFY(test::writeText(c(u"Data/a.txt"_s), u"alpha"_s));
    QVERIFY(test::writeText(c(u"Data/Sub/b.txt"_s), u"beta"_s));
}

void TestKsvRun::cleanup()
{
    for (QProcess* p : std::as_const(m_processes)) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    m_processes.clear();
}

void TestKsvRun::cleanupTestCase()
{
    qunsetenv("TZ");
}

QProcessEnvironment TestKsvRun::environment(const QString& now, const QByteArray& zone) const
{
    // Nobody at the keyboard is ksv_run's own doing, for the runs it starts: not set here.
    test::ProgramEnvironment env = m_box->programEnvironment().unattended(false).home(home());
    env.set(u"XDG_CONFIG_HOME"_s, m_box->path(u"config"_s)).set(u"TZ"_s, QString::fromLatin1(zone));
    if (now.isEmpty())
        env.unset(u"KESTRAVE_NOW"_s);
    else
        env.now(now);
    return env;
}

int TestKsvRun::run(const QStringList& args, const QString& now, QString* out, QString* err,
                    const QByteArray& zone)
{
    const test::ProgramRun r = test::runProgram(test::programPath(u"ksv_run"_s), args, environment(now, zone),
                                                test::RunOptions().in(m_box->path()));
    if (out)
        *out = r.outText();
    if (err)
        *err = r.errText();
    return r.status == QProcess::NormalExit ? r.exitCode : -1;
}

QProcess* TestKsvRun::startResident(const QString& now)
{
    auto* p = new QProcess;
    m_processes << p;
    p->setProcessEnvironment(environment(now));
    p->setWorkingDirectory(m_box->path());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(test::programPath(u"ksv_run"_s), {});
    return p;
}

bool TestKsvRun::endResident(QProcess* process)
{
    if (!WindowRegistry::sendClose(u"KSV_RUN"_s))
        return false;
    return process->waitForFinished(30000) && process->exitStatus() == QProcess::NormalExit &&
           process->exitCode() == 0;
}

void TestKsvRun::saveScheduledQuery(const QString& dosPath, const QString& archive, const Schedule& schedule)
{
    Schedule s = schedule;
    s.queryFile = dosPath;
    const QString text = encodeSchedule(s);
    const QString native = c(QString(dosPath).mid(3).replace(u'\\', u'/'));
    QDir().mkpath(QFileInfo(native).path());
    IniFile query(native);
    QVERIFY(query.update([&](IniDocument& doc) {
        doc.setValue(u"divers"_s, u"arch"_s, archive);
        doc.setValue(u"divers"_s, u"dest"_s, u"E:\\"_s);
        doc.setValue(u"divers"_s, u"update"_s, u"0"_s);
        doc.setValue(u"divers"_s, u"date"_s, u"1"_s);
        doc.setValue(u"divers"_s, u"storepath"_s, u"1"_s);
        doc.setValue(u"divers"_s, u"subdir"_s, u"1"_s);
        doc.setValue(u"add"_s, u"1"_s, u"C:\\Data\\*.*<>11"_s);
        doc.setValue(u"RunService"_s, u"1"_s, text);
    }));
    IniFile settings(settingsFile());
    const QStringList list = updateSchedulerList(
        Settings::readNumberedList(settings.snapshot(), u"RunServiceKsv"_s), text, dosPath, true);
    QVERIFY(Settings::writeNumberedList(settings, u"RunServiceKsv"_s, list, true));
}

void TestKsvRun::writeList(const QStringList& texts)
{
    IniFile settings(settingsFile());
    QVERIFY(Settings::writeNumberedList(settings, u"RunServiceKsv"_s, texts, true));
}

void TestKsvRun::planOverThreeYears_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Paris") << QByteArray("Europe/Paris");
    QTest::newRow("New York") << QByteArray("America/New_York");
}

void TestKsvRun::planOverThreeYears()
{
    QFETCH(QByteArray, zone);
    Schedule monSun = each(ScheduleDays::Weekdays, {1, 0}, {3, 30}, {0, 45});
    monSun.weekdays = {true, false, false, false, false, false, true};
    Schedule inactive = onceAt(ScheduleDays::EveryDay, 8, 0);
    inactive.active = false;
    Schedule lastSunday = onDayOfMonth(onceAt(ScheduleDays::DayOfMonth, 2, 0), 44);
    lastSunday.waitEnd = true;
    Schedule firstMonday = onDayOfMonth(onceAt(ScheduleDays::DayOfMonth, 9, 15), 31);
    firstMonday.background = true;
    QList<Schedule> schedules{
        onceAt(ScheduleDays::EveryDay, 2, 30),
        monSun,
        onDayOfMonth(onceAt(ScheduleDays::DayOfMonth, 23, 60), 30), // last day, next midnight
        onDayOfMonth(each(ScheduleDays::DayOfMonth, {22, 0}, {2, 10}, {0, 20}),
                     37),                                          // first Sunday, past midnight
        onDayOfMonth(onceAt(ScheduleDays::DayOfMonth, 12, 0), 29), // before last day
        inactive,
        lastSunday,
        each(ScheduleDays::EveryDay, {0, 30}, {23, 30}, {1, 0}),
        onDayOfMonth(onceAt(ScheduleDays::DayOfMonth, 0, 0), 28),
        firstMonday,
        onDayOfMonth(each(ScheduleDays::DayOfMonth, {1, 15}, {5, 0}, {0, 0}), 1), // interval 00:00: once
        onceAt(ScheduleDays::EveryDay, 1, 60),                                    // minute 60: 02:00
    };
    QStringList texts;
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        schedules[i].queryFile = QStringLiteral("C:\\Ksv\\q%1.ksv").arg(i);
        texts << encodeSchedule(schedules.at(i));
    }
    texts.insert(6, u"garbage"_s);
    writeList(texts);

    QString out;
    QString err;
    QCOMPARE(run({u"--plan"_s, u"2026-01-01T00:00"_s, u"2029-01-01T00:00"_s}, QString(), &out, &err, zone),
             0);
    QVERIFY2(err.contains(u"entry n6 never runs"_s), qPrintable(err));

    qputenv("TZ", zone);
    tzset();
    const qint64 from = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2029, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    schedules.removeAt(5); // not activated: never in the plan
    const QStringList expected = expectedPlan(schedules, from, to);
    const QStringList actual = out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QVERIFY2(
            actual.at(i) == expected.at(i),
            qPrintable(u"line %1: got \"%2\", expected \"%3\""_s.arg(i).arg(actual.at(i), expected.at(i))));
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(expected.size() > 26000);
    // The clock changes are in it: Paris skips 2026-03-29 02:30 and runs it at 03:00.
    if (zone == "Europe/Paris") {
        QVERIFY(actual.contains(u"2026-03-29 03:00\tC:\\Ksv\\q0.ksv"_s));
        QVERIFY(
            actual.contains(u"2028-03-01 00:00\tC:\\Ksv\\q2.ksv"_s)); // the 29th of February is the last day
    }
}

void TestKsvRun::planUsage()
{
    QString err;
    QCOMPARE(run({u"--plan"_s, u"2026-01-01T00:00"_s}, QString(), nullptr, &err), 2);
    QVERIFY(err.contains(u"Usage"_s));
    QCOMPARE(run({u"--plan"_s, u"2026-01-01 00:00"_s, u"2026-02-01T00:00"_s}, QString(), nullptr, &err), 2);
    QCOMPARE(run({u"--plan"_s, u"2026-02-30T00:00"_s, u"2026-03-01T00:00"_s}, QString(), nullptr, &err), 2);
    QCOMPARE(run({u"--nonsense"_s}, QString(), nullptr, &err), 2);
    // An empty range, and no list at all, print nothing.
    QString out;
    QCOMPARE(run({u"--plan"_s, u"2026-02-01T00:00"_s, u"2026-01-01T00:00"_s}, QString(), &out), 0);
    QVERIFY(out.isEmpty());
}

void TestKsvRun::onceAtTheDueMinute()
{
    // Monday 2026-03-02. The editor saved three queries: one due at 08:00, one at 09:00, one due
    // at 08:00 but not activated.
    saveScheduledQuery(u"C:\\Ksv\\daily.ksv"_s, u"Daily"_s, onceAt(ScheduleDays::EveryDay, 8, 0));
    saveScheduledQuery(u"C:\\Ksv\\later.ksv"_s, u"Later"_s, onceAt(ScheduleDays::EveryDay, 9, 0));
    Schedule off = onceAt(ScheduleDays::EveryDay, 8, 0);
    off.active = false;
    saveScheduledQuery(u"C:\\Ksv\\off.ksv"_s, u"Off"_s, off);

    // A minute that is not due starts nothing.
    QCOMPARE(run({u"--once"_s}, u"2026-03-02T07:59:30"_s), 0);
    QVERIFY(transcript().filter(u"act|run|"_s).isEmpty());

    QCOMPARE(run({u"--once"_s}, u"2026-03-02T08:00:20"_s), 0);
    QCOMPARE(transcript().filter(u"act|run|"_s), QStringList{u"act|run|kestrave C:\\Ksv\\daily.ksv"_s});
    QCOMPARE(archiveNames(e(u"0203Daily.zip"_s)), (QStringList{u"Data/Sub/b.txt"_s, u"Data/a.txt"_s}));
    QVERIFY(!QFile::exists(e(u"0203Later.zip"_s)));
    QVERIFY(!QFile::exists(e(u"0203Off.zip"_s)));
    const QString text = log();
    QVERIFY2(
        text.contains(u"ksv_run 2026-03-02 08:00:20 Start of C:\\Ksv\\daily.ksv, due 2026-03-02 08:00.\n"_s),
        qPrintable(text));
    QVERIFY(
        text.contains(u"ksv_run 2026-03-02 08:00:20 End of C:\\Ksv\\daily.ksv, exit status 0. ---> OK \n"_s));
    QVERIFY(text.contains(u"-DATA saving finished : Ok"_s)); // the runner's own lines
    QVERIFY(transcript().filter(u"act|notify|"_s).isEmpty());
}

void TestKsvRun::onceReportsFailures()
{
    // A query whose data folder is gone (the run ends with errors), one whose file is gone, and one
    // that works, all due at 08:00; the failing one waits for the end, so the others follow it.
    Schedule broken = onceAt(ScheduleDays::EveryDay, 8, 0);
    broken.waitEnd = true;
    saveScheduledQuery(u"C:\\Ksv\\broken.ksv"_s, u"Broken"_s, broken);
    IniFile(c(u"Ksv/broken.ksv"_s)).writeString(u"add"_s, u"1"_s, u"C:\\Nowhere\\*.*<>11"_s);
    saveScheduledQuery(u"C:\\Ksv\\gone.ksv"_s, u"Gone"_s, onceAt(ScheduleDays::EveryDay, 8, 0));
    QFile::remove(c(u"Ksv/gone.ksv"_s));
    saveScheduledQuery(u"C:\\Ksv\\fine.ksv"_s, u"Fine"_s, onceAt(ScheduleDays::EveryDay, 8, 0));

    // And an entry that can never run: --once, which may run every minute, names it on standard
    // error, not in the log.
    IniFile(settingsFile()).writeString(u"RunServiceKsv"_s, u"n3"_s, u"junk"_s);

    QString err;
    QCOMPARE(run({u"--once"_s}, u"2026-03-02T08:00:00"_s, nullptr, &err), 1);
    QVERIFY2(err.contains(u"entry n3 never runs: no query file"_s), qPrintable(err));
    QVERIFY(!log().contains(u"never runs"_s));
    QVERIFY(QFile::exists(e(u"0203Fine.zip"_s)));
    const QStringList notes = transcript().filter(u"act|notify|"_s);
    QCOMPARE(notes.size(), 2);
    QVERIFY2(notes.at(0).startsWith(
                 u"act|notify|Scheduled backup failed: broken.ksv|C:\\Ksv\\broken.ksv: errors in the run"_s),
             qPrintable(notes.at(0)));
    QVERIFY(notes.at(0).endsWith(u"See the log: C:\\Kestrave\\kestrave.log"_s));
    QVERIFY(notes.at(1).startsWith(
        u"act|notify|Scheduled backup failed: gone.ksv|C:\\Ksv\\gone.ksv: the query file does "
        u"not exist"_s));
    const QString text = log();
    QVERIFY(text.contains(u"End of C:\\Ksv\\broken.ksv: errors in the run"_s));
    QVERIFY(text.contains(u"The query file C:\\Ksv\\gone.ksv does not exist"_s));
    // The run that waits for the end went first and alone: fine started after broken ended.
    const qsizetype brokenEnd = text.indexOf(u"End of C:\\Ksv\\broken.ksv"_s);
    const qsizetype fineStart = text.indexOf(u"Start of C:\\Ksv\\fine.ksv"_s);
    QVERIFY(brokenEnd >= 0 && fineStart > brokenEnd);
}

void TestKsvRun::oneResidentSchedulerAndTheCloseCommand()
{
    QProcess* first = startResident(u"2026-03-02T07:00:00"_s);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"Scheduler started"_s), 20000);
    QVERIFY(WindowRegistry::exists(u"KSV_RUN"_s));
    // Started with automation on, it puts the autostart entry in place.
    const QString entry = test::readText(autostartEntry());
    QVERIFY2(entry.contains(u"\nExec=env \"KESTRAVE_HOME="_s + home() + u"\" \""_s +
                            qEnvironmentVariable("KSV_BIN_DIR") + u"/ksv_run\"\n"_s),
             qPrintable(entry));
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (!validator.isEmpty())
        QCOMPARE(QProcess::execute(validator, {autostartEntry()}), 0);

    // A second start hands over to the first and ends.
    QString err;
    QCOMPARE(run({}, u"2026-03-02T07:00:00"_s, nullptr, &err), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(WindowRegistry::exists(u"KSV_RUN"_s));
    QCOMPARE(log().count(u"Scheduler started"_s), 1);

    QVERIFY(endResident(first));
    QVERIFY(!WindowRegistry::exists(u"KSV_RUN"_s));
    QVERIFY(log().contains(u"ksv_run 2026-03-02 07:00:00 Scheduler ended.\n"_s));
    // Ended on purpose: remembered, so nothing is caught up at the next start.
    QVERIFY(test::readText(home() + u"/ksv_run.state"_s).contains(u"stopped\t1\n"_s));
}

void TestKsvRun::residentCatchesUpAMissedRun()
{
    saveScheduledQuery(u"C:\\Ksv\\daily.ksv"_s, u"Daily"_s, onceAt(ScheduleDays::EveryDay, 8, 0));
    const QString text = IniFile(c(u"Ksv/daily.ksv"_s)).readString(u"RunService"_s, u"1"_s);
    // The scheduler last handled the query at 07:00 and then the computer was off until 09:30.
    const QDateTime handled(QDate(2026, 3, 2), QTime(7, 0));
    QVERIFY(test::writeText(home() + u"/ksv_run.state"_s, u"stopped\t0\n"_s +
                                                              handled.toUTC().toString(Qt::ISODateWithMs) +
                                                              u'\t' + text + u'\n'));

    QProcess* resident = startResident(u"2026-03-02T09:30:00"_s);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"End of C:\\Ksv\\daily.ksv"_s), 60000);
    QVERIFY2(log().contains(
                 u"Start of C:\\Ksv\\daily.ksv: its run due 2026-03-02 08:00 was missed (the computer was "
                 u"off or asleep) and runs now."_s),
             qPrintable(log()));
    QVERIFY(log().contains(u"End of C:\\Ksv\\daily.ksv, exit status 0. ---> OK "_s));
    QVERIFY(QFile::exists(e(u"0203Daily.zip"_s)));
    QVERIFY(endResident(resident));
    QCOMPARE(transcript().filter(u"act|run|kestrave"_s).size(), 1);
}

void TestKsvRun::residentReadsTheChangedList()
{
    QProcess* resident = startResident(u"2026-03-02T08:00:00"_s);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"Scheduler started: 0 of 0 entries"_s), 20000);
    // The editor saves a query due this very minute: the watched settings file brings it in.
    saveScheduledQuery(u"C:\\Ksv\\now.ksv"_s, u"Now"_s, onceAt(ScheduleDays::EveryDay, 8, 0));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"End of C:\\Ksv\\now.ksv"_s), 60000);
    QVERIFY(log().contains(u"Scheduler list read again: 1 of 1 entries"_s));
    QVERIFY(QFile::exists(e(u"0203Now.zip"_s)));
    QVERIFY(endResident(resident));
}

void TestKsvRun::automationOffEndsAtOnce()
{
    QVERIFY(test::writeText(autostartEntry(), u"[Desktop Entry]\nType=Application\nExec=ksv_run\n"_s));
    QVERIFY(test::writeText(settingsFile(), u"[general]\nautomate=0\n"_s));
    QString err;
    QCOMPARE(run({}, u"2026-03-02T07:00:00"_s, nullptr, &err), 0);
    QVERIFY(err.contains(u"automatic launch is off"_s));
    QVERIFY(!QFile::exists(autostartEntry()));
    QVERIFY(!WindowRegistry::exists(u"KSV_RUN"_s));
}

QTEST_MAIN(TestKsvRun)
#include "test_ksv_run.moc"
