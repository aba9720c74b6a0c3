// The platform's environment variables, the fixed clock and the program folder rules.
#include "Clock.h"
#include "Drives.h"
#include "PlatformEnvironment.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

class TestPlatformBasics : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void parseNow_data();
    void parseNow();
    void environmentTable();
    void fixedClock();
    void realClockAndTicks();
    void programFolderFromKestraveHome();
    void programFolderIsTheExecutableFolderWhenWritable();
    void assetsLookup();
    void companionPrograms_data();
    void companionPrograms();
};

// Runs after each test function. It clears the variables a test may set, so a fixed clock, a home
// folder or a drives file cannot leak into the next test. It also resets the drive services, so a
// drive table read under one KESTRAVE_DRIVES is not reused.
void TestPlatformBasics::cleanup()
{
    test::setEnv("KESTRAVE_NOW", {});
    test::setEnv("KESTRAVE_HOME", {});
    test::setEnv("KESTRAVE_DRIVES", {});
    installDriveServices(nullptr);
}

void TestPlatformBasics::parseNow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // ISO text, empty: not fixed

    // Only the full form YYYY-MM-DDTHH:MM:SS is accepted, with blanks around it trimmed. A bad
    // month, a missing time, a space for the T, a word or an empty string all give no fixed time.
    QTest::newRow("documented form") << "2024-03-07T14:05:09"
                                     << "2024-03-07T14:05:09";
    QTest::newRow("blanks around") << "  2025-12-31T23:59:59 "
                                   << "2025-12-31T23:59:59";
    QTest::newRow("month 13") << "2024-13-01T00:00:00"
                              << "";
    QTest::newRow("date only") << "2024-03-07"
                               << "";
    QTest::newRow("space instead of T") << "2024-03-07 14:05:09"
                                        << "";
    QTest::newRow("word") << "yesterday"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatformBasics::parseNow()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto when = PlatformEnvironment::parseNow(text);
    if (expected.isEmpty()) {
        QVERIFY(!when);
    } else {
        QVERIFY(when);
        QCOMPARE(when->toString(Qt::ISODate), expected);
        // The fixed time is taken as local time, not UTC, so Clock::now() compares equal to a
        // plain local QDateTime.
        QCOMPARE(when->timeSpec(), Qt::LocalTime);
    }
}

void TestPlatformBasics::environmentTable()
{
    QHash<QString, QString> vars{
        {QStringLiteral("KESTRAVE_PLATFORM"), QStringLiteral("Simulated")},
        {QStringLiteral("KESTRAVE_DRIVES"), QStringLiteral("/d.ini")},
        {QStringLiteral("KESTRAVE_SCRIPT"), QStringLiteral("/s.txt")},
        {QStringLiteral("KESTRAVE_TRANSCRIPT"), QStringLiteral("/t.txt")},
        {QStringLiteral("KESTRAVE_UNATTENDED"), QStringLiteral("1")},
        {QStringLiteral("KESTRAVE_NOW"), QStringLiteral("2024-01-02T03:04:05")},
        {QStringLiteral("KESTRAVE_HOME"), QStringLiteral("/h")},
        {QStringLiteral("KESTRAVE_CTRL"), QStringLiteral("1")},
        {QStringLiteral("KESTRAVE_SCREENSAVER"), QStringLiteral("0")},
    };
    // The lookup captures vars by reference. Reassigning vars below changes what the second
    // fromLookup call sees without rebuilding the lookup.
    const auto lookup = [&vars](const QString& name) { return vars.value(name); };
    // fromLookup reads names through the given function instead of the process environment, so
    // this test needs no setEnv.
    PlatformEnvironment env = PlatformEnvironment::fromLookup(lookup);
    QVERIFY(env.simulated);
    QCOMPARE(env.drivesFile, QStringLiteral("/d.ini"));
    QCOMPARE(env.scriptFile, QStringLiteral("/s.txt"));
    QCOMPARE(env.transcriptFile, QStringLiteral("/t.txt"));
    QVERIFY(env.unattended);
    QCOMPARE(env.fixedNow->toString(Qt::ISODate), QStringLiteral("2024-01-02T03:04:05"));
    QCOMPARE(env.homeOverride, QStringLiteral("/h"));
    QVERIFY(env.ctrlHeld);
    QVERIFY(!env.screenSaverActive);

    // Anything but the documented values leaves the defaults.
    vars = {{QStringLiteral("KESTRAVE_PLATFORM"), QStringLiteral("real")},
            {QStringLiteral("KESTRAVE_UNATTENDED"), QStringLiteral("yes")},
            {QStringLiteral("KESTRAVE_CTRL"), QStringLiteral("0")}};
    // Here the values are "real", "yes" and "0", and NOW, SCREENSAVER and the rest are absent. The
    // flags fall back to false, except screenSaverActive, which defaults to true, and fixedNow
    // stays empty.
    env = PlatformEnvironment::fromLookup(lookup);
    QVERIFY(!env.simulated);
    QVERIFY(!env.unattended);
    QVERIFY(!env.ctrlHeld);
    QVERIFY(env.screenSaverActive);
    QVERIFY(!env.fixedNow);

    // The test runner itself runs on the simulated platform.
    QVERIFY(PlatformEnvironment::current().simulated);
}

void TestPlatformBasics::fixedClock()
{
    // A leap day one tick before midnight. The setting is read when the clock is asked, not at
    // start-up, since the variable is set inside the running test.
    test::setEnv("KESTRAVE_NOW", QStringLiteral("2024-02-29T23:59:58"));
    const QDateTime first = Clock::now();
    QCOMPARE(first, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    QTest::qWait(20);              // real time passes: a clock that merely started there would move
    QCOMPARE(Clock::now(), first); // fixed, not merely started there
    QCOMPARE(Clock::today(), QDate(2024, 2, 29));
    // QDate::dayOfWeek counts Monday as 1, so 4 is Thursday.
    QCOMPARE(Clock::today().dayOfWeek(), 4); // a Thursday
}

void TestPlatformBasics::realClockAndTicks()
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    // With no KESTRAVE_NOW set, Clock::now() follows the system clock, within two seconds.
    QVERIFY(qAbs(before.secsTo(now)) <= 2);
    const qint64 t0 = Clock::ticks();
    QTest::qWait(30);
    // The check asks for at least 25 after a 30 ms wait, which leaves slack for timer granularity.
    QVERIFY(Clock::ticks() - t0 >= 25);
    // The fixed clock never fixes the ticks: elapsed times stay real.
    test::setEnv("KESTRAVE_NOW", QStringLiteral("2024-01-01T00:00:00"));
    const qint64 t1 = Clock::ticks();
    QTest::qWait(30);
    QVERIFY(Clock::ticks() - t1 >= 25);
}

void TestPlatformBasics::programFolderFromKestraveHome()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString home = tmp.path() + QStringLiteral("/prog/Kestrave");
    // The home path does not exist yet. native() must create it and return it with a trailing
    // slash.
    test::setEnv("KESTRAVE_HOME", home);
    QCOMPARE(ProgramFolder::native(), home + QLatin1Char('/'));
    QVERIFY(QFileInfo(home).isDir()); // made when missing

    // Its DOS form through the drive table, with one trailing backslash.
    QVERIFY(test::writeFile(tmp.path() + QStringLiteral("/drives.ini"),
                            "[C]\nroot=" + tmp.path().toUtf8() + "\n"));
    test::setEnv("KESTRAVE_DRIVES", tmp.path() + QStringLiteral("/drives.ini"));
    // Resetting the drive services after KESTRAVE_DRIVES is set makes the new one-drive table take
    // effect. C: is the temp folder, so the home folder inside it maps to C:\prog\Kestrave\.
    installDriveServices(nullptr);
    QCOMPARE(ProgramFolder::dos(), QStringLiteral("C:\\prog\\Kestrave\\"));
}

void TestPlatformBasics::programFolderIsTheExecutableFolderWhenWritable()
{
    // The build folder is writable: a development build is a portable install.
    QCOMPARE(ProgramFolder::native(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void TestPlatformBasics::assetsLookup()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    test::setEnv("KESTRAVE_HOME", tmp.path());
    QVERIFY(test::writeFile(tmp.path() + QStringLiteral("/Sonar.WAV"), "riff"));
    QVERIFY(test::writeFile(tmp.path() + QStringLiteral("/Help/Index.html"), "<p>"));
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/folder.ico")));
    // Lookup ignores case, so "sonar.wav" finds Sonar.WAV.
    QCOMPARE(ProgramFolder::findAsset(QStringLiteral("sonar.wav")),
             tmp.path() + QStringLiteral("/Sonar.WAV"));
    // A backslash in the name is a folder separator, and each component is matched without regard
    // to case.
    QCOMPARE(ProgramFolder::findAsset(QStringLiteral("help\\index.html")),
             tmp.path() + QStringLiteral("/Help/Index.html"));
    QCOMPARE(ProgramFolder::findAsset(QStringLiteral("missing.gif")), QString());
    // A directory with the asset's name is skipped, so the lookup reports nothing found.
    QCOMPARE(ProgramFolder::findAsset(QStringLiteral("folder.ico")), QString()); // a folder is no asset
    // Beside the executable, when the program folder lacks it: the test executable itself.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The temp home lacks the file, so lookup falls back to the executable's folder. The
    // upper-cased name still matches the real file name.
    QCOMPARE(ProgramFolder::findAsset(self.toUpper()), QCoreApplication::applicationFilePath());
}

void TestPlatformBasics::companionPrograms_data()
{
    QTest::addColumn<QString>("windowsName");
    QTest::addColumn<bool>("found");

    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Each row names the test executable itself in a Windows form: a different case, a .EXE
    // suffix, or a Windows folder in front. companionProgram must strip these down to the file
    // beside the executable.
    QTest::newRow("upper case with .EXE") << self.toUpper() + QStringLiteral(".EXE") << true;
    QTest::newRow("mixed case, no extension") << self.left(1).toUpper() + self.mid(1) << true;
    QTest::newRow("with a Windows folder")
        << QStringLiteral("C:\\Program Files\\Kestrave\\") + self + QStringLiteral(".exe") << true;
    QTest::newRow("not built") << "Ksv_NoSuchCompanion.exe" << false;
    // An empty name must give an empty result, not the executable's folder.
    QTest::newRow("empty") << "" << false;
}

void TestPlatformBasics::companionPrograms()
{
    QFETCH(QString, windowsName);
    QFETCH(bool, found);
    // A found companion is reported as the absolute path of the test executable.
    QCOMPARE(ProgramFolder::companionProgram(windowsName),
             found ? QCoreApplication::applicationFilePath() : QString());
}

QTEST_GUILESS_MAIN(TestPlatformBasics)
#include "tst_platformbasics.moc"
