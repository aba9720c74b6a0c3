// Simulated system actions and the Windows-style command lines the launcher understands.
#include "CommandLauncher.h"
#include "Drives.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "SystemActions.h"
#include "SystemActions_simulated.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

// Tests the simulated system-actions backend and CommandLauncher's Windows-style command lines
// over a fake C: drive. Once per run, initTestCase builds that drive under a temporary folder,
// writes a drives.ini mapping C to it and points KESTRAVE_DRIVES at the file. Before each test,
// init deletes the transcript and installs the backend again, so every test reads only its own
// lines. The simulated backend records each action as an "act|kind|detail" line. Native paths
// under the C root are rewritten in DOS form, while runAndWait really starts the program it is
// given.
class TestSystemActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; the drive layout it builds is shared by every test.
    void initTestCase();
    void init();
    void recordedActions();
    void screenSaverAndCtrlFromTheEnvironment();
    void runAndWaitReallyRuns();
    void splitCommandLine_data();
    void splitCommandLine();
    void launcher_data();
    void launcher();

private:
    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }
    QStringList transcript() const { return test::transcriptLines(path(QStringLiteral("transcript.txt"))); }

    // A member rather than a per-test folder, so the fake drive lasts for the whole run.
    QTemporaryDir m_tmp;
    // Canonical form of the temporary folder. path() and the native-folder launcher row both build
    // on it.
    QString m_root;
};

void TestSystemActions::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_root = QDir(m_tmp.path()).canonicalPath();
    // The launcher rows expect paths spelled as these files and folders are spelled on disk, such
    // as "My Data" and "My Query.ksv".
    QVERIFY(test::writeFile(path(QStringLiteral("c/Kestrave/kestrave.log")), "log"));
    QVERIFY(test::writeFile(path(QStringLiteral("c/Kestrave/Ksv/My Query.ksv")), "[divers]\n"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("c/My Data"))));
    QVERIFY(test::writeFile(path(QStringLiteral("drives.ini")), "[C]\nroot=c\n"));
    test::setEnv("KESTRAVE_DRIVES", path(QStringLiteral("drives.ini")));
    // As with installSystemActions in init, null leaves the choice to the environment, which now
    // names this drives.ini.
    installDriveServices(nullptr);
}

void TestSystemActions::init()
{
    // Removed first so that the transcript holds only the lines from this test.
    QFile::remove(path(QStringLiteral("transcript.txt")));
    test::setEnv("KESTRAVE_TRANSCRIPT", path(QStringLiteral("transcript.txt")));
    installSystemActions(nullptr); // the simulated backend, chosen by the environment
}

void TestSystemActions::recordedActions()
{
    SystemActions& actions = systemActions();
    QVERIFY(dynamic_cast<SimulatedSystemActions*>(&actions));
    QVERIFY(actions.setScreenSaverActive(false));
    QVERIFY(actions.setScreenSaverActive(true));
    // Only the sound's file name is recorded.
    actions.playSound(path(QStringLiteral("c/Kestrave/sonar.wav")));
    // A native path under the C root is recorded in DOS form, here C:\Kestrave\kestrave.log.
    QVERIFY(actions.openDocument(path(QStringLiteral("c/Kestrave/kestrave.log"))));
    QVERIFY(actions.openFolder(path(QStringLiteral("c/My Data"))));
    // A path outside every drive root is recorded exactly as given.
    QVERIFY(actions.openTextFile(QStringLiteral("/outside/drives.txt")));
    QVERIFY(
        actions.startProgram(QStringLiteral("/opt/kestrave/ksv_pro"), {QStringLiteral("C:\\Ksv\\a.ksv")}));
    QVERIFY(actions.shutdown());
    QCOMPARE(transcript(), QStringList({
                               QStringLiteral("act|screensaver|off"),
                               QStringLiteral("act|screensaver|on"),
                               QStringLiteral("act|sound|sonar.wav"),
                               QStringLiteral("act|open|C:\\Kestrave\\kestrave.log"),
                               QStringLiteral("act|explore|C:\\My Data"),
                               QStringLiteral("act|edit|/outside/drives.txt"),
                               QStringLiteral("act|start|ksv_pro C:\\Ksv\\a.ksv"),
                               QStringLiteral("act|shutdown|poweroff"),
                           }));
}

void TestSystemActions::screenSaverAndCtrlFromTheEnvironment()
{
    // With neither variable set, the screen saver counts as active and Ctrl as not held.
    QVERIFY(systemActions().screenSaverActive());
    QVERIFY(!systemActions().ctrlHeld());
    test::setEnv("KESTRAVE_SCREENSAVER", QStringLiteral("0"));
    test::setEnv("KESTRAVE_CTRL", QStringLiteral("1"));
    // Installing again gives a new backend that reads the changed variables.
    installSystemActions(nullptr);
    QVERIFY(!systemActions().screenSaverActive());
    QVERIFY(systemActions().ctrlHeld());
    // A call overrides the value taken from the environment.
    systemActions().setScreenSaverActive(true);
    QVERIFY(systemActions().screenSaverActive());
    // Cleared so that the tests running after this one see the defaults again.
    test::setEnv("KESTRAVE_SCREENSAVER", {});
    test::setEnv("KESTRAVE_CTRL", {});
}

void TestSystemActions::runAndWaitReallyRuns()
{
    const QString marker = path(QStringLiteral("c/ran.txt"));
    // Under sh -c the first argument after the script becomes $0, so the marker path receives
    // "done". The exit code 3 is passed back.
    const int code = systemActions().runAndWait(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo done > \"$0\"; exit 3"), marker});
    QCOMPARE(code, 3);
    QCOMPARE(test::readFile(marker), QByteArray("done\n"));
    // A program that cannot be started gives −1.
    QCOMPARE(systemActions().runAndWait(path(QStringLiteral("no-such-program")), {}), -1);
    // A program named in DOS form runs from its native place.
    QVERIFY(test::writeFile(path(QStringLiteral("c/prep.sh")), "#!/bin/sh\nexit 5\n"));
    // Without the owner execute bit the script could not be run.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("c/prep.sh")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // C:\PREP.SH maps to c/prep.sh despite the case difference. Passing true makes the script's
    // exit code, 5, come back.
    QCOMPARE(CommandLauncher::run(QStringLiteral("C:\\PREP.SH"), true), 5);
    const QStringList lines = transcript();
    // Runs are recorded with the program's file name and the arguments joined with blanks, quotes
    // left out. prep.sh appears spelled as it is on disk.
    QCOMPARE(lines.first(), QStringLiteral("act|run|sh -c echo done > \"$0\"; exit 3 ") + marker);
    QCOMPARE(lines.last(), QStringLiteral("act|run|prep.sh"));
}

void TestSystemActions::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("plain") << "prog a b"
                           << QStringList{QStringLiteral("prog"), QStringLiteral("a"), QStringLiteral("b")};
    // Quotes group text containing blanks and are then dropped. Backslashes stay literal.
    QTest::newRow("quoted blanks") << "\"C:\\My Prog\\p.exe\" \"an arg\" x"
                                   << QStringList{QStringLiteral("C:\\My Prog\\p.exe"),
                                                  QStringLiteral("an arg"), QStringLiteral("x")};
    QTest::newRow("extra blanks") << "  a   b  " << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // A pair of quotes yields an empty argument, while extra blanks elsewhere yield nothing.
    QTest::newRow("empty quoted argument") << "a \"\"" << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestSystemActions::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, parts);
    QCOMPARE(CommandLauncher::splitCommandLine(line), parts);
}

void TestSystemActions::launcher_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("recorded");

    // The explorer switches are dropped, and "my data" is matched to the folder on disk, giving
    // "My Data".
    QTest::newRow("explorer with switches and blanks in the folder")
        << "explorer.exe /e,/idlist,/root,C:\\my data"
        << "act|explore|C:\\My Data";
    QTest::newRow("explorer in upper case, quoted folder") << "EXPLORER.EXE /e,\"C:\\My Data\""
                                                           << "act|explore|C:\\My Data";
    QTest::newRow("notepad with a query file") << "notepad C:\\Kestrave\\Ksv\\My Query.ksv"
                                               << "act|edit|C:\\Kestrave\\Ksv\\My Query.ksv";
    // Each part of a DOS path is matched to its spelling on disk without regard to case.
    QTest::newRow("notepad.exe quoted") << "notepad.exe \"C:\\kestrave\\ksv\\my query.KSV\""
                                        << "act|edit|C:\\Kestrave\\Ksv\\My Query.ksv";
    QTest::newRow("a document opens in its program") << "C:\\Kestrave\\KESTRAVE.LOG"
                                                     << "act|open|C:\\Kestrave\\kestrave.log";
    // A path ending in a backslash opens as a folder and keeps that backslash in the record.
    QTest::newRow("a folder opens in the file manager") << "C:\\My Data\\"
                                                        << "act|explore|C:\\My Data\\";
    // A native path under the C root is turned into its DOS form.
    QTest::newRow("explorer with a native folder")
        << QStringLiteral("explorer.exe /e,/idlist,/root,") + m_root + QStringLiteral("/c/My Data")
        << "act|explore|C:\\My Data";
    // A program the launcher does not recognise is recorded with its name spelled as typed.
    QTest::newRow("any other program starts") << "Ksv_Run.exe -auto"
                                              << "act|start|Ksv_Run.exe -auto";
}

void TestSystemActions::launcher()
{
    QFETCH(QString, line);
    QFETCH(QString, recorded);
    // Passing false here, every row returns 0 and records exactly one line.
    QCOMPARE(CommandLauncher::run(line, false), 0);
    QCOMPARE(transcript(), QStringList{recorded});
}

QTEST_GUILESS_MAIN(TestSystemActions)
#include "tst_systemactions.moc"
