// End-to-end tests of "ksvtool container": the real executable on the simulated platform.
#include "ContainerBytes.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test function gets a fresh sandbox from init() and runs the real ksvtool executable with
// "container" put before its arguments; results are judged by exit code, stdout, stderr and the
// files left behind.
class TestContainerTool : public QObject
{
    Q_OBJECT

private:
    // Recreated by init() before every test function, so no test sees files from another; path()
    // and toolEnvironment() both dereference it and so need init() to have run.
    std::unique_ptr<ksv::test::Sandbox> m_dir;

    // The outcome of one ksvtool run; the default exitCode of -1 is what a timed-out run reports,
    // so any check for 0 or 1 fails on a hang.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QString path(const QString& rel) const { return m_dir->path(rel); }

    // Runs ksvtool with the sandbox root as working directory and a 60 s limit; stdout and stderr
    // are decoded as UTF-8.
    Run ksvtool(const QStringList& args) const
    {
        const ksv::test::ProgramRun run =
            ksv::test::runProgram(ksv::test::programPath(QStringLiteral("ksvtool")),
                                  QStringList{QStringLiteral("container")} + args, toolEnvironment(),
                                  ksv::test::RunOptions().in(m_dir->path()).timeout(60000));
        // A timeout yields the default Run: exit code -1 with empty out and err.
        if (run.timedOut)
            return {};
        return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
    }

    QProcessEnvironment toolEnvironment() const { return m_dir->programEnvironment(); }

    // Starts ksvtool container and kills it with SIGKILL after delayMs (unless it ended first).
    // Returns whether it was still running when killed.
    bool runAndKill(const QStringList& args, int delayMs) const
    {
        // A bare QProcess is used so the child can be killed at a chosen moment; its environment
        // and working directory match ksvtool() so relative paths and drive letters resolve the
        // same way.
        QProcess p;
        p.setProcessEnvironment(toolEnvironment());
        p.setWorkingDirectory(m_dir->path());
        p.start(ksv::test::programPath(QStringLiteral("ksvtool")),
                QStringList{QStringLiteral("container")} + args);
        // A process that never started counts as not killed.
        if (!p.waitForStarted(10000))
            return false;
        // True when the run ended on its own within delayMs, in which case no kill is sent.
        const bool ended = p.waitForFinished(delayMs);
        if (!ended)
            p.kill();
        // Waits for the killed process to be gone before returning, so the caller's restore never
        // runs alongside it.
        p.waitForFinished(10000);
        return !ended;
    }
    // How long a run takes in ms.
    qint64 timedRun(const QStringList& args) const
    {
        // The time includes process start-up; a failed run prints its stderr and returns -1, which
        // callers reject with a check for a value of at least 0.
        QElapsedTimer timer;
        timer.start();
        const Run run = ksvtool(args);
        if (run.exitCode != 0)
            qWarning() << run.err;
        return run.exitCode == 0 ? timer.elapsed() : -1;
    }
    // The regular files below a folder (relative name -> content), hidden temporary files apart.
    static QMap<QString, QByteArray> filesIn(const QString& folder)
    {
        // QMap keeps names sorted, so two results compare equal only when both hold the same
        // relative names with the same bytes.
        QMap<QString, QByteArray> files;
        // QDir::Files without QDir::Hidden is what leaves hidden temporary files out of the
        // result.
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Keys are relative to the folder, e.g. "sub/big.bin" for folder/sub/big.bin.
            files.insert(QDir(folder).relativeFilePath(file), readFile(file));
        }
        return files;
    }
    static QByteArray randomData(qsizetype n, quint32 seed) { return ksv::test::randomBytes(n, seed); }
    static void writeFile(const QString& file, const QByteArray& data) { ksv::test::writeFile(file, data); }
    static QByteArray readFile(const QString& file) { return ksv::test::readFile(file); }

private slots:
    // Runs before each test function: a new sandbox with folders c and e, and a drive table that
    // maps C: and E: to them, so the tool accepts both native paths and drive-letter paths such as
    // E:\set.001.
    void init()
    {
        m_dir = std::make_unique<ksv::test::Sandbox>();
        QVERIFY(m_dir->isValid());
        QDir(m_dir->path()).mkpath(QStringLiteral("c"));
        QDir(m_dir->path()).mkpath(QStringLiteral("e"));
        QVERIFY(m_dir->writeDrives(ksv::test::DriveTable()
                                       .fixed(u'C', path(QStringLiteral("c")))
                                       .fixed(u'E', path(QStringLiteral("e")))));
    }

    void backupListRestoreWithNativePaths()
    {
        // 70000 bytes with a repeating pattern: byte i is (i * 7919) % 251, e.g. byte 1 is 138.
        QByteArray big(70000, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char((i * 7919) % 251);
        writeFile(path(QStringLiteral("c/data/sub/big.bin")), big);
        writeFile(path(QStringLiteral("c/data/a.txt")), "alpha");
        // Level none stores data as it is, so 70005 bytes in volumes of at most 30000 bytes need
        // at least three volumes; set.003 is checked next. The " /s" is appended to the spec
        // itself so the files in data/sub are included.
        const Run backup =
            ksvtool({QStringLiteral("backup"), QStringLiteral("--max-size"), QStringLiteral("30000"),
                     QStringLiteral("--level"), QStringLiteral("none"), QStringLiteral("--title"),
                     QStringLiteral("Nightly"), QStringLiteral("--yes"), path(QStringLiteral("e/set.001")),
                     path(QStringLiteral("c/data/*.*")) + QLatin1String(" /s")});
        QCOMPARE(backup.exitCode, 0);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("e/set.003"))));

        // Lists through the drive-letter form of the same container that was written through a
        // native path.
        const Run list = ksvtool({QStringLiteral("list"), QStringLiteral("E:\\set.001")});
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Three summary lines followed by one line per file.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("title: Nightly"));
        // 70000 bytes of big.bin plus 5 of "alpha".
        QCOMPARE(lines.at(1), QStringLiteral("total size: 70005"));
        QCOMPARE(lines.at(2), QStringLiteral("file count: 2"));
        // Stored names use a lower-case drive letter and backslashes; an entry line is
        // tab-separated with the size in its last field.
        QVERIFY(lines.at(3).startsWith(QLatin1String("c:\\data\\sub\\big.bin\t")));
        QVERIFY(lines.at(3).endsWith(QLatin1String("\t70000")));
        QVERIFY(lines.at(4).endsWith(QLatin1String("\t5")));

        const Run restore = ksvtool({QStringLiteral("restore"), QStringLiteral("--yes"),
                                     path(QStringLiteral("e/set.001")), path(QStringLiteral("out"))});
        QCOMPARE(restore.exitCode, 0);
        // Restored files land directly in the target folder, without their data/sub folders.
        QCOMPARE(readFile(path(QStringLiteral("out/big.bin"))), big);
        QCOMPARE(readFile(path(QStringLiteral("out/a.txt"))), QByteArray("alpha"));

        // Without --yes the dialogs service asks; unattended, the answer is Cancel.
        QFile::remove(path(QStringLiteral("out/big.bin")));
        // Restores into a different folder; exit code 1 and the disk prompt in the transcript show
        // the prompt came and was cancelled.
        const Run asked =
            ksvtool({QStringLiteral("restore"), QStringLiteral("E:\\set.001"), QStringLiteral("E:\\out2")});
        QCOMPARE(asked.exitCode, 1);
        QVERIFY(readFile(path(QStringLiteral("transcript.txt")))
                    .contains("Please insert disk 2 and click OK to continue."));

        // A missing volume with --yes stops instead of asking forever.
        QFile::remove(path(QStringLiteral("e/set.002")));
        // With set.002 removed, --yes must end the run with an error that names the missing
        // volume.
        const Run missing = ksvtool({QStringLiteral("restore"), QStringLiteral("--yes"),
                                     QStringLiteral("E:\\set.001"), QStringLiteral("E:\\out3")});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QLatin1String("volume 2 is missing")), qPrintable(missing.err));
    }

    // kill -9 at any moment of a backup over an older container of the same name: afterwards
    // the container restores to the old files or to the new ones, whole.
    void killDuringBackup()
    {
        // Two sets of six files that differ in seed and size (300000 against 350000 bytes), so a
        // restore shows at once which backup it came from.
        const QString setA = path(QStringLiteral("c/a")), setB = path(QStringLiteral("c/b"));
        for (int i = 0; i < 6; ++i) {
            writeFile(setA + QStringLiteral("/f%1.bin").arg(i), randomData(300000, quint32(100 + i)));
            writeFile(setB + QStringLiteral("/f%1.bin").arg(i), randomData(350000, quint32(200 + i)));
        }
        // Volumes of 400000 bytes make each backup span several files, so a kill can fall between
        // volumes as well as inside one.
        const auto backupOf = [&](const QString& folder) {
            return QStringList{QStringLiteral("backup"),        QStringLiteral("--yes"),
                               QStringLiteral("--level"),       QStringLiteral("fastest"),
                               QStringLiteral("--max-size"),    QStringLiteral("400000"),
                               path(QStringLiteral("e/k.001")), folder + QLatin1String("/*.*")};
        };
        // One uninterrupted backup of set A gives both the duration the kill delays are drawn from
        // and the container's first known content.
        const qint64 duration = timedRun(backupOf(setA));
        QVERIFY(duration >= 0);
        // What the container is expected to restore to right now; it moves forward only when a
        // later backup is seen to have taken effect.
        QMap<QString, QByteArray> held = filesIn(setA);
        // A fixed seed makes the kill delays the same from run to run.
        QRandomGenerator gen(7);
        int killed = 0, keptOld = 0, becameNew = 0;
        for (int trial = 0; trial < 20; ++trial) {
            // Backs up whichever set the container does not hold, so every trial replaces one
            // content with another and a torn write would show as a mix.
            const QString next = held == filesIn(setA) ? setB : setA;
            // The delay is drawn from 0 to 1.2 times the measured duration, e.g. 500 ms gives
            // bounded(601), 0 to 600 ms; delays past the end let the run finish and count as not
            // killed.
            if (runAndKill(backupOf(next), int(gen.bounded(qint64(duration) * 6 / 5 + 1))))
                ++killed;
            const QString out = path(QStringLiteral("check%1").arg(trial));
            const Run restore = ksvtool(
                {QStringLiteral("restore"), QStringLiteral("--yes"), path(QStringLiteral("e/k.001")), out});
            // Whatever the moment of the kill, the container must still restore without error.
            QVERIFY2(restore.exitCode == 0,
                     qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(restore.err)));
            const QMap<QString, QByteArray> now = filesIn(out);
            // The restored tree must equal the old set or the new one as a whole, never part of
            // each.
            QVERIFY2(now == held || now == filesIn(next),
                     qPrintable(QStringLiteral("trial %1: a mixed container").arg(trial)));
            if (now == held) {
                ++keptOld;
            } else {
                ++becameNew;
                // The new backup completed, so it becomes the content later trials compare
                // against.
                held = now;
            }
            QDir(out).removeRecursively();
        }
        qInfo("kill -9 during backup: %d of 20 runs killed; afterwards %d kept the old container, %d held "
              "the new one, "
              "every one restored whole",
              killed, keptOld, becameNew);
        // Requires at least 5 killed runs of 20 so the test does not pass with kills that all came
        // too late.
        QVERIFY(killed >= 5); // under load a run may end before its kill
    }

    // kill -9 at any moment of a restore over existing files: each file is the old one or the
    // restored one, whole.
    void killDuringRestore()
    {
        // The bytes each file must have when restored, keyed by file name.
        QMap<QString, QByteArray> fresh;
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("f%1.bin").arg(i);
            fresh.insert(name, randomData(350000, quint32(300 + i)));
            writeFile(path(QStringLiteral("c/src/") + name), fresh.value(name));
        }
        const Run backup = ksvtool({QStringLiteral("backup"), QStringLiteral("--yes"),
                                    QStringLiteral("--max-size"), QStringLiteral("500000"),
                                    path(QStringLiteral("e/r.001")), path(QStringLiteral("c/src/*.*"))});
        QCOMPARE(backup.exitCode, 0);
        const QStringList restoreArgs{QStringLiteral("restore"), QStringLiteral("--yes"),
                                      path(QStringLiteral("e/r.001")), path(QStringLiteral("e/out"))};
        // Short "old <name>" contents that can never equal the random restored data, so each file
        // is clearly old or new.
        const auto putOldFiles = [&] {
            for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
                writeFile(path(QStringLiteral("e/out/")) + it.key(), "old " + it.key().toUtf8());
        };
        // The timed run restores over old files too, so its duration matches the work the trials
        // interrupt.
        putOldFiles();
        const qint64 duration = timedRun(restoreArgs);
        QVERIFY(duration >= 0);
        QRandomGenerator gen(11);
        int killed = 0, oldFiles = 0, newFiles = 0;
        for (int trial = 0; trial < 20; ++trial) {
            putOldFiles();
            // Old files are put back before every trial, so each kill interrupts a restore over
            // existing files.
            if (runAndKill(restoreArgs, int(gen.bounded(qint64(duration) * 6 / 5 + 1))))
                ++killed;
            const QMap<QString, QByteArray> now = filesIn(path(QStringLiteral("e/out")));
            // No file may go missing or appear extra; hidden temporary files are not counted by
            // filesIn().
            QCOMPARE(now.keys(), fresh.keys());
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                if (it.value() == fresh.value(it.key())) {
                    ++newFiles;
                } else {
                    // A file that is not the restored one must be exactly the old one, not cut
                    // short or partly overwritten.
                    QCOMPARE(it.value(), "old " + it.key().toUtf8());
                    ++oldFiles;
                }
            }
        }
        qInfo("kill -9 during restore: %d of 20 runs killed; %d files found old, %d restored whole, none "
              "partial",
              killed, oldFiles, newFiles);
        QVERIFY(killed >= 5);
    }

    // A continuation marker that leads back to an earlier volume ends list and restore with an
    // error instead of going round for ever.
    void continuationLeadingBackEnds()
    {
        // Volume 001 points to 002, 002 to 003, and 003 back to 002, which makes a loop.
        writeFile(path(QStringLiteral("e/loop.001")), ContainerBytes()
                                                          .header("", 9, 1)
                                                          .entry("c:\\a.txt", 1)
                                                          .storedSegment("abc")
                                                          .nextDisk("002")
                                                          .bytes());
        writeFile(path(QStringLiteral("e/loop.002")),
                  ContainerBytes().storedSegment("def").nextDisk("003").bytes());
        writeFile(path(QStringLiteral("e/loop.003")),
                  ContainerBytes().storedSegment("ghi").nextDisk("002").bytes());
        const Run list = ksvtool({QStringLiteral("list"), QStringLiteral("E:\\loop.001")});
        QCOMPARE(list.exitCode, 1);
        QVERIFY2(list.err.contains(QLatin1String("Invalid archive type")), qPrintable(list.err));
        // An existing file of the same name that an incomplete restore must leave untouched.
        writeFile(path(QStringLiteral("e/out/a.txt")), "kept");
        const Run restore = ksvtool({QStringLiteral("restore"), QStringLiteral("--yes"),
                                     QStringLiteral("E:\\loop.001"), QStringLiteral("E:\\out")});
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.err.contains(QLatin1String("Invalid archive type")), qPrintable(restore.err));
        QVERIFY2(restore.err.contains(QLatin1String("not restored (incomplete")), qPrintable(restore.err));
        QCOMPARE(readFile(path(QStringLiteral("e/out/a.txt"))), QByteArray("kept"));
    }

    // Each row gives arguments, the expected exit code (2 for usage errors, 1 for failures found
    // while running) and text that stderr must contain.
    void failuresAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no sub-command") << QStringList{} << 2 << "missing sub-command";
        QTest::newRow("unknown sub-command")
            << QStringList{QStringLiteral("split")} << 2 << "unknown sub-command";
        QTest::newRow("bad level") << QStringList{QStringLiteral("backup"), QStringLiteral("--level"),
                                                  QStringLiteral("turbo"), QStringLiteral("E:\\x.001"),
                                                  QStringLiteral("C:\\*.*")}
                                   << 2 << "--level";
        QTest::newRow("bad size") << QStringList{QStringLiteral("backup"), QStringLiteral("--max-size"),
                                                 QStringLiteral("1e3"), QStringLiteral("E:\\x.001"),
                                                 QStringLiteral("C:\\*.*")}
                                  << 2 << "--max-size";
        QTest::newRow("backup without spec")
            << QStringList{QStringLiteral("backup"), QStringLiteral("E:\\x.001")} << 2 << "SPEC";
        QTest::newRow("spec outside the drives")
            << QStringList{QStringLiteral("backup"), QStringLiteral("E:\\x.001"),
                           QStringLiteral("/proc/nowhere/*.*")}
            << 2 << "/proc/nowhere";
        // 16484 passes argument parsing but is refused by the engine, so the exit code is 1, not
        // 2, and the message names the value.
        QTest::newRow("size refused by the engine")
            << QStringList{QStringLiteral("backup"), QStringLiteral("--max-size"), QStringLiteral("16484"),
                           QStringLiteral("E:\\x.001"), QStringLiteral("C:\\*.*")}
            << 1 << "16484";
        QTest::newRow("bad restore mode")
            << QStringList{QStringLiteral("restore"), QStringLiteral("--restore-mode"),
                           QStringLiteral("some"), QStringLiteral("E:\\x.001")}
            << 2 << "--restore-mode";
        QTest::newRow("missing source")
            << QStringList{QStringLiteral("restore"), QStringLiteral("E:\\none.001")} << 1
            << "does not exist";
        QTest::newRow("damaged container")
            << QStringList{QStringLiteral("restore"), QStringLiteral("E:\\bad.001"), QStringLiteral("E:\\r")}
            << 1 << "Invalid archive type";
        QTest::newRow("damaged container listed")
            << QStringList{QStringLiteral("list"), QStringLiteral("E:\\bad.001")} << 1
            << "Invalid archive type";
    }
    void failuresAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Written for every row, so the damaged-container rows find bad.001: a header followed by
        // a value the reader rejects as an archive type.
        writeFile(path(QStringLiteral("e/bad.001")), ContainerBytes().header("", 1, 1).i32(-9).bytes());
        const Run run = ksvtool(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void help()
    {
        // Help goes to stdout with exit code 0 and shows the usage lines of the sub-commands.
        const Run run = ksvtool({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QLatin1String("ksvtool container backup")));
        QVERIFY(run.out.contains(QLatin1String("ksvtool container list SOURCE")));
    }
};

// Runs without a GUI application, as every test starts processes and checks files only.
QTEST_GUILESS_MAIN(TestContainerTool)
#include "test_container_tool.moc"
