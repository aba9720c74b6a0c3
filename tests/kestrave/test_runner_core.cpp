/*
 * Tests the runner's windowless parts, one at a time. It covers how the command line picks a run
 * mode and how the run log splits, loads and saves lines, including two runs sharing one file and
 * a disk with no room. It also checks which leftovers are removed from the work folder, depending
 * on dead or live writers and a lock held by another runner. The rest covers the auto-close
 * countdown, the log header texts and the free-space caption. Each _data slot feeds rows to its
 * same-named test, and file tests work in their own temporary folder.
 */
#include "AtomicFile.h"
#include "CommandLineDispatch.h"
#include "FreeSpaceCaption.h"
#include "PackageFiles.h"
#include "RunLog.h"
#include "RunState.h"
#include "RunnerPaths.h"
#include "RunnerStartup.h"
#include "WorkFolderLocks.h"
#include "WriteFailures.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace ksv;

class TestRunnerCore : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
    void logAppendSplitsLines_data();
    void logAppendSplitsLines();
    void logLoadAppendSave();
    void logMissingFileIsEmpty();
    void logUnwritableFileFails();
    void logRunsSharingOneFileKeepEachOthersLines();
    void logSaveOnFullDiskKeepsOldFileAndPendingLines();
    void workLeftoversRemoved();
    void autoCloseCountdown();
    void headers();
    void freeSpaceCaption_data();
    void freeSpaceCaption();
};

// In every row exactly one of the six outcomes is true. _REST_A must match case exactly, while
// TOUS matches in any case but only as the whole word. A number must be digits only, with a
// leading zero kept. .KSV may appear anywhere in the name, in any case. Only the first argument
// decides.
void TestRunnerCore::dispatch_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("none");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("nothing");

    QTest::newRow("no argument") << QStringList{} << true << false << false << false << false << false;
    QTest::newRow("_REST_A") << QStringList{u"_REST_A"_s} << false << true << false << false << false
                             << false;
    QTest::newRow("_rest_a lower case")
        << QStringList{u"_rest_a"_s} << false << false << false << false << false << true;
    QTest::newRow("_Rest_A mixed") << QStringList{u"_Rest_A"_s} << false << false << false << false << false
                                   << true;
    QTest::newRow("TOUS") << QStringList{u"TOUS"_s} << false << false << true << false << false << false;
    QTest::newRow("tous") << QStringList{u"tous"_s} << false << false << true << false << false << false;
    QTest::newRow("TOUS with suffix")
        << QStringList{u"TOUSX"_s} << false << false << false << false << false << true;
    QTest::newRow("12") << QStringList{u"12"_s} << false << false << false << true << false << false;
    QTest::newRow("07 keeps its zero")
        << QStringList{u"07"_s} << false << false << false << true << false << false;
    QTest::newRow("-3 is no number") << QStringList{u"-3"_s} << false << false << false << false << false
                                     << true;
    QTest::newRow("12 a") << QStringList{u"12 a"_s} << false << false << false << false << false << true;
    QTest::newRow("query file") << QStringList{u"C:\\Jobs\\daily.ksv"_s} << false << false << false << false
                                << true << false;
    QTest::newRow(".KSV inside the name")
        << QStringList{u"C:\\a.KSV.bak"_s} << false << false << false << false << true << false;
    QTest::newRow("no .KSV") << QStringList{u"C:\\Jobs\\daily"_s} << false << false << false << false << false
                             << true;
    QTest::newRow("only the first argument decides")
        << QStringList{u"C:\\Jobs\\daily"_s, u"TOUS"_s} << false << false << false << false << false << true;
    QTest::newRow("second argument ignored")
        << QStringList{u"12"_s, u"x.ksv"_s} << false << false << false << true << false << false;
}

void TestRunnerCore::dispatch()
{
    QFETCH(QStringList, args);
    const CommandLineDispatch d = CommandLineDispatch::decide(args);
    QTEST(d.noArgument, "none");
    QTEST(d.restore, "restore");
    QTEST(d.allQueries, "all");
    QTEST(d.numberedQuery, "number");
    QTEST(d.queryFile, "file");
    QTEST(d.matchesNothing(), "nothing");
    // With no arguments, args.value(0) is an empty string, so argument must be empty too.
    QCOMPARE(d.argument, args.value(0));
}

// append breaks text at CRLF, lone CR or LF. A leading break yields an empty first line, and empty
// text still adds one empty line.
void TestRunnerCore::logAppendSplitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("plain") << QStringLiteral("-Format a disk ---> OK ")
                           << QStringList{u"-Format a disk ---> OK "_s};
    QTest::newRow("leading CRLF gives an empty line")
        << QStringLiteral("\r\n------------ header") << QStringList{u""_s, u"------------ header"_s};
    QTest::newRow("lone CR breaks the line") << QStringLiteral("-Open Add/Modify query : \r  cmd")
                                             << QStringList{u"-Open Add/Modify query : "_s, u"  cmd"_s};
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty text adds an empty line") << QString() << QStringList{u""_s};
}

// append returns only the lines it added, while lines() keeps the earlier first line ahead of
// them.
void TestRunnerCore::logAppendSplitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, added);
    RunLog log;
    log.append(QStringLiteral("first"));
    QCOMPARE(log.append(text), added);
    QCOMPARE(log.lines(), QStringList{u"first"_s} + added);
}

// load splits the CRLF file into four lines, keeping the blank third one and adding nothing for
// the final break. Appending "\r\nnew" makes six lines, and save writes each of them ending in LF.
void TestRunnerCore::logLoadAppendSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrave.log"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old line 1\r\nold line 2\r\n\r\nold line 4\r\n");
    }
    RunLog log;
    log.load(path);
    QCOMPARE(log.lines(), (QStringList{u"old line 1"_s, u"old line 2"_s, u""_s, u"old line 4"_s}));
    log.append(QStringLiteral("\r\nnew"));
    QVERIFY(log.save(path));

    RunLog again;
    again.load(path);
    QCOMPARE(again.lines(),
             (QStringList{u"old line 1"_s, u"old line 2"_s, u""_s, u"old line 4"_s, u""_s, u"new"_s}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old line 1\nold line 2\n\nold line 4\n\nnew\n"));
}

// Loading a missing file drops the stale line, leaving zero lines.
void TestRunnerCore::logMissingFileIsEmpty()
{
    QTemporaryDir dir;
    RunLog log;
    log.append(QStringLiteral("stale"));
    log.load(dir.filePath(QStringLiteral("missing.log")));
    QCOMPARE(log.lineCount(), 0);
}

// save reports failure when the target folder does not exist.
void TestRunnerCore::logUnwritableFileFails()
{
    QTemporaryDir dir;
    RunLog log;
    log.append(QStringLiteral("x"));
    QVERIFY(!log.save(dir.filePath(QStringLiteral("no/such/folder/kestrave.log"))));
}

// Each save appends only lines added since that log's own load or last save. That is why second's
// save lands b1 after first's a1 rather than overwriting it.
void TestRunnerCore::logRunsSharingOneFileKeepEachOthersLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrave.log"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    RunLog first;
    RunLog second;
    first.load(path);
    second.load(path);
    first.append(QStringLiteral("a1"));
    second.append(QStringLiteral("b1"));
    QVERIFY(first.save(path));
    QVERIFY(second.save(path)); // does not write back its stale view without a1
    QCOMPARE(test::readFile(path), QByteArray("old\na1\nb1\n"));

    // Saving again adds only what is new since the last save.
    first.append(QStringLiteral("a2"));
    QVERIFY(first.save(path));
    QVERIFY(second.save(path));
    QCOMPARE(test::readFile(path), QByteArray("old\na1\nb1\na2\n"));

    // A run that trims its log drops its own view of the file, not what others wrote since.
    first.append(QStringLiteral("a3"));
    QVERIFY(first.save(path));
    // After clear, second's save drops old, a1, b1 and a2, which it had seen. It keeps a3, which
    // first wrote after second's last save.
    second.clear();
    second.append(QStringLiteral("b after reset"));
    QVERIFY(second.save(path));
    QCOMPARE(test::readFile(path), QByteArray("a3\nb after reset\n"));
    QCOMPARE(second.lines(), QStringList{u"b after reset"_s});
}

void TestRunnerCore::logSaveOnFullDiskKeepsOldFileAndPendingLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrave.log"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("digest line\nold\n");
    }
    QStringList reports;
    WriteFailures::resetForTesting();
    WriteFailures::setReporter(
        [&](const QString& file, const QString& reason) { reports << file << reason; });
    RunLog log;
    log.load(path);
    log.append(QStringLiteral("this run"));
    // Each limit is below the 25 bytes the new file needs, so all three saves fail and leave the
    // file as it was.
    for (const qint64 room : {qint64(0), qint64(5), qint64(24)}) {
        AtomicFile::setWriteLimitForTesting(room);
        const Status saved = log.save(path);
        // The limit is lifted before any check, so a failed QVERIFY cannot leave it in place for
        // later saves.
        AtomicFile::setWriteLimitForTesting(-1);
        QVERIFY(!saved);
        QCOMPARE(test::readFile(path), QByteArray("digest line\nold\n"));
    }
    WriteFailures::setReporter({});
    // Three failed saves of one file yield a single report.
    QCOMPARE(reports.size(), 2); // once per file
    QCOMPARE(reports.at(0), path);
    QVERIFY2(reports.at(1).contains(u"space"_s), qPrintable(reports.at(1)));
    // Only the lock file and the log remain; no temporary file from a failed write is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u".kestrave.log.lock"_s, u"kestrave.log"_s}));
    // The run's lines were kept: the next save that has room writes them.
    QVERIFY(log.save(path));
    QCOMPARE(test::readFile(path), QByteArray("digest line\nold\nthis run\n"));
}

// The work folder is Sas_Zip/ under the given folder, and prepareWorkFolder creates it. Names
// beginning with ZipTmp count as leftovers in any case and with or without an extension.
// MyZipTmp.tmp only contains the word, so it stays.
void TestRunnerCore::workLeftoversRemoved()
{
    QTemporaryDir dir;
    const RunnerPaths paths = RunnerPaths::forFolder(dir.path());
    QCOMPARE(paths.workFolder, dir.path() + QStringLiteral("/Sas_Zip/"));
    QVERIFY(RunnerStartup::prepareWorkFolder(paths));
    QVERIFY(QDir(paths.workFolder).exists());
    const QStringList leftovers{u"ZipTmp1.tmp"_s, u"ziptmp2.zip"_s, u"ZipTmp3"_s};
    const QStringList kept{u"daily.zip"_s, u"daily.exe"_s, u"MyZipTmp.tmp"_s};
    for (const QString& name : leftovers + kept) {
        QFile f(paths.workFolder + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Hidden temporary files of a killed writer (its process is gone) go in any case; those of
    // a live one stay.
    QProcess gone;
    gone.start(u"sleep"_s, {u"30"_s});
    QVERIFY(gone.waitForStarted());
    const QString deadPid = QString::number(gone.processId());
    gone.kill();
    QVERIFY(gone.waitForFinished());
    const QStringList killedWriters{paths.workFolder + u".daily.zip."_s + deadPid + u".Ab12Cd"_s,
                                    paths.programFolder + u".kestrave.ini."_s + deadPid + u".xY34zW"_s};
    // Uses this test's own pid, so this writer counts as alive.
    const QString liveWriter =
        paths.programFolder + u".kestrave.log."_s + QString::number(::getpid()) + u".q1w2e3"_s;
    for (const QString& path : killedWriters + QStringList{liveWriter}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Another runner alive in the folder: its temporary file may be among them, so all stay.
    const QByteArray presence = QFile::encodeName(paths.workFolder + WorkFolderPresence::presenceFileName());
    // A shared lock on the presence file stands for another runner working in the same folder.
    const int other = ::open(presence.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_SH), 0);
    // With that runner present, only the two dead writers' files go. The ZipTmp files stay, and
    // the live writer's file stays as well.
    QCOMPARE(RunnerStartup::removeWorkLeftovers(paths), 2);
    QCOMPARE(QDir(paths.workFolder).entryList(QDir::Files).size(), leftovers.size() + kept.size());
    for (const QString& path : killedWriters)
        QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::exists(liveWriter));
    // It ended (its lock went with it): what it left is removed.
    ::close(other);
    // Once the lock is released, the three ZipTmp files are removed and only the kept names
    // remain.
    QCOMPARE(RunnerStartup::removeWorkLeftovers(paths), 3);
    QStringList remaining = QDir(paths.workFolder).entryList(QDir::Files);
    remaining.sort();
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(remaining, expected);
}

// tick(20) returns one less on each call, 19 then 18, and reset starts the count over. With a
// limit of 0, tick gives at most 0.
void TestRunnerCore::autoCloseCountdown()
{
    AutoCloseCountdown c;
    QCOMPARE(c.tick(20), 19);
    QCOMPARE(c.tick(20), 18);
    c.reset();
    QCOMPARE(c.tick(20), 19);
    AutoCloseCountdown zero;
    QVERIFY(zero.tick(0) <= 0);
}

// Only the time part of the stamp is checked. The open and run headers start with CRLF, which
// append turns into a blank line before the header; the close header does not.
void TestRunnerCore::headers()
{
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 3, 5));
    const QString stamp = RunnerStartup::dateTimeText(when);
    QVERIFY(stamp.endsWith(QLatin1String(" 14:03:05")));
    QCOMPARE(RunnerStartup::openHeader(when),
             QStringLiteral("\r\n------------         ") + stamp +
                 QStringLiteral("         Open KESTRAVE         ------------"));
    QCOMPARE(RunnerStartup::closeHeader(when),
             QStringLiteral("------------         ") + stamp +
                 QStringLiteral("         CLose KESTRAVE         ------------"));
    QCOMPARE(RunnerStartup::runKsvHeader(when, QStringLiteral("C:\\Jobs\\daily.ksv")),
             QStringLiteral("\r\n------------ ") + stamp +
                 QStringLiteral(" Run KSV file : C:\\Jobs\\daily.ksv ------------"));
}

// Sizes round to the nearest MiB: 1.4 MiB shows 1 and 1.5 MiB shows 2. A negative free size means
// no medium, so the caption ends at the blank. Text up to four characters reports free space on
// its first three, or on the whole of a two-character text. Five characters report the folder's
// size from the callback instead, and a single character keeps the previous caption.
void TestRunnerCore::freeSpaceCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("folderAsked");
    const qint64 mib = 1048576;
    QTest::newRow("drive root") << u"C:\\"_s << 10 * mib << u"Free space on C:\\ ( 10 Mo )"_s << false;
    QTest::newRow("rounded down") << u"C:\\"_s << mib * 14 / 10 << u"Free space on C:\\ ( 1 Mo )"_s << false;
    QTest::newRow("rounded up") << u"C:\\"_s << mib * 15 / 10 << u"Free space on C:\\ ( 2 Mo )"_s << false;
    QTest::newRow("no medium ends with the blank")
        << u"A:\\"_s << qint64(-1) << u"Free space on A:\\ "_s << false;
    QTest::newRow("4 characters: still free space")
        << u"C:\\a"_s << 0LL << u"Free space on C:\\ ( 0 Mo )"_s << false;
    QTest::newRow("5 characters: the folder's size")
        << u"C:\\ab"_s << 10 * mib << u"Occupy ("_s + getkb(3000) + u")"_s << true;
    QTest::newRow("2 characters") << u"C:"_s << 2 * mib << u"Free space on C: ( 2 Mo )"_s << false;
    QTest::newRow("1 character: caption stays") << u"C"_s << 2 * mib << u"previous"_s << false;
}

void TestRunnerCore::freeSpaceCaption()
{
    QFETCH(QString, text);
    QFETCH(qint64, freeBytes);
    QFETCH(bool, folderAsked);
    bool asked = false;
    // The callback is the only source of the folder size; asked records whether caption needed it.
    const QString caption = FreeSpaceCaption::caption(text, u"previous"_s, freeBytes, [&asked] {
        asked = true;
        return qint64(3000);
    });
    QTEST(caption, "expected");
    QCOMPARE(asked, folderAsked);
}

QTEST_GUILESS_MAIN(TestRunnerCore)
#include "test_runner_core.moc"
