// Runs the real kestrave executable with each form of its command line on the simulated
// platform, and reads its exit code, standard error, log file and transcript.
#include "RunnerStartup.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv::test;

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 3, 5));

} // namespace

class TestKestraveDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runs_data();
    void runs();
    void unknownArgumentEnds_data();
    void unknownArgumentEnds();
    void restoreWindowThenEnd();
    void restoreWindowRestoresACutFile();
    void logSettingOffKeepsLogFile();
    void screenSaver_data();
    void screenSaver();

private:
    ProgramRun run(const QStringList& args, const QStringList& extraEnv = {});

    // Recreated before each test function by init, so no run sees files, settings or drives left
    // by another.
    std::unique_ptr<Sandbox> m_dir;
    QString m_home;
    // Host folder that the drive table maps to drive C:, so the program's Windows-style paths such
    // as C:\Jobs\daily.ksv land inside the sandbox.
    QString m_drive;
};

// Qt calls this before every test function: a fresh sandbox, home and C: folders, and a default
// ini with timeoutsec=1 so runs that reach the auto-close timer end quickly unless a test writes
// its own ini.
void TestKestraveDispatch::init()
{
    m_dir = std::make_unique<Sandbox>();
    QVERIFY(m_dir->isValid());
    m_home = m_dir->path(QStringLiteral("home"));
    m_drive = m_dir->path(QStringLiteral("c"));
    QDir().mkpath(m_home);
    QDir().mkpath(m_drive + QStringLiteral("/Jobs"));
    QVERIFY(m_dir->writeDrives(DriveTable().fixed(u'C', m_drive)));
    writeText(m_home + QStringLiteral("/kestrave.ini"), u"[general]\ntimeoutsec=1\n"_s);
}

// Every kestrave run gets the sandbox environment with the test home, the fixed clock kNow and any
// extra NAME=value entries, and is given up to 30000 ms before it counts as timed out.
ProgramRun TestKestraveDispatch::run(const QStringList& args, const QStringList& extraEnv)
{
    return runProgram(programPath(QStringLiteral("kestrave")), args,
                      m_dir->programEnvironment().home(m_home).now(kNow).set(extraEnv),
                      RunOptions().timeout(30000));
}

void TestKestraveDispatch::runs_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("header");
    // The stamp comes from the same formatter and the same kNow the program is given, so the
    // expected header matches whatever date format the program writes.
    const QString stamp = ksv::RunnerStartup::dateTimeText(kNow);
    const QString dashes = QStringLiteral("------------");
    const QString gap = QStringLiteral("         ");
    QTest::newRow("TOUS") << u"TOUS"_s << dashes + gap + stamp + u" Run ALL Queries. "_s + gap + dashes;
    QTest::newRow("tous") << u"tous"_s << dashes + gap + stamp + u" Run ALL Queries. "_s + gap + dashes;
    QTest::newRow("12") << u"12"_s << dashes + gap + stamp + u" Run query n° : 12"_s + gap + dashes;
    QTest::newRow("07") << u"07"_s << dashes + gap + stamp + u" Run query n° : 07"_s + gap + dashes;
    // A query-file header uses one space around the stamp and a trailing space after the path,
    // unlike the gapped TOUS and number headers.
    QTest::newRow("query file") << u"C:\\Jobs\\daily.ksv"_s
                                << dashes + u" "_s + stamp + u" Run KSV file : C:\\Jobs\\daily.ksv "_s +
                                       dashes;
    QTest::newRow("query file, long form")
        << u"c:\\jobs\\Daily.ksv"_s
        << dashes + u" "_s + stamp + u" Run KSV file : C:\\Jobs\\Daily.ksv "_s + dashes;
}

void TestKestraveDispatch::runs()
{
    QFETCH(QString, argument);
    QFETCH(QString, header);
    // An earlier log is kept and added to; an interrupted compression's leftovers go.
    writeText(m_home + QStringLiteral("/kestrave.log"), u"earlier run\n"_s);
    writeText(m_home + QStringLiteral("/Sas_Zip/ZipTmp0042.tmp"), u"x"_s);
    writeText(m_home + QStringLiteral("/Sas_Zip/daily.zip"), u"x"_s);

    // 50 seconds of the test clock (10 ms each): long enough to tell a countdown from an
    // immediate end, short in real time.
    writeText(m_home + QStringLiteral("/kestrave.ini"), u"[general]\ntimeoutsec=50\n"_s);

    const ProgramRun r = run({argument});
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    // Standard error may hold other output, but nothing carrying the program's "kestrave:" prefix.
    QVERIFY2(r.errText().trimmed().isEmpty() || !r.errText().contains(QLatin1String("kestrave:")),
             qPrintable(r.errText()));
    // The run ends by itself through the auto-close timer, after its 50 seconds.
    QVERIFY2(r.elapsedMs >= 450, qPrintable(QString::number(r.elapsedMs)));

    const QStringList lines = readText(m_home + QStringLiteral("/kestrave.log")).split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(header);
    // at > 0 also shows the header is not the first line, since the earlier log line must stay on
    // top.
    QVERIFY2(at > 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.first(), QStringLiteral("earlier run"));
    QCOMPARE(lines.at(at - 1), QString()); // the header begins with a line break
    // Only lines after the header are searched, and exactly one close line must appear there.
    const QStringList closing = lines.mid(at + 1).filter(QLatin1String("CLose KESTRAVE"));
    QCOMPARE(closing.size(), 1);
    QVERIFY(closing.first().contains(QLatin1String("14:03:05")));
    // The leftover of an interrupted compression is deleted, while the finished archive beside it
    // is kept.
    QVERIFY(!QFile::exists(m_home + QStringLiteral("/Sas_Zip/ZipTmp0042.tmp")));
    QVERIFY(QFile::exists(m_home + QStringLiteral("/Sas_Zip/daily.zip")));
}

void TestKestraveDispatch::unknownArgumentEnds_data()
{
    QTest::addColumn<QString>("argument");
    // Unlike TOUS, which is accepted as tous, the restore switch is only recognised in upper case.
    QTest::newRow("_rest_a lower case") << u"_rest_a"_s;
    QTest::newRow("path without .KSV") << u"C:\\Jobs\\daily"_s;
    QTest::newRow("word") << u"hello"_s;
}

void TestKestraveDispatch::unknownArgumentEnds()
{
    QFETCH(QString, argument);
    writeText(m_home + QStringLiteral("/kestrave.log"), u"earlier run\n"_s);
    const ProgramRun r = run({argument});
    QCOMPARE(r.status, QProcess::NormalExit);
    // A rejected argument ends with exit code 2 and the argument named on standard error.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.errText().contains(argument) && r.errText().contains(QLatin1String("not a valid argument")),
             qPrintable(r.errText()));
    // Nothing ran: no header and no window; it does not wait for the auto-close delay.
    QCOMPARE(readText(m_home + QStringLiteral("/kestrave.log")), QStringLiteral("earlier run\n"));
    // The bound is 4500 ms of real time.
    QVERIFY2(r.elapsedMs < 900 * 5, qPrintable(QString::number(r.elapsedMs)));
}

void TestKestraveDispatch::restoreWindowThenEnd()
{
    // _REST_A opens the restore window; unattended, with no pieces to restore, it closes and
    // the program ends the normal way.
    writeText(m_home + QStringLiteral("/kestrave.log"), u"earlier run\n"_s);
    const ProgramRun r = run({QStringLiteral("_REST_A")});
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    const QString log = readText(m_home + QStringLiteral("/kestrave.log"));
    QVERIFY2(log.startsWith(u"earlier run\n"_s) && log.contains(u"CLose KESTRAVE"_s), qPrintable(log));
    // The run still writes its close line but never the opening line a query run would have
    // written.
    QVERIFY(!log.contains(u"Open KESTRAVE"_s));
}

void TestKestraveDispatch::restoreWindowRestoresACutFile()
{
    // A file cut into pieces the way the cutting window cuts (the container engine without
    // compression, 20,000-byte pieces) lies in C:\Pieces\; the restore window's histories point
    // at that folder and at C:\Restored\. Unattended, "kestrave _REST_A" restores it by itself.
    QByteArray data;
    // Each byte is computed from its index, so comparing after the restore checks all 50000 bytes
    // against their positions.
    for (int i = 0; i < 50000; ++i)
        data.append(char((i * 7919) % 251));
    QDir().mkpath(m_drive + QStringLiteral("/Data"));
    QDir().mkpath(m_drive + QStringLiteral("/Pieces"));
    const QString source = m_drive + QStringLiteral("/Data/big.zip");
    QVERIFY(writeFile(source, data));
    const ProgramRun cut = runProgram(
        programPath(QStringLiteral("ksvtool")),
        {QStringLiteral("container"), QStringLiteral("backup"), QStringLiteral("--level"),
         QStringLiteral("none"), QStringLiteral("--max-size"), QStringLiteral("20000"),
         QStringLiteral("--yes"), QStringLiteral("C:\\Pieces\\big.001"), QStringLiteral("C:\\Data\\big.zip")},
        ProgramEnvironment().drives(m_dir->drivesFile()), RunOptions().timeout(30000));
    QVERIFY(!cut.timedOut);
    QCOMPARE(cut.exitCode, 0);
    // 50000 bytes in 20000-byte pieces make three pieces, big.001 to big.003; big.003 existing
    // shows the cut went through.
    QVERIFY(QFile::exists(m_drive + QStringLiteral("/Pieces/big.003")));
    // With the source gone, the comparison at the end can only pass on content rebuilt from the
    // pieces.
    QFile::remove(source);

    // Both histories hold the folder as entry n0 and as last; the doubled backslashes are C++
    // escapes for a single trailing backslash.
    writeText(m_home + QStringLiteral("/kestrave.ini"),
              u"[general]\ntimeoutsec=1\n[001dir]\nn0=C:\\Pieces\\\nlast=C:\\Pieces\\\n"
              u"[restoredir]\nn0=C:\\Restored\\\nlast=C:\\Restored\\\n"_s);
    const ProgramRun r = run({QStringLiteral("_REST_A")});
    QCOMPARE(r.exitCode, 0);
    QFile restored(m_drive + QStringLiteral("/Restored/big.zip"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), data);
}

void TestKestraveDispatch::logSettingOffKeepsLogFile()
{
    // log=0 turns logging off; the run of query 12 must then leave the earlier log exactly as it
    // was.
    writeText(m_home + QStringLiteral("/kestrave.ini"), u"[general]\ntimeoutsec=1\nlog=0\n"_s);
    writeText(m_home + QStringLiteral("/kestrave.log"), u"earlier run\n"_s);
    const ProgramRun r = run({QStringLiteral("12")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(readText(m_home + QStringLiteral("/kestrave.log")), QStringLiteral("earlier run\n"));
}

void TestKestraveDispatch::screenSaver_data()
{
    // allowed goes into [admini] s, and activeAtStart tells the simulated platform through
    // KESTRAVE_SCREENSAVER whether a screen saver is running when the program starts.
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("activeAtStart");
    QTest::addColumn<QStringList>("actions");
    // Only when the screen saver is both forbidden and active does the program switch it off at
    // start and back on as it quits.
    QTest::newRow("forbidden, active: off at start, on at quit")
        << u"0"_s << u"1"_s << QStringList{u"act|screensaver|off"_s, u"act|screensaver|on"_s};
    QTest::newRow("forbidden, inactive: nothing switched") << u"0"_s << u"0"_s << QStringList{};
    QTest::newRow("allowed: nothing switched") << u"1"_s << u"1"_s << QStringList{};
}

void TestKestraveDispatch::screenSaver()
{
    QFETCH(QString, allowed);
    QFETCH(QString, activeAtStart);
    QFETCH(QStringList, actions);
    writeText(m_home + QStringLiteral("/kestrave.ini"),
              u"[general]\ntimeoutsec=1\n[admini]\ns="_s + allowed + u"\n"_s);
    const ProgramRun r =
        run({QStringLiteral("TOUS")}, {QStringLiteral("KESTRAVE_SCREENSAVER=") + activeAtStart});
    QCOMPARE(r.exitCode, 0);
    QStringList seen;
    // Only screen-saver actions are taken from the transcript; QCOMPARE on the lists checks their
    // order as well as their count.
    for (const QString& line : readText(m_dir->transcriptFile()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("act|screensaver|")))
            seen << line;
    }
    QCOMPARE(seen, actions);
}

// The test program's main runs without a GUI application object; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestKestraveDispatch)
#include "test_kestrave_dispatch.moc"
