/*
 * Tests for AtomicFile, which writes new content to a hidden temporary file in the target's folder
 * and replaces the target only on commit. The cases cover a kept file mode, a disk that fills up
 * (simulated with setWriteLimitForTesting, which cleanup resets after every test), a writer
 * dropped before commit, symbolic links, targets that are not regular files, the sweep of leftover
 * temporaries by process id, and a real full tmpfs when run as root. Each check looks at both the
 * bytes of the target and the list of names left in the folder.
 */
#include "AtomicFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using ksv::AtomicFile;

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs cleanup after every test function, so a limit set by one test never reaches the
    // next; -1 is the value the tests use to switch the limit off again.
    void cleanup() { AtomicFile::setWriteLimitForTesting(-1); }

    void replacesWholeAndKeepsMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        ksv::test::writeFile(path, "old");
        // The old file gets a mode that is set on purpose, so the check below shows the
        // replacement copies the old mode.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(AtomicFile::writeFile(path, "new content").isOk());
        QCOMPARE(ksv::test::readFileOrMissing(path), QByteArray("new content"));
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        // Only the target is left in the folder, so the temporary was renamed over it and not left
        // behind.
        QCOMPARE(ksv::test::folderEntries(dir.path()), QStringList{QStringLiteral("a.ini")});
    }

    // A disk that fills up at any point of the write leaves the old file and no temporary one.
    void failedWriteKeepsOldFile_data()
    {
        // The write below is 16 bytes, so these limits cut it off before the first byte, partway
        // through, and one byte before the end.
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("part written") << qint64(5);
        QTest::newRow("one byte short") << qint64(15);
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(qint64, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kestrave.ini"));
        ksv::test::writeFile(path, "[1]\r\ndata=C:\\x\r\n");
        AtomicFile::setWriteLimitForTesting(limit);
        AtomicFile file(path);
        QVERIFY(file.open().isOk());
        // write reports false as soon as the limit stops it.
        QVERIFY(!file.write(QByteArray(16, 'x')));
        // commit after a failed write must still refuse to replace the target.
        const ksv::Status status = file.commit();
        QVERIFY(!status.isOk());
        // diskFull tells the caller that the failure was lack of space and not some other error.
        QVERIFY(file.diskFull());
        QVERIFY(status.message().contains(path));
        QCOMPARE(ksv::test::readFileOrMissing(path), QByteArray("[1]\r\ndata=C:\\x\r\n"));
        QCOMPARE(ksv::test::folderEntries(dir.path()), QStringList{QStringLiteral("kestrave.ini")});
    }

    void abandonedWriterLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.zip"));
        {
            AtomicFile file(path);
            QVERIFY(file.open().isOk());
            // Written but never committed; the writer is destroyed at the end of this block.
            QVERIFY(file.write("partial", 7));
        }
        // The folder is empty: the destructor removed the temporary, and no target was created.
        QVERIFY(ksv::test::folderEntries(dir.path()).isEmpty());
    }

    // A link is followed to the file it names, which is updated; the link stays a link.
    void followsLinkToRegularFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString real = dir.filePath(QStringLiteral("real/archive.zip"));
        ksv::test::writeFile(real, "old");
        const QString link = dir.filePath(QStringLiteral("link.zip"));
        // The link's text is relative, so it is resolved from the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("real/archive.zip"), link));
        QVERIFY(AtomicFile::writeFile(link, "new").isOk());
        // The path is still a link after the write, so the new content went to the real file and
        // did not replace the link.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ksv::test::readFileOrMissing(real), QByteArray("new"));
    }

    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("link to device") << QStringLiteral("link");
    }
    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("target"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/null");
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        AtomicFile file(path);
        QVERIFY(!file.open().isOk());
        // commit after a refused open fails as well, so a caller that ignores the open result
        // still writes nothing.
        QVERIFY(!file.commit().isOk());
        // For the device and the link to it, /dev/null must still be a character device
        // afterwards, showing that it was not replaced by a regular file.
        if (kind == QLatin1String("device") || kind == QLatin1String("link")) {
            struct stat info;
            QVERIFY(::stat("/dev/null", &info) == 0);
            QVERIFY(S_ISCHR(info.st_mode));
        }
    }

    // Leftovers of a writer that is gone are removed; those of a running one and other hidden
    // files stay.
    void staleTemporariesOfDeadWritersOnly()
    {
        // Temporary names have the form ".<target>.<pid>.<six characters>"; the sweep decides by
        // whether the process with that id is still running.
        QTemporaryDir dir;
        QProcess gone;
        // Starting and then killing a process gives a process id that belongs to no running
        // writer.
        gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(gone.waitForStarted());
        const QString deadPid = QString::number(gone.processId());
        gone.kill();
        QVERIFY(gone.waitForFinished());
        const QString dead = QStringLiteral(".kestrave.ini.") + deadPid + QStringLiteral(".a1B2c3");
        const QString alive =
            QStringLiteral(".kestrave.log.") + QString::number(::getpid()) + QStringLiteral(".Zz9yY8");
        // The ".lock" suffix does not fit the temporary name pattern, so this file is never a
        // candidate for removal.
        const QString other = QStringLiteral(".kestrave.ini.lock");
        for (const QString& name : {dead, alive, other})
            ksv::test::writeFile(dir.filePath(name), "x");
        // This writer's own temporary carries this process's id and must survive the sweep, then
        // still commit.
        AtomicFile running(dir.filePath(QStringLiteral("a.zip")));
        QVERIFY(running.open().isOk());
        // The return value counts the removed files: only the one with the dead process id.
        QCOMPARE(AtomicFile::removeStaleTemporaries(dir.path()), 1);
        QVERIFY(!QFile::exists(dir.filePath(dead)));
        QVERIFY(QFile::exists(dir.filePath(alive)));
        QVERIFY(QFile::exists(dir.filePath(other)));
        QVERIFY(QFile::exists(running.temporaryPath()));
        QVERIFY(running.write("z", 1));
        QVERIFY(running.commit().isOk());

        // Interrupted renames of a batch: its temporary files are its new content and stay.
        ksv::test::writeFile(dir.filePath(dead), "new volume");
        // A ".replacing" list naming a temporary ("1=<name>") protects it even though its writer
        // is gone, so this second sweep removes nothing.
        ksv::test::writeFile(dir.filePath(QStringLiteral(".backup.001.replacing")),
                             "1=" + dead.toUtf8() + "\n");
        QCOMPARE(AtomicFile::removeStaleTemporaries(dir.path()), 0);
        QVERIFY(QFile::exists(dir.filePath(dead)));
    }

    // The real thing: a small tmpfs filled to the brim. Needs root to mount; skipped otherwise.
    void fullFileSystemKeepsOldFile()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // The 64 KiB size is small enough for the filler loop below to exhaust quickly.
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a tmpfs here");
        const QString path = dir.filePath(QStringLiteral("kestrave.log"));
        ksv::test::writeFile(path, QByteArray(4096, 'o'));
        {
            QFile filler(dir.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            // The loop keeps writing 4 KiB blocks until a write or a flush fails, which leaves the
            // file system with no free space.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        // 16 KiB cannot fit in the space left, so the write has to fail partway through.
        const ksv::Status status = AtomicFile::writeFile(path, QByteArray(16384, 'n'));
        // The file and the folder are read before unmounting, because afterwards the path shows
        // the folder underneath the tmpfs.
        const QByteArray after = ksv::test::readFileOrMissing(path);
        const QStringList left = ksv::test::folderEntries(dir.path());
        ::umount(mountPoint.constData());
        QVERIFY(!status.isOk());
        // The status code carries the errno value of the failure.
        QCOMPARE(status.code(), ENOSPC);
        QCOMPARE(after, QByteArray(4096, 'o'));
        // Only the filler and the untouched target remain, so no partial temporary survived.
        QCOMPARE(left, (QStringList{QStringLiteral("filler"), QStringLiteral("kestrave.log")}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
