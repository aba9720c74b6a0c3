// The scheduler's logic without the runner: the list read with junk in it, the queue's
// wait-for-the-end order, the missed-run policy across restarts with the state file, missing query
// files, failures and their notifications, and clock changes. Times are passed in; the runner is
// stood for by a launcher that records what it was asked to start.
#include "RunLauncher.h"
#include "RunQueue.h"
#include "ScheduleText.h"
#include "Scheduler.h"
#include "SchedulerList.h"
#include "SchedulerLog.h"
#include "SchedulerState.h"
#include "SystemActions.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;

namespace {

// Stands in for the runner: it starts nothing, only records each run it is asked to start, and
// lets a test end any run whenever it chooses, so the scheduler can be driven one step at a time.
class FakeLauncher : public RunLauncher
{
public:
    // Runs accepted by start(), in the order they were asked for; a refused run is not added.
    QList<ScheduledRun> started;
    // While this is not empty, every start() fails with this text as its reason, as a runner that
    // cannot be launched would.
    QString refusal;

    bool start(const ScheduledRun& run, QString* why) override
    {
        // The refusal is checked first, so nothing is recorded for a run that did not start.
        if (!refusal.isEmpty()) {
            *why = refusal;
            return false;
        }
        started << run;
        return true;
    }
    // Ends a run as the runner would, by emitting finished with the run's id; the tests after each
    // call show the scheduler then logging the outcome and starting whatever was held back.
    void finish(const ScheduledRun& run, bool ok, const QString& failure = {})
    {
        RunOutcome outcome;
        outcome.succeeded = ok;
        outcome.failure = failure;
        emit finished(run.id, outcome);
    }
    // Query files of the started runs in start order, with repeats kept, so a file started twice
    // appears twice.
    QStringList files() const
    {
        QStringList out;
        for (const ScheduledRun& r : started)
            out << r.queryFile;
        return out;
    }
};

// Parses an ISO date and time that has no offset, so the result is in local time; every time in
// these tests goes through it.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// The text the editor would store for a schedule.
QString text(const QString& file, const QString& days, const QString& times, const QString& flags = u"NN"_s,
             bool active = true)
{
    // Example: text("C:\Ksv\a.ksv", EveryDay, onceAt("08:00")) gives "A T J= LMMJVSD P 08:00
    // NN C:\Ksv\a.ksv", the same line listReading writes by hand; an entry that is not active
    // starts with two blanks instead of "A ".
    return (active ? u"A "_s : u"  "_s) + days + times + flags + u' ' + file;
}
const QString EveryDay = u"T J= LMMJVSD "_s;
const QString Mondays = u"S J= L       "_s;
// Pads the time with 13 blanks, so the times part is always 20 characters: "P 08:00" plus 13
// blanks.
QString onceAt(const QString& hhmm)
{
    return u"P "_s + hhmm + QString(13, u' ');
}
// each("08:00", "09:00", "00:01") gives "R 08:00 09:00 00:01 ", also 20 characters, so the flags
// and the file sit at the same place as with onceAt.
QString each(const QString& from, const QString& to, const QString& interval)
{
    return u"R "_s + from + u' ' + to + u' ' + interval + u' ';
}

// Puts the texts in one [RunServiceKsv] section under keys n0, n1, ... in the given order, so
// entry i gets key "n" + i and the list goes through the same reader as a real file.
SchedulerListReading listOf(const QStringList& texts)
{
    QByteArray ini = "[RunServiceKsv]\r\n";
    for (qsizetype i = 0; i < texts.size(); ++i)
        ini += "n" + QByteArray::number(i) + "=" + texts.at(i).toUtf8() + "\r\n";
    return readSchedulerList(IniDocument::fromBytes(ini));
}

} // namespace

class TestSchedulerCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listReading();
    void tenThousandEntriesOfJunk();
    void queueOrder_data();
    void queueOrder();
    void waitEndThroughTheScheduler();
    void missedRunsAcrossRestarts();
    void endedOnPurposeCatchesNothingUp();
    void changedScheduleCountsFromNow();
    void missingQueryFileSaidOnce();
    void failuresAreNotified();
    void clockSetBack();
    void nextRuns();
    void resultsBackFromTheLog();

private:
    // c("Ksv/a.ksv") is the sandbox file that the scheduler sees as C:\Ksv\a.ksv, because
    // initTestCase makes the sandbox folder c drive C:.
    QString c(const QString& rel) const { return m_box.path(u"c/"_s + rel); }
    QStringList transcript() const { return m_box.transcript(); }

    test::Sandbox m_box;
};

void TestSchedulerCore::initTestCase()
{
    QVERIFY(m_box.isValid());
    QVERIFY(test::DriveTable().fixed(u'C', m_box.makeFolder(u"c"_s)).install(m_box.drivesFile()));
}

void TestSchedulerCore::init()
{
    // Drops the previous test's transcript and state file, so notification counts and the
    // missed-run state start from nothing in each test.
    QFile::remove(m_box.transcriptFile());
    QFile::remove(m_box.path(u"ksv_run.state"_s));
    m_box.useTranscript();
    installSystemActions(nullptr);
    // Creates the three query files that most entries name; no gone.ksv is made, so entries naming
    // it meet a missing file.
    for (const char* name : {"a.ksv", "b.ksv", "c.ksv"})
        QVERIFY(test::writeFile(c(u"Ksv/"_s + QLatin1String(name)), "[divers]\n"));
}

void TestSchedulerCore::listReading()
{
    // The keys are out of order, with n5 ahead of n0, and include a key with another prefix and an
    // upper-case N0.
    const QByteArray ini = "[RunServiceKsv]\r\n"
                           "n5=A T J= LMMJVSD P 08:00             NN C:\\Ksv\\b.ksv\r\n"
                           "n0=A T J= LMMJVSD P 08:00             NN C:\\Ksv\\a.ksv\r\n"
                           // Not activated: the INI value lost its leading blank.
                           "n1= T J= LMMJVSD P 09:00             NN C:\\Ksv\\c.ksv\r\n"
                           "n2=short\r\n"
                           "n3=A T J= LMMJVSD P xx:00             NN C:\\Ksv\\d.ksv\r\n"
                           "n4=A M J= 4x mois P 08:00             NN C:\\Ksv\\e.ksv\r\n"
                           "n6=A S J=         P 08:00             NN C:\\Ksv\\f.ksv\r\n"
                           "n7=\r\n"
                           "n8=A Q J= LMMJVSD P 08:00             NN C:\\Ksv\\g.ksv\r\n"
                           "x1=A T J= LMMJVSD P 08:00             NN C:\\Ksv\\h.ksv\r\n"
                           "N0=A T J= LMMJVSD P 10:00             NN C:\\Ksv\\i.ksv\r\n";
    const SchedulerListReading list = readSchedulerList(IniDocument::fromBytes(ini));
    QStringList keys;
    for (const SchedulerEntry& e : list.entries)
        keys << e.key;
    // Entries come back ordered by key number, not by their order in the file; bad entries are
    // kept with a problem text instead of being dropped.
    QCOMPARE(keys,
             (QStringList{u"n0"_s, u"n1"_s, u"n2"_s, u"n3"_s, u"n4"_s, u"n5"_s, u"n6"_s, u"n7"_s, u"n8"_s}));
    const auto entry = [&](int n) { return list.entries.at(n); };
    QVERIFY(entry(0).runs());
    // n1 still parses: its time is read as 9:00 even though the leading blank is gone, and the
    // entry is listed but never run.
    QVERIFY(entry(1).problem.isEmpty());
    QVERIFY(!entry(1).runs()); // shown, not run
    QCOMPARE(entry(1).schedule.onceAt, (ScheduleClock{9, 0}));
    QVERIFY(entry(2).problem.contains(u"no query file"_s));
    QVERIFY(entry(3).problem.contains(u"not a valid integer"_s));
    QVERIFY(entry(4).problem.contains(u"not a valid integer"_s));
    QVERIFY(entry(5).runs());
    QVERIFY(entry(6).problem.contains(u"no weekday"_s));
    QVERIFY(entry(7).problem.contains(u"empty"_s));
    QVERIFY(entry(8).problem.contains(u"no day part"_s));
    // The two stray lines are x1, named by its key, and N0, reported as a key given twice; this
    // shows that the key match ignores case.
    QCOMPARE(list.strayLines.size(), 2);
    QVERIFY(list.strayLines.at(0).contains(u"\"x1\""_s));
    QVERIFY(list.strayLines.at(1).contains(u"twice"_s));
    // No section at all: no entry.
    QVERIFY(readSchedulerList(IniDocument::fromBytes("[general]\nautomate=1\n")).entries.isEmpty());
}

void TestSchedulerCore::tenThousandEntriesOfJunk()
{
    QByteArray ini = "[RunServiceKsv]\n";
    int bad = 0;
    const QList<QByteArray> junk = {"x",
                                    "A T J= LMMJVSD P ab:cd",
                                    "A M J= zz mois P 08:00             NN C:\\Ksv\\a.ksv",
                                    "\xff\xfe binary \x01\x02",
                                    QByteArray(5000, 'A'),
                                    "A T J= LMMJVSD R 08:00 07:00 0q:00 NN C:\\Ksv\\a.ksv"};
    // Every hundredth key (0, 100, ..., 9900) gets a sound entry, 100 in all; the other 9900 keys
    // cycle through the six junk values, so bad ends at 9900.
    for (int i = 0; i < 10000; ++i) {
        if (i % 100 == 0) {
            ini += "n" + QByteArray::number(i) + "=A T J= LMMJVSD P 08:00             NN C:\\Ksv\\a.ksv\n";
        } else {
            ini += "n" + QByteArray::number(i) + "=" + junk.at(i % junk.size()) + "\n";
            ++bad;
        }
    }
    const SchedulerListReading list = readSchedulerList(IniDocument::fromBytes(ini));
    // All 10000 keys become entries, junk included.
    QCOMPARE(list.entries.size(), 10000);
    FakeLauncher launcher;
    SchedulerLog log(m_box.path(u"junk.log"_s));
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(list, at(u"2026-03-02T07:00:00"_s));
    // Each bad entry is named once, by its key.
    QCOMPARE(log.lines().size(), bad);
    // n1 is the first bad key: 1 % 100 is not 0, and it takes junk.at(1).
    QVERIFY(log.lines().at(0).contains(u"Entry n1 of [RunServiceKsv] never runs"_s));
    // The log is also written to its file, with the same count of lines.
    QCOMPARE(QString::fromUtf8(test::readFile(log.path())).count(u"never runs"_s), bad);
    // A second setList with the same list logs nothing new, so each bad entry is reported once and
    // not again on each reload.
    scheduler.setList(list, at(u"2026-03-02T07:01:00"_s));
    QCOMPARE(log.lines().size(), bad);
    // The sound entries (all for one query file) run once.
    scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
    QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\a.ksv"_s});
}

void TestSchedulerCore::queueOrder_data()
{
    QTest::addColumn<QStringList>("steps");  // "+a" queue a, "+aW" queue a waiting for its end, "-a" a ends
    QTest::addColumn<QStringList>("starts"); // what started after each step, "" for nothing

    QTest::newRow("a run that waits for the end starts alone, then the others together")
        << QStringList{u"+aW"_s, u"+b"_s, u"+c"_s, u"-a"_s} << QStringList{u"a"_s, u""_s, u""_s, u"b c"_s};
    QTest::newRow("it waits for the runs going on, and holds back those queued after it")
        << QStringList{u"+b"_s, u"+aW"_s, u"+c"_s, u"-b"_s, u"-a"_s}
        << QStringList{u"b"_s, u""_s, u""_s, u"a"_s, u"c"_s};
    QTest::newRow("plain runs start side by side")
        << QStringList{u"+a"_s, u"+b"_s, u"-a"_s} << QStringList{u"a"_s, u"b"_s, u""_s};
    // The second +a waits behind the running a, +b passes it and starts, and -a ends the first a,
    // which lets the second one start.
    QTest::newRow("a query file never runs twice at once; others pass it")
        << QStringList{u"+a"_s, u"+a"_s, u"+b"_s, u"-a"_s} << QStringList{u"a"_s, u""_s, u"b"_s, u"a"_s};
    // The third +a is dropped because a run of a is already waiting, so after both ends only two
    // runs of a have started.
    QTest::newRow("a run already waiting is not queued twice")
        << QStringList{u"+a"_s, u"+a"_s, u"+a"_s, u"-a"_s, u"-a"_s}
        << QStringList{u"a"_s, u""_s, u""_s, u"a"_s, u""_s};
    QTest::newRow("two runs that wait for the end follow each other")
        << QStringList{u"+aW"_s, u"+bW"_s, u"-a"_s, u"-b"_s} << QStringList{u"a"_s, u""_s, u"b"_s, u""_s};
}

void TestSchedulerCore::queueOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, starts);
    RunQueue queue;
    // Keyed by file: one id per file is enough, because the queue never runs two runs of the same
    // file at once.
    QHash<QString, int> runningId;
    int nextId = 1;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString step = steps.at(i);
        // The file name is the single character after the sign, so "+aW" queues file "a" with
        // waitEnd set.
        const QString file = step.mid(1, 1);
        if (step.startsWith(u'+')) {
            ScheduledRun run;
            run.id = nextId++;
            run.queryFile = file;
            run.waitEnd = step.endsWith(u'W');
            queue.enqueue(run);
        } else {
            // "-x" ends the run of x that started last, by its id.
            queue.finished(runningId.take(file));
        }
        QStringList started;
        // Called after every step, whether it queued a run or ended one, so each row checks
        // exactly what that step set free.
        for (const ScheduledRun& run : queue.takeStartable()) {
            started << run.queryFile;
            runningId.insert(run.queryFile, run.id);
        }
        // Names started in one step are joined by blanks, e.g. "b c" when both start after the
        // same step.
        QCOMPARE(started.join(u' '), starts.at(i));
    }
}

void TestSchedulerCore::waitEndThroughTheScheduler()
{
    FakeLauncher launcher;
    SchedulerLog log;
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    // Fixes the time the scheduler reads by itself at 08:00; the times of each look are still
    // passed in.
    scheduler.setClock([] { return at(u"2026-03-02T08:00:00"_s); });
    // a's run waits for the end, b runs once at 08:00, and c runs every minute from 08:00 to
    // 09:00.
    scheduler.setList(listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s), u"RW"_s),
                              text(u"C:\\Ksv\\b.ksv"_s, EveryDay, onceAt(u"08:00"_s)),
                              text(u"C:\\Ksv\\c.ksv"_s, EveryDay, each(u"08:00"_s, u"09:00"_s, u"00:01"_s))}),
                      at(u"2026-03-02T07:00:00"_s));
    scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
    // b and c are due too, but they are held back while a runs alone.
    QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\a.ksv"_s});
    QVERIFY(launcher.started.first().background);
    QVERIFY(launcher.started.first().unattended());
    // c falls due again while a runs: it waits its turn, once.
    scheduler.evaluate(at(u"2026-03-02T08:01:00"_s));
    scheduler.evaluate(at(u"2026-03-02T08:02:00"_s));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(scheduler.waiting().size(), 2);
    // Ending a sets b and c free together.
    launcher.finish(launcher.started.first(), true);
    QCOMPARE(launcher.files(), (QStringList{u"C:\\Ksv\\a.ksv"_s, u"C:\\Ksv\\b.ksv"_s, u"C:\\Ksv\\c.ksv"_s}));
    // There are two log lines, one for each refused repeat of c, at 08:01 and at 08:02.
    QCOMPARE(log.lines().filter(u"is not queued: a run of it is already waiting"_s).size(), 2);
    launcher.finish(launcher.started.at(1), true);
    launcher.finish(launcher.started.at(2), true);
    QVERIFY(scheduler.idle());
}

void TestSchedulerCore::missedRunsAcrossRestarts()
{
    // Each block below is a separate session that loads the same state file, standing for one
    // restart of the scheduler.
    const QString statePath = m_box.path(u"ksv_run.state"_s);
    const SchedulerListReading list = listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s)),
                                              text(u"C:\\Ksv\\b.ksv"_s, Mondays, onceAt(u"08:00"_s))});
    // Monday 2026-03-02: both run on time.
    {
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state(statePath);
        state.load();
        Scheduler scheduler(launcher, log, state);
        scheduler.setList(list, at(u"2026-03-02T07:00:00"_s));
        scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
        QCOMPARE(launcher.started.size(), 2);
        // Runs at their exact due time are marked OnTime.
        QCOMPARE(int(launcher.started.first().origin), int(ScheduledRun::Origin::OnTime));
    }
    // Off from Monday 18:00 until Tuesday 10:30: a's Tuesday run is caught up once.
    {
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state(statePath);
        state.load();
        Scheduler scheduler(launcher, log, state);
        // At Tuesday 10:30, a's 08:00 run is two and a half hours late and starts once, marked
        // Missed and carrying its real due time; b, a Monday schedule, has nothing due.
        scheduler.setList(list, at(u"2026-03-03T10:30:00"_s));
        scheduler.evaluate(at(u"2026-03-03T10:30:00"_s));
        QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\a.ksv"_s});
        QCOMPARE(int(launcher.started.first().origin), int(ScheduledRun::Origin::Missed));
        QCOMPARE(launcher.started.first().due, at(u"2026-03-03T08:00:00"_s));
        QVERIFY(log.lines().filter(u"its run due 2026-03-03 08:00 was missed"_s).size() == 1);
        // Already caught up: a later look starts nothing more.
        scheduler.evaluate(at(u"2026-03-03T10:31:00"_s));
        QCOMPARE(launcher.started.size(), 1);
    }
    // Off from Tuesday 10:31 until Thursday 09:00: a's runs of Wednesday and Thursday are due; only
    // Thursday's runs, once. b's next Monday is not due yet.
    {
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state(statePath);
        state.load();
        Scheduler scheduler(launcher, log, state);
        scheduler.setList(list, at(u"2026-03-05T09:00:00"_s));
        // a's runs of Wednesday 08:00 and Thursday 08:00 have both passed; only the latest starts,
        // and the other is counted in passedOver.
        scheduler.evaluate(at(u"2026-03-05T09:00:00"_s));
        QCOMPARE(launcher.started.size(), 1);
        QCOMPARE(launcher.started.first().due, at(u"2026-03-05T08:00:00"_s));
        QCOMPARE(launcher.started.first().passedOver, 1);
        QVERIFY(log.lines().filter(u"1 earlier due time(s) are not caught up"_s).size() == 1);
    }
    // Off from Sunday 2026-03-08 until Tuesday 09:00: b's Monday run is 25 hours old, not run.
    {
        // Rewrites the state so that both entries, keyed by their text, were last seen on Sunday
        // at 12:00, whatever the earlier blocks stored.
        QVERIFY(SchedulerState(statePath).save({{list.entries.at(0).text, at(u"2026-03-08T12:00:00"_s)},
                                                {list.entries.at(1).text, at(u"2026-03-08T12:00:00"_s)}},
                                               false));
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state(statePath);
        state.load();
        Scheduler scheduler(launcher, log, state);
        scheduler.setList(list, at(u"2026-03-10T09:00:00"_s));
        // At Tuesday 09:00, a's 08:00 run is one hour old and starts; b's Monday 08:00 is 25 hours
        // old, past the 24-hour limit, so it is only logged.
        scheduler.evaluate(at(u"2026-03-10T09:00:00"_s));
        QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\a.ksv"_s});
        QCOMPARE(log.lines().filter(u"more than 24 hours old: not run"_s).size(), 1);
        QVERIFY(log.lines()
                    .filter(u"more than 24 hours old"_s)
                    .first()
                    .contains(u"C:\\Ksv\\b.ksv due 2026-03-09 08:00"_s));
        // The skipped run still shows up in the results, as a failure.
        QCOMPARE(scheduler.results().size(), 1); // the run not made is in the results
        QVERIFY(!scheduler.results().first().outcome.succeeded);
    }
}

void TestSchedulerCore::endedOnPurposeCatchesNothingUp()
{
    const QString statePath = m_box.path(u"ksv_run.state"_s);
    const SchedulerListReading list = listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s))});
    {
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state(statePath);
        state.load();
        Scheduler scheduler(launcher, log, state);
        scheduler.setList(list, at(u"2026-03-02T07:00:00"_s));
        // Writes the mark into the state file before this session ends.
        scheduler.markEndedOnPurpose();
    }
    FakeLauncher launcher;
    SchedulerLog log;
    SchedulerState state(statePath);
    state.load();
    // The second session sees the mark once it calls load().
    QVERIFY(state.stoppedOnPurpose());
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(list, at(u"2026-03-02T10:00:00"_s));
    // 08:00 passed while the scheduler was stopped, but with the mark set nothing is caught up.
    scheduler.evaluate(at(u"2026-03-02T10:00:00"_s));
    QVERIFY(launcher.started.isEmpty());
    // The mark is spent: the next restart catches up again.
    SchedulerState after(statePath);
    after.load();
    QVERIFY(!after.stoppedOnPurpose());
    // The next day's run at its own time still starts normally.
    scheduler.evaluate(at(u"2026-03-03T08:00:00"_s));
    QCOMPARE(launcher.started.size(), 1);
}

void TestSchedulerCore::changedScheduleCountsFromNow()
{
    FakeLauncher launcher;
    SchedulerLog log;
    // With no path, the state lives in memory only.
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    const QString a8 = text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s));
    const QString a9 = text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"09:00"_s));
    const QString b8 = text(u"C:\\Ksv\\b.ksv"_s, EveryDay, onceAt(u"08:00"_s));
    scheduler.setList(listOf({a8, b8}), at(u"2026-03-02T07:00:00"_s));
    // The machine slept from 07:30 to 10:00; meanwhile a's schedule became 09:00. The new time was
    // never missed (it did not exist then); b's 08:00 was.
    scheduler.setList(listOf({a9, b8}), at(u"2026-03-02T10:00:00"_s));
    scheduler.evaluate(at(u"2026-03-02T10:00:00"_s));
    QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\b.ksv"_s});
    // a9 first runs at its next 09:00, on the following day.
    scheduler.evaluate(at(u"2026-03-03T09:00:00"_s));
    QCOMPARE(launcher.files().last(), u"C:\\Ksv\\a.ksv"_s);
}

void TestSchedulerCore::missingQueryFileSaidOnce()
{
    FakeLauncher launcher;
    SchedulerLog log(m_box.path(u"missing.log"_s));
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(
        listOf({text(u"C:\\Ksv\\gone.ksv"_s, EveryDay, each(u"08:00"_s, u"09:00"_s, u"00:01"_s))}),
        at(u"2026-03-02T07:00:00"_s));
    // Three due times pass while the file is missing.
    scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
    scheduler.evaluate(at(u"2026-03-02T08:01:00"_s));
    scheduler.evaluate(at(u"2026-03-02T08:02:00"_s));
    QVERIFY(launcher.started.isEmpty());
    // The missing file is logged and notified once, not at each due time.
    QCOMPARE(log.lines().filter(u"The query file C:\\Ksv\\gone.ksv does not exist"_s).size(), 1);
    QCOMPARE(transcript().filter(u"act|notify|Scheduled backup failed: gone.ksv|"_s).size(), 1);
    // Nothing stays queued or running for the missing file.
    QVERIFY(scheduler.idle());
    // Once it exists again, it runs.
    QVERIFY(test::writeFile(c(u"Ksv/gone.ksv"_s), "[divers]\n"));
    // At the next due time the file is found and the run starts.
    scheduler.evaluate(at(u"2026-03-02T08:03:00"_s));
    QCOMPARE(launcher.files(), QStringList{u"C:\\Ksv\\gone.ksv"_s});
    // Removed again, because resultsBackFromTheLog relies on gone.ksv being missing and init does
    // not delete it.
    QFile::remove(c(u"Ksv/gone.ksv"_s));
}

void TestSchedulerCore::failuresAreNotified()
{
    FakeLauncher launcher;
    // The log sits under the sandbox's C:, so the notification names it as C:\kestrave.log.
    SchedulerLog log(c(u"kestrave.log"_s));
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s)),
                              text(u"C:\\Ksv\\b.ksv"_s, EveryDay, onceAt(u"08:00"_s))}),
                      at(u"2026-03-02T07:00:00"_s));
    scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
    QCOMPARE(launcher.started.size(), 2);
    launcher.finish(launcher.started.at(0), true);
    launcher.finish(launcher.started.at(1), false, u"errors in the run (b: - Error(s) detected !)"_s);
    // The OK line quotes exit status 0; the failed run's line carries the failure text and the
    // ERRORS mark.
    QCOMPARE(log.lines().filter(u"End of C:\\Ksv\\a.ksv, exit status 0. ---> OK "_s).size(), 1);
    QCOMPARE(log.lines().filter(u"End of C:\\Ksv\\b.ksv: errors in the run"_s).size(), 1);
    QVERIFY(log.lines().last().endsWith(u" ---> ERRORS !"_s));
    // Only the failure is notified, naming the query and the log.
    QCOMPARE(transcript(),
             QStringList{u"act|notify|Scheduled backup failed: b.ksv|C:\\Ksv\\b.ksv: errors in the run "
                         u"(b: - Error(s) detected !).\\nSee the log: C:\\kestrave.log"_s});
    // A run the user asked for is watched at the screen: its failure is not notified.
    QVERIFY(scheduler.runNow(0));
    launcher.finish(launcher.started.last(), false, u"the runner ended with exit status 2"_s);
    // There is still only the one notification, the one for b.
    QCOMPARE(transcript().size(), 1);
    // A runner that cannot start is a failure too.
    launcher.refusal = u"the runner kestrave is not installed beside ksv_run"_s;
    // a and b both fall due and both are refused; each refusal is notified, which makes three
    // notifications in all.
    scheduler.evaluate(at(u"2026-03-03T08:00:00"_s));
    QCOMPARE(log.lines().filter(u"Cannot start the runner for C:\\Ksv\\a.ksv"_s).size(), 1);
    QCOMPARE(transcript().filter(u"act|notify|"_s).size(), 3);
    // A refused run never counts as running, so nothing is left pending.
    QVERIFY(scheduler.idle());
}

void TestSchedulerCore::clockSetBack()
{
    FakeLauncher launcher;
    SchedulerLog log;
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s))}),
                      at(u"2026-03-09T07:00:00"_s));
    // The list is read at 07:00 but the first look comes at 12:00, so a's 08:00 run starts late.
    scheduler.evaluate(at(u"2026-03-09T12:00:00"_s)); // a runs (missed at 08:00, caught up)
    QCOMPARE(launcher.started.size(), 1);
    launcher.finish(launcher.started.first(), true);
    // The date was a week ahead and is put right: runs go on from the true date.
    scheduler.evaluate(at(u"2026-03-02T07:00:00"_s));
    QCOMPARE(log.lines().filter(u"The clock went back to 2026-03-02 07:00"_s).size(), 1);
    // The run made on the later date does not count against the true date: 08:00 on 2026-03-02
    // starts as an OnTime run.
    scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
    QCOMPARE(launcher.started.size(), 2);
    QCOMPARE(int(launcher.started.last().origin), int(ScheduledRun::Origin::OnTime));
}

void TestSchedulerCore::nextRuns()
{
    FakeLauncher launcher;
    SchedulerLog log;
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    scheduler.setList(listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"18:00"_s)),
                              text(u"C:\\Ksv\\b.ksv"_s, EveryDay, onceAt(u"09:00"_s), u"NN"_s, false),
                              text(u"C:\\Ksv\\c.ksv"_s, Mondays, each(u"22:00"_s, u"02:00"_s, u"02:00"_s))}),
                      at(u"2026-03-03T12:00:00"_s));
    // At Tuesday 12:00, the nearest run is a's 18:00 on the same day.
    QCOMPARE(scheduler.nextDue(), at(u"2026-03-03T18:00:00"_s));
    const auto upcoming = scheduler.upcoming(5);
    // upcoming gives one next run for each active entry: a daily entry would otherwise fill all
    // five places, and b, which is not active, has none, so only 2 come back.
    QCOMPARE(upcoming.size(), 2); // the entry not activated has no next run
    QCOMPARE(upcoming.at(1).queryFile, u"C:\\Ksv\\c.ksv"_s);
    // c runs only on Mondays, so its next start is Monday 2026-03-09 at 22:00, the first time of
    // its 22:00 to 02:00 range.
    QCOMPARE(upcoming.at(1).due, at(u"2026-03-09T22:00:00"_s));
}

void TestSchedulerCore::resultsBackFromTheLog()
{
    // A session ends with runs in the log...
    QStringList logLines;
    {
        FakeLauncher launcher;
        SchedulerLog log;
        SchedulerState state;
        Scheduler scheduler(launcher, log, state);
        // End times on the results come from this clock, 08:05, which the check in the second
        // session reads back.
        scheduler.setClock([] { return at(u"2026-03-02T08:05:00"_s); });
        scheduler.setList(listOf({text(u"C:\\Ksv\\a.ksv"_s, EveryDay, onceAt(u"08:00"_s)),
                                  text(u"C:\\Ksv\\b.ksv"_s, EveryDay, onceAt(u"08:00"_s)),
                                  text(u"C:\\Ksv\\gone.ksv"_s, EveryDay, onceAt(u"08:00"_s))}),
                          at(u"2026-03-02T07:00:00"_s));
        // gone.ksv is missing, so its failure is recorded at this look, before a and b end; that
        // is why it comes first in the results.
        scheduler.evaluate(at(u"2026-03-02T08:00:00"_s));
        launcher.finish(launcher.started.at(0), true);
        launcher.finish(launcher.started.at(1), false, u"errors in the run (b: - Error(s) detected !)"_s);
        // A line the scheduler did not write is put first; the count of 3 shows that
        // restoreResults passes over it.
        logLines = QStringList{u"------------ the runner's own line ---> OK "_s} + log.lines();
    }
    // ...and the next session shows them, in the same order.
    FakeLauncher launcher;
    SchedulerLog log;
    SchedulerState state;
    Scheduler scheduler(launcher, log, state);
    // The new session has no runs of its own, so its results come only from the log lines.
    scheduler.restoreResults(logLines);
    const auto& results = scheduler.results();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0).run.queryFile, u"C:\\Ksv\\gone.ksv"_s);
    QVERIFY(!results.at(0).outcome.succeeded);
    QCOMPARE(results.at(1).run.queryFile, u"C:\\Ksv\\a.ksv"_s);
    QVERIFY(results.at(1).outcome.succeeded);
    // The end time kept is the one from the first session's clock, not the time of the restore.
    QCOMPARE(results.at(1).ended, at(u"2026-03-02T08:05:00"_s));
    QCOMPARE(results.at(2).run.queryFile, u"C:\\Ksv\\b.ksv"_s);
    QCOMPARE(results.at(2).outcome.failure, u"errors in the run (b: - Error(s) detected !)"_s);
}

QTEST_GUILESS_MAIN(TestSchedulerCore)
#include "test_scheduler_core.moc"
