// Tests of the split container engine TBackupFile: the byte layout against hand-assembled
// bytes, the edge cases of backup and restore, and a table of damaged containers.
#include "TBackupFile.h"

#include "ArchiveFlag.h"
#include "AtomicFile.h"
#include "ContainerBytes.h"
#include "Dialogs.h"
#include "DosDateTime.h"
#include "DriveServices_simulated.h"
#include "Drives.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ksv;

namespace {

using test::randomBytes;
using test::RecordingDialogs;

// Repeats a 45-byte sentence until there is enough and cuts at exactly n bytes, giving data that
// compresses well. Example: n = 100 takes three sentences (135 bytes) and keeps the first 100.
QByteArray textBytes(qsizetype n)
{
    QByteArray b;
    while (b.size() < n)
        b += "The quick brown fox jumps over the lazy dog. ";
    return b.left(n);
}

// A fixed local time with even seconds, as DOS dates keep them.
const QDateTime FixedTime(QDate(2021, 3, 14), QTime(15, 9, 26), Qt::LocalTime);
// An older time and a newer time than FixedTime, both with even seconds, so restore-mode and date
// checks can tell an existing file from the stored one.
const QDateTime OlderTime(QDate(2019, 1, 2), QTime(8, 0, 0), Qt::LocalTime);
const QDateTime NewerTime(QDate(2023, 7, 8), QTime(20, 30, 10), Qt::LocalTime);

} // namespace

// Each test gets a fresh temporary folder from init, with subfolders c and e that the simulated
// drive services present as drives C: and E:. Engine paths such as "E:\\out.001" therefore land in
// the test folder, while native paths built by c() and e() read the same files back.
class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can replace it for every test, deleting the previous test's folder
    // and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The recording dialogs installed by init: tests put answers in its answers list and read what
    // was shown from its asked list.
    RecordingDialogs* m_dialogs = nullptr;

    // Native path under the folder that plays drive C: (c) or E: (e).
    QString c(const QString& rel = {}) const { return m_dir->path() + QLatin1String("/c/") + rel; }
    // e(QStringLiteral("out.001")) gives "<test folder>/e/out.001", the native name of
    // "E:\\out.001".
    QString e(const QString& rel = {}) const { return m_dir->path() + QLatin1String("/e/") + rel; }

    // Sets the modification time after writing, so the DOS dates stored in containers are known in
    // advance. A failing QVERIFY here returns only from this helper, but the failure is still
    // recorded for the test.
    static void writeFile(const QString& path, const QByteArray& data, const QDateTime& mtime = FixedTime)
    {
        QVERIFY(test::writeFile(path, data));
        QVERIFY(test::setModifiedTime(path, mtime));
    }
    // For a missing file this gives the "<missing>" marker that restoreModes compares with, rather
    // than empty bytes.
    static QByteArray readFile(const QString& path) { return test::readFileOrMissing(path); }
    // The 32-bit DOS date and time the container stores for a file, used to build expected bytes.
    static qint32 dos(const QDateTime& t) { return DosDateTime::pack(t); }

    // An engine whose errors are collected instead of shown.
    struct Engine
    {
        // The engine under test, owned by this struct; its handlers capture this struct, so an
        // Engine must not be copied or moved after construction.
        TBackupFile file;
        QList<int> errors;
        QList<quint16> disks;
        Engine()
        {
            // Every error code reported through OnError is collected, so tests compare the exact
            // list, e.g. {8}.
            file.setOnError([this](TBackupFile*, qint32 code, const QString&) { errors << code; });
            // Volume prompts are always answered with continue, and each requested volume number
            // is recorded, so tests can compare the sequence asked for, e.g. {2, 3}.
            file.setOnNeedDisk([this](TBackupFile*, quint16 id, bool& Continue) {
                disks << id;
                Continue = true;
            });
        }
    };

    // The drive table with E: of the given type and capacity (0: the real free space).
    void setDriveE(const QString& type, qint64 capacity = 0, const QString& eRoot = {}) const
    {
        // C: stays fixed; chopped(1) drops the trailing slash that c() and e() add. eRoot lets a
        // test put E: on another folder, such as a mounted tmpfs.
        QVERIFY(test::DriveTable()
                    .fixed(u'C', c().chopped(1))
                    .drive(u'E', eRoot.isEmpty() ? e().chopped(1) : eRoot, type)
                    .capacity(capacity)
                    .write(m_dir->path() + QLatin1String("/drives.ini")));
    }

    // What a container restores to, read back through a fresh engine into a fresh folder:
    // file name -> content, or {"<fails>"} when the restore fails.
    QMap<QString, QByteArray> restoredFrom(const QString& firstVolumeNative)
    {
        // Each call restores into a new folder, check1, check2 and so on, so one check never sees
        // files from an earlier one.
        const QString dest = m_dir->path() + QLatin1String("/check") + QString::number(++m_checks);
        TBackupFile engine;
        engine.setOnError([](TBackupFile*, qint32, const QString&) {});
        // The fresh engine continues only while the requested volume exists, so a missing volume
        // ends the restore in failure instead of prompting forever.
        engine.setOnNeedDisk([firstVolumeNative](TBackupFile*, quint16 id, bool& Continue) {
            Continue = QFileInfo(TBackupFile::VolumeName(firstVolumeNative, id)).isFile();
        });
        // A failed restore gives a map with the single key "<fails>", which no successful restore
        // matches, so comparing maps also compares success.
        if (!engine.Restore(firstVolumeNative, dest))
            return {{QStringLiteral("<fails>"), {}}};
        QMap<QString, QByteArray> files;
        const QDir dir(dest);
        // Hidden files are listed too, so a hidden temporary file left in the destination would
        // show up in the comparison.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, readFile(dir.filePath(name)));
        return files;
    }
    // Bytes of all volumes of a container.
    static qint64 containerSize(const QString& firstVolumeNative)
    {
        qint64 total = 0;
        // Counts volumes 1, 2, 3 and so on until the first name that is not a file, with names
        // built by the engine's own VolumeName.
        for (int n = 1; QFileInfo(TBackupFile::VolumeName(firstVolumeNative, n)).isFile(); ++n)
            total += QFileInfo(TBackupFile::VolumeName(firstVolumeNative, n)).size();
        return total;
    }
    // Hidden temporary files left in a folder.
    static QStringList leftovers(const QString& folder)
    {
        // Files whose names start with a dot; the engine's temporary and note files are named that
        // way, as interruptedReplaceIsFinished shows.
        return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }
    // Only numbers the check folders; it keeps counting across tests, which does no harm because
    // each test has its own temporary folder.
    int m_checks = 0;

private slots:
    // Runs after every test, even one that failed between setting a write limit and lifting it, so
    // no limit carries over into the next test.
    void cleanup() { AtomicFile::setWriteLimitForTesting(-1); }

    // Runs before every test: a new folder, a drive table with C: and E: both fixed, new drive
    // services reading it, and new recording dialogs with empty lists.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir(m_dir->path()).mkpath(QStringLiteral("c"));
        QDir(m_dir->path()).mkpath(QStringLiteral("e"));
        const QString ini = m_dir->path() + QLatin1String("/drives.ini");
        QVERIFY(test::DriveTable()
                    .fixed(u'C', m_dir->path() + QLatin1String("/c"))
                    .fixed(u'E', m_dir->path() + QLatin1String("/e"))
                    .write(ini));
        installDriveServices(new SimulatedDriveServices(ini));
        m_dialogs = new RecordingDialogs;
        installDialogs(m_dialogs);
    }

    void defaultsAndLevelTable()
    {
        TBackupFile b;
        // The version is fixed: setVersion is accepted but has no effect on what Version reports.
        QCOMPARE(b.Version(), QStringLiteral("5.10"));
        b.setVersion(QStringLiteral("3.00"));
        QCOMPARE(b.Version(), QStringLiteral("5.10"));
        QVERIFY(b.BackupTitle().isEmpty());
        QCOMPARE(b.BackupMode(), TBackupMode::bmAll);
        QCOMPARE(b.CompressionLevel(), TCompressionLevel::clFastest);
        QCOMPARE(b.RestoreMode(), TRestoreMode::rmAll);
        QCOMPARE(b.MaxSize(), 0);
        QVERIFY(!b.SetArchiveFlag() && !b.RestoreFullPath() && !b.SaveFileID() && !b.Busy());
        // Switching to incremental mode turns SetArchiveFlag on.
        b.setBackupMode(TBackupMode::bmIncremental);
        QVERIFY(b.SetArchiveFlag());
        b.setSetArchiveFlag(false);
        b.setBackupMode(TBackupMode::bmIncremental); // already the mode: the flag stays as it is
        // The flag changes only when the mode actually changes; setting the current mode again
        // keeps the value set by hand.
        QVERIFY(!b.SetArchiveFlag());
        QCOMPARE(TBackupFile::zlibLevel(TCompressionLevel::clFastest), 1);
        QCOMPARE(TBackupFile::zlibLevel(TCompressionLevel::clNone), 0);
        // -1 is zlib's default compression level.
        QCOMPARE(TBackupFile::zlibLevel(TCompressionLevel::clDefault), -1);
        QCOMPARE(TBackupFile::zlibLevel(TCompressionLevel::clMax), 9);
        QCOMPARE(TBackupFile::ErrorText(5), QStringLiteral("Invalid archive type"));
        QCOMPARE(TBackupFile::ErrorText(2), QStringLiteral("Overwriting file failed"));
        // A code without a text gives an empty string, not a placeholder message.
        QVERIFY(TBackupFile::ErrorText(42).isEmpty());
    }

    void volumeNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // The volume number replaces the extension as three digits; volume 1 keeps the first name
        // whatever its extension.
        QTest::newRow("second") << "A:\\big.001" << 2 << "A:\\big.002";
        QTest::newRow("999th") << "A:\\big.001" << 999 << "A:\\big.999";
        // Only three digits are kept, so volume 1000 is named ".000".
        QTest::newRow("1000th wraps to .000") << "A:\\big.001" << 1000 << "A:\\big.000";
        QTest::newRow("first keeps its name") << "A:\\big.zip" << 1 << "A:\\big.zip";
        QTest::newRow("other extension") << "A:\\big.zip" << 12 << "A:\\big.012";
        QTest::newRow("no extension") << "A:\\big" << 3 << "A:\\big.003";
        // Only a dot in the last path component counts as an extension; the dot in the folder name
        // is left alone.
        QTest::newRow("dotted folder") << "/tmp/a.b/big" << 2 << "/tmp/a.b/big.002";
    }
    void volumeNames()
    {
        QFETCH(QString, first);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(TBackupFile::VolumeName(first, number), expected);
    }

    void dosDates_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("plain") << FixedTime << FixedTime;
        // DOS dates keep seconds in steps of two, so an odd second comes back one lower.
        QTest::newRow("odd second rounds down")
            << QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59), Qt::LocalTime)
            << QDateTime(QDate(2000, 2, 29), QTime(23, 59, 58), Qt::LocalTime);
        // Times outside the DOS range are clamped to its first or last value instead of wrapping.
        QTest::newRow("before 1980 clamps") << QDateTime(QDate(1970, 1, 1), QTime(12, 0), Qt::LocalTime)
                                            << QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("after 2107 clamps")
            << QDateTime(QDate(2200, 1, 1), QTime(12, 0), Qt::LocalTime)
            << QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::LocalTime);
    }
    void dosDates()
    {
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, expected);
        const auto back = DosDateTime::unpack(DosDateTime::pack(time));
        QVERIFY(back);
        QCOMPARE(*back, expected);
        // A packed value of 0 has month 0, which unpack rejects.
        QVERIFY(!DosDateTime::unpack(0)); // month 0 is no date
    }

    // An engine backup of a small fixed input, compared byte for byte with the layout.
    void backupIsByteExact_data()
    {
        QTest::addColumn<bool>("saveFileId");
        QTest::newRow("plain") << false;
        QTest::newRow("with file-ID list") << true;
    }
    void backupIsByteExact()
    {
        QFETCH(bool, saveFileId);
        const QByteArray small("hello");
        // One full 16384-byte block plus 10 bytes, so the file needs a full block and a short
        // final one.
        const QByteArray big = randomBytes(16384 + 10, 7);
        writeFile(c(QStringLiteral("In/A.txt")), small);
        writeFile(c(QStringLiteral("In/b.bin")), big);
        Engine engine;
        // Level 0 makes the output predictable, so it can be rebuilt by ContainerBytes byte for
        // byte.
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        engine.file.setBackupTitle(QStringLiteral("Fixed"));
        engine.file.setSaveFileID(saveFileId);
        // The specification spells the names in a different case than the files on disk, and the
        // second spells the folder in capitals too.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\In\\a.txt"), QStringLiteral("C:\\IN\\B.BIN")},
                                   QStringLiteral("E:\\out.001")));

        const qint32 date = dos(FixedTime);
        // Names are stored as the file system spells them, whatever case the specification used.
        const QByteArray ids = "c:\\In\\A.txt\t" + QByteArray::number(date) + "=5\r\n" + "c:\\In\\b.bin\t" +
                               QByteArray::number(date) + "=16394\r\n";
        ContainerBytes expected;
        // The header total is 5 + 16394 bytes, plus the list's size when it is saved; the file
        // count stays 2, because the file-ID list is not counted.
        expected.header("Fixed", 5 + 16394 + (saveFileId ? qint32(ids.size()) : 0), 2);
        if (saveFileId) {
            // The file-ID list is a temporary file: its date is the time of the backup.
            QFile out(e(QStringLiteral("out.001")));
            QVERIFY(out.open(QIODevice::ReadOnly));
            const QByteArray written = out.readAll();
            // The list entry's date field is read from the written file. The header so far is 4 +
            // 5 ("Fixed") + 4 + 4 = 17 bytes, and the name length (4) and "FILE:LIST" (9) follow,
            // so the date starts at byte 30.
            const qsizetype at = expected.bytes().size() + 4 + 9;
            const qint32 idDate = qFromLittleEndian<qint32>(written.constData() + at);
            expected.entry("FILE:LIST", idDate)
                .signature()
                .zlibBlock(ContainerBytes::zlibStored(ids))
                .terminator();
        }
        // The 5-byte file becomes a single zlib block holding a stored stream, as deflate writes
        // at level 0.
        expected.entry("c:\\In\\A.txt", date)
            .signature()
            .zlibBlock(ContainerBytes::zlibStored(small))
            .terminator();
        // The big file's full first block is written as a stored block (negative length), and the
        // 10-byte rest as a zlib block.
        expected.entry("c:\\In\\b.bin", date)
            .signature()
            .storedBlock(big.left(16384))
            .zlibBlock(ContainerBytes::zlibStored(big.mid(16384)))
            .terminator();
        expected.endMarker();
        // Compared as hex, so a failure shows where the bytes differ.
        QCOMPARE(readFile(e(QStringLiteral("out.001"))).toHex(), expected.bytes().toHex());
        QVERIFY(engine.errors.isEmpty());
        QVERIFY(engine.disks.isEmpty());
    }

    // A file cut across volumes, each volume compared byte for byte.
    void cutAcrossVolumes_data()
    {
        QTest::addColumn<bool>("secondFile");
        QTest::newRow("one file over three volumes") << false;
        QTest::newRow("next entry follows the continuation") << true;
    }
    void cutAcrossVolumes()
    {
        QFETCH(bool, secondFile);
        const QByteArray big = randomBytes(40000, 3);
        writeFile(c(QStringLiteral("in/big.bin")), big);
        QStringList list{QStringLiteral("C:\\in\\big.bin")};
        if (secondFile) {
            writeFile(c(QStringLiteral("in/z.txt")), "zz");
            list << QStringLiteral("C:\\in\\z.txt");
        }
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        // One stored block takes 4 + 16384 bytes, so this limit leaves room for the header, a name
        // and one block, but not a second block.
        engine.file.setMaxSize(16484 + 200); // room for one block per volume
        QVERIFY(engine.file.Backup(list, QStringLiteral("E:\\cut.001")));
        // The second entry starts in the full third volume: its name goes there, its data to the fourth.
        const QList<quint16> disks = secondFile ? QList<quint16>{2, 3, 4} : QList<quint16>{2, 3};
        QCOMPARE(engine.disks, disks);
        QCOMPARE(engine.file.VolumeNumber(), disks.last());

        const qint32 date = dos(FixedTime);
        ContainerBytes v1, v2, v3, v4;
        // The header counts all data bytes (40000, or 40002 with z.txt) even though they are
        // spread over several volumes.
        v1.header("", 40000 + (secondFile ? 2 : 0), secondFile ? 2 : 1)
            .entry("c:\\in\\big.bin", date)
            .signature()
            .storedBlock(big.left(16384))
            .terminator()
            .nextDisk("002");
        v2.signature().storedBlock(big.mid(16384, 16384)).terminator().nextDisk("003");
        // The third volume continues with a new signature and the last 40000 - 32768 = 7232 bytes
        // as a zlib block.
        v3.signature().zlibBlock(ContainerBytes::zlibStored(big.mid(32768))).terminator();
        if (secondFile) {
            // The second entry's name and an empty segment go into the full third volume; the data
            // follows under a new signature in the fourth.
            v3.entry("c:\\in\\z.txt", date).signature().terminator().nextDisk("004");
            v4.signature().zlibBlock(ContainerBytes::zlibStored("zz")).terminator().endMarker();
        } else {
            v3.endMarker();
        }
        QCOMPARE(readFile(e(QStringLiteral("cut.001"))).toHex(), v1.bytes().toHex());
        QCOMPARE(readFile(e(QStringLiteral("cut.002"))).toHex(), v2.bytes().toHex());
        QCOMPARE(readFile(e(QStringLiteral("cut.003"))).toHex(), v3.bytes().toHex());
        if (secondFile)
            QCOMPARE(readFile(e(QStringLiteral("cut.004"))).toHex(), v4.bytes().toHex());
        // The first volume stays within the set maximum, with a little slack.
        QVERIFY(QFileInfo(e(QStringLiteral("cut.001"))).size() < 16484 + 200 + 100);

        // And it comes back whole, its date set, with one OnFileRestored per volume part.
        Engine restorer;
        int restoredParts = 0;
        // Called once for each part of a file, here one per volume, with the target still open.
        restorer.file.setOnFileRestored([&](TBackupFile*, QString& name, QFile& stream) {
            QVERIFY(stream.isOpen());
            if (name.endsWith(QLatin1String("big.bin")))
                ++restoredParts;
        });
        QVERIFY(restorer.file.Restore(QStringLiteral("E:\\cut.001"), QStringLiteral("E:\\back")));
        QCOMPARE(restorer.disks, disks);
        QCOMPARE(restoredParts, 3);
        QCOMPARE(readFile(e(QStringLiteral("back/big.bin"))), big);
        // The stored DOS date is set on the restored file.
        QCOMPARE(QFileInfo(e(QStringLiteral("back/big.bin"))).lastModified(), FixedTime);
        if (secondFile)
            QCOMPARE(readFile(e(QStringLiteral("back/z.txt"))), QByteArray("zz"));

        // Skipping the files (they exist now) moves through every volume as well.
        Engine skipper;
        // The targets exist from the restore above, so every file is skipped, yet the reader still
        // follows the set through every volume.
        skipper.file.setRestoreMode(TRestoreMode::rmNoOverwrite);
        // QFAIL inside the handler fails the test as soon as anything would be written.
        skipper.file.setOnFileRestored([](TBackupFile*, QString&, QFile&) { QFAIL("nothing is written"); });
        QVERIFY(skipper.file.Restore(QStringLiteral("E:\\cut.001"), QStringLiteral("E:\\back")));
        QCOMPARE(skipper.disks, disks);
        QCOMPARE(readFile(e(QStringLiteral("back/big.bin"))), big);
    }

    // A hand-built container of two volumes, restored by the engine.
    void handBuiltFixtureRestores()
    {
        const QByteArray report = textBytes(30000);
        const QByteArray big = randomBytes(16384 + 1000, 11);
        const qint32 d1 = dos(FixedTime), d2 = dos(OlderTime), d3 = dos(NewerTime);
        ContainerBytes v1, v2;
        // The header declares 30000 + 17384 data bytes and 3 files; the FILE:LIST entry is counted
        // in neither.
        v1.header("Fixture", qint32(report.size() + big.size()), 3)
            .entry("FILE:LIST", d1)
            .storedSegment("c:\\docs\\report.txt\t1=30000\r\n")
            .entry("c:\\docs\\report.txt", d1)
            .signature()
            .zlibBlock(ContainerBytes::zlibCompressed(report.left(16384), 6))
            .zlibBlock(ContainerBytes::zlibCompressed(report.mid(16384, 13000), 1))
            .storedBlock(report.mid(29384))
            .terminator()
            .entry("c:\\docs\\empty.dat", d2)
            .signature()
            .terminator()
            .entry("c:\\docs\\big.bin", d3)
            .signature()
            .storedBlock(big.left(16384))
            .terminator()
            .nextDisk("002");
        v2.signature().zlibBlock(ContainerBytes::zlibStored(big.mid(16384))).terminator().endMarker();
        writeFile(e(QStringLiteral("set.001")), v1.bytes());
        writeFile(e(QStringLiteral("set.002")), v2.bytes());

        Engine engine;
        QStringList announced;
        QList<qint32> dates;
        QList<int> percents;
        // Called once per file with the target under the destination and the stored DOS date in
        // fa; doRestore arrives as true under the default restore mode.
        engine.file.setOnRestoreFile([&](TBackupFile*, QString& name, qint32 fa, bool& doRestore) {
            announced << name;
            dates << fa;
            QVERIFY(doRestore);
        });
        engine.file.setOnProgress([&](TBackupFile*, const QString&, TPercentage p, bool&) { percents << p; });
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\set.001"), QStringLiteral("E:\\Out")));
        QCOMPARE(announced,
                 (QStringList{QStringLiteral("E:\\Out\\report.txt"), QStringLiteral("E:\\Out\\empty.dat"),
                              QStringLiteral("E:\\Out\\big.bin")}));
        // The dates announced are the stored ones, in container order.
        QCOMPARE(dates, (QList<qint32>{d1, d2, d3}));
        QCOMPARE(engine.disks, QList<quint16>{2});
        QCOMPARE(readFile(e(QStringLiteral("Out/report.txt"))), report);
        QCOMPARE(readFile(e(QStringLiteral("Out/empty.dat"))), QByteArray());
        QCOMPARE(readFile(e(QStringLiteral("Out/big.bin"))), big);
        // Only the three real files are written; the file-ID list is read past, not restored.
        QCOMPARE(QDir(e(QStringLiteral("Out"))).entryList(QDir::Files).size(), 3); // no FILE:LIST
        QCOMPARE(QFileInfo(e(QStringLiteral("Out/empty.dat"))).lastModified(), OlderTime);
        QCOMPARE(QFileInfo(e(QStringLiteral("Out/big.bin"))).lastModified(), NewerTime);
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.last(), 100);
        // Progress never goes back, and it ends at 100.
        QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));

        TBackupFile lister;
        lister.setOnNeedDisk([](TBackupFile*, quint16, bool& Continue) { Continue = true; });
        // ReadCatalog lists every entry, FILE:LIST included at index 0, so the report is at 1 and
        // big.bin at 3; fileCount comes from the header.
        const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\set.001"));
        QVERIFY(catalog);
        QCOMPARE(catalog->title, QStringLiteral("Fixture"));
        QCOMPARE(catalog->fileCount, 3);
        QCOMPARE(catalog->entries.size(), 4);
        QCOMPARE(catalog->entries.at(1).size, qint64(report.size()));
        QCOMPARE(catalog->entries.at(3).size, qint64(big.size()));
        QCOMPARE(catalog->volumeCount, 2);
    }

    void roundTripPerLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("compressible");
        QTest::addColumn<bool>("firstBlockStored");
        QTest::newRow("fastest text") << int(TCompressionLevel::clFastest) << true << false;
        QTest::newRow("fastest random") << int(TCompressionLevel::clFastest) << false << true;
        QTest::newRow("none text") << int(TCompressionLevel::clNone) << true << true;
        QTest::newRow("default text") << int(TCompressionLevel::clDefault) << true << false;
        QTest::newRow("max random") << int(TCompressionLevel::clMax) << false << true;
    }
    void roundTripPerLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, compressible);
        QFETCH(bool, firstBlockStored);
        // Three megabytes: more than the 1 MB buffers of the reader and the writer.
        const QByteArray data = compressible ? textBytes(3000000) : randomBytes(3000000, 5);
        writeFile(c(QStringLiteral("d/f.dat")), data);
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel(level));
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\d\\*.*")}, QStringLiteral("E:\\rt.001")));
        const QByteArray container = readFile(e(QStringLiteral("rt.001")));
        // header 12 + name (4 + 10) + date 4 + signature 4 = the first block length
        const qint32 firstLength = qFromLittleEndian<qint32>(container.constData() + 12 + 14 + 4 + 4);
        // A negative length marks a stored block, whose size is the length's magnitude.
        QCOMPARE(firstLength < 0, firstBlockStored);
        if (firstBlockStored)
            QCOMPARE(firstLength, -16384);
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\rt.001"), QStringLiteral("E:\\r")));
        QCOMPARE(readFile(e(QStringLiteral("r/f.dat"))), data);
    }

    void emptyListGivesHeaderAndEndMarker()
    {
        Engine engine;
        // An empty list still writes a container: the header for 0 bytes and 0 files, then the end
        // marker, 16 bytes in all.
        QVERIFY(engine.file.Backup({}, QStringLiteral("E:\\empty.001")));
        QCOMPARE(readFile(e(QStringLiteral("empty.001"))),
                 ContainerBytes().header("", 0, 0).endMarker().bytes());
        // A wildcard that matches nothing is treated the same as an empty list, and the file is
        // overwritten with the same 16 bytes.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\nothing\\*.*")}, QStringLiteral("E:\\empty.001")));
        QCOMPARE(readFile(e(QStringLiteral("empty.001"))),
                 ContainerBytes().header("", 0, 0).endMarker().bytes());
        // Restoring a container with no entries succeeds.
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\empty.001"), QStringLiteral("E:\\x")));
    }

    void emptyFileHasSegmentWithoutBlocks()
    {
        writeFile(c(QStringLiteral("e/zero.txt")), QByteArray(), OlderTime);
        Engine engine;
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\e\\zero.txt")}, QStringLiteral("E:\\z.001")));
        // An empty file gets its entry and a segment with a signature and a terminator but no
        // block between them.
        QCOMPARE(readFile(e(QStringLiteral("z.001"))), ContainerBytes()
                                                           .header("", 0, 1)
                                                           .entry("c:\\e\\zero.txt", dos(OlderTime))
                                                           .signature()
                                                           .terminator()
                                                           .endMarker()
                                                           .bytes());
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\z.001"), QStringLiteral("E:\\r")));
        QVERIFY(QFileInfo::exists(e(QStringLiteral("r/zero.txt"))));
        QCOMPARE(QFileInfo(e(QStringLiteral("r/zero.txt"))).size(), 0);
        // The restored empty file still gets the stored date.
        QCOMPARE(QFileInfo(e(QStringLiteral("r/zero.txt"))).lastModified(), OlderTime);
    }

    // Expansion: " /s" recursion first, hidden folders skipped, duplicates and the destination left out.
    void fileListExpansion()
    {
        writeFile(c(QStringLiteral("Data/top.txt")), "t");
        writeFile(c(QStringLiteral("Data/.hidden.txt")), "h");
        writeFile(c(QStringLiteral("Data/skip.doc")), "d");
        writeFile(c(QStringLiteral("Data/Sub/Deep/deep.txt")), "dd");
        writeFile(c(QStringLiteral("Data/.secret/x.txt")), "x");
        writeFile(c(QStringLiteral("Data/out.txt")), "old destination");
        Engine engine;
        // The same file is named three ways (wildcard with " /S", lower case, and a path through
        // ".."), yet stored once. The destination lies in a matched folder and is left out of the
        // list.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\DATA\\*.TXT /S"), QStringLiteral("c:\\data\\top.txt"),
                                    QStringLiteral("C:\\Data\\Sub\\..\\top.txt")},
                                   QStringLiteral("C:\\Data\\OUT.TXT")));
        TBackupFile lister;
        const auto catalog = lister.ReadCatalog(QStringLiteral("C:\\Data\\out.txt"));
        QVERIFY(catalog);
        QStringList names;
        for (const auto& entry : catalog->entries)
            names << entry.name;
        // Three entries: deep.txt, top.txt and .hidden.txt. skip.doc does not match, x.txt sits in
        // the hidden folder .secret, and out.txt is the destination.
        QCOMPARE(names.size(), 3);
        // Deeper folders first; names spelled as on disk, whatever case the specification used.
        QCOMPARE(names.first(), QStringLiteral("c:\\Data\\Sub\\Deep\\deep.txt"));
        QVERIFY(names.contains(QStringLiteral("c:\\Data\\top.txt")));
        QVERIFY(names.contains(QStringLiteral("c:\\Data\\.hidden.txt")));
        QCOMPARE(catalog->fileCount, 3);
    }

    void fileDeletedBetweenPassesGetsNoEntry()
    {
        writeFile(c(QStringLiteral("p/1.bin")), randomBytes(40000, 1));
        writeFile(c(QStringLiteral("p/2.txt")), "second");
        Engine engine;
        // The handler deletes 2.txt while 1.bin is being stored, that is after the list and the
        // sizes were taken.
        engine.file.setOnProgress([&](TBackupFile*, const QString& name, TPercentage, bool&) {
            if (name.endsWith(QLatin1String("1.bin")))
                QFile::remove(c(QStringLiteral("p/2.txt")));
        });
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\p\\1.bin"), QStringLiteral("C:\\p\\2.txt")},
                                   QStringLiteral("E:\\del.001")));
        TBackupFile lister;
        const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\del.001"));
        QVERIFY(catalog);
        QCOMPARE(catalog->fileCount, 2);      // counted when the list was made
        // 40000 + 6 bytes, the second file's size counted while it still existed.
        QCOMPARE(catalog->totalSize, 40006);  // sized before it went
        QCOMPARE(catalog->entries.size(), 1); // but not stored
    }

    void maxSizeZeroIsOneVolume()
    {
        writeFile(c(QStringLiteral("m/big.bin")), randomBytes(200000, 2));
        Engine engine;
        // MaxSize 0 writes everything into one volume without asking for a disk.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\m\\*.*")}, QStringLiteral("E:\\one.001")));
        QVERIFY(engine.disks.isEmpty());
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("one.002"))));
        QVERIFY(QFileInfo(e(QStringLiteral("one.001"))).size() > 200000);
    }

    void tooSmallMaxSizeIsRefused_data()
    {
        QTest::addColumn<int>("maxSize");
        // Sizes of 16484 and below, negatives included, are refused; the smallest accepted value
        // lies above 16484.
        QTest::newRow("1") << 1;
        QTest::newRow("16484") << 16484;
        QTest::newRow("negative") << -5;
    }
    void tooSmallMaxSizeIsRefused()
    {
        QFETCH(int, maxSize);
        writeFile(c(QStringLiteral("m/a.txt")), "a");
        Engine engine;
        engine.file.setMaxSize(maxSize);
        // The refusal comes before anything is written: error 8, no first volume, and the engine
        // not left busy.
        QVERIFY(!engine.file.Backup({QStringLiteral("C:\\m\\*.*")}, QStringLiteral("E:\\small.001")));
        QCOMPARE(engine.errors, QList<int>{8});
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("small.001"))));
        QVERIFY(!engine.file.Busy());
    }

    // MaxSize set from OnNeedDisk to a value that leaves no room stops instead of cutting forever.
    void maxSizeShrunkDuringCutStops()
    {
        writeFile(c(QStringLiteral("m/big.bin")), randomBytes(60000, 2));
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        // The first volume has room for two blocks, so the first prompt comes after data has been
        // written.
        engine.file.setMaxSize(40000);
        engine.file.setOnNeedDisk([&](TBackupFile* sender, quint16, bool& Continue) {
            // OnNeedDisk may change MaxSize for the next volume; this value passes the size check
            // but leaves a fresh volume too small for a block.
            sender->setMaxSize(16484 + 3); // valid, but a fresh volume cannot take one block
            Continue = true;
        });
        QVERIFY(!engine.file.Backup({QStringLiteral("C:\\m\\big.bin")}, QStringLiteral("E:\\shrink.001")));
        // The backup ends with error 8 instead of asking for volume after volume.
        QCOMPARE(engine.errors, QList<int>{8});
        // It stops at the second volume; no third one is started.
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("shrink.003"))));
    }

    void restoreTargets_data()
    {
        QTest::addColumn<QString>("destDir");
        QTest::addColumn<bool>("fullPath");
        QTest::addColumn<QString>("expected"); // native, relative to the test folder
        // With no destination folder the file goes back to its stored path on C:, and
        // RestoreFullPath has no effect.
        QTest::newRow("empty DestDir: stored path") << QString() << false << "c/src/deep/f.txt";
        QTest::newRow("empty DestDir ignores full path") << QString() << true << "c/src/deep/f.txt";
        QTest::newRow("DestDir: side by side") << "E:\\flat" << false << "e/flat/f.txt";
        // With a destination and the full path, the stored path without its drive goes under it,
        // e.g. "c:\\src\\deep\\f.txt" to e/tree/src/deep/f.txt; a trailing backslash on the folder
        // is accepted.
        QTest::newRow("DestDir with full path") << "E:\\tree\\" << true << "e/tree/src/deep/f.txt";
    }
    void restoreTargets()
    {
        QFETCH(QString, destDir);
        QFETCH(bool, fullPath);
        QFETCH(QString, expected);
        writeFile(c(QStringLiteral("src/deep/f.txt")), "content");
        Engine engine;
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\src\\*.* /s")}, QStringLiteral("E:\\t.001")));
        // The original is removed, so the file found at its path afterwards can only come from the
        // container.
        QFile::remove(c(QStringLiteral("src/deep/f.txt")));
        engine.file.setRestoreFullPath(fullPath);
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\t.001"), destDir));
        QCOMPARE(readFile(m_dir->path() + QLatin1Char('/') + expected), QByteArray("content"));
    }

    void restoreModes_data()
    {
        QTest::addColumn<int>("mode");
        // The stored file has FixedTime, so the existing target is either older or newer than it.
        QTest::addColumn<int>("target"); // 0 missing, 1 older than stored, 2 newer than stored
        QTest::addColumn<bool>("restored");
        const char* names[] = {"all", "no-overwrite", "newer", "existing", "existing-newer"};
        const char* targets[] = {"missing", "older", "newer"};
        // Rows are restore modes in TRestoreMode order, columns the three targets; each cell says
        // whether the stored file is written.
        const bool table[5][3] = {
            {true, true, true},   // rmAll
            {true, false, false}, // rmNoOverwrite
            {true, true, false},  // rmNewer
            {false, true, true},  // rmExisting
            {false, true, false}, // rmExistingNewer
        };
        // Fifteen rows, one for each mode and target pair.
        for (int m = 0; m < 5; ++m)
            for (int t = 0; t < 3; ++t)
                QTest::addRow("%s, target %s", names[m], targets[t]) << m << t << table[m][t];
    }
    void restoreModes()
    {
        QFETCH(int, mode);
        QFETCH(int, target);
        QFETCH(bool, restored);
        writeFile(c(QStringLiteral("r/f.txt")), "stored");
        Engine engine;
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\r\\f.txt")}, QStringLiteral("E:\\m.001")));
        // The existing file is written after the backup, so only the copy in the container holds
        // "stored".
        if (target > 0)
            writeFile(e(QStringLiteral("out/f.txt")), "existing", target == 1 ? OlderTime : NewerTime);
        engine.file.setRestoreMode(TRestoreMode(mode));
        // Starts opposite to the expected decision, so a handler that is never called fails the
        // comparison.
        bool announcedDecision = !restored;
        engine.file.setOnRestoreFile(
            [&](TBackupFile*, QString&, qint32, bool& doRestore) { announcedDecision = doRestore; });
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\m.001"), QStringLiteral("E:\\out")));
        QCOMPARE(announcedDecision, restored);
        const QByteArray now = readFile(e(QStringLiteral("out/f.txt")));
        // A skipped target keeps its old content, or stays missing.
        QCOMPARE(now, restored ? QByteArray("stored")
                               : (target == 0 ? QByteArray("<missing>") : QByteArray("existing")));
    }

    // OnRestoreFile may rename the target or refuse it.
    void restoreHandlerChangesTarget()
    {
        writeFile(c(QStringLiteral("h/a.txt")), "A");
        writeFile(c(QStringLiteral("h/b.txt")), "B");
        Engine engine;
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\h\\a.txt"), QStringLiteral("C:\\h\\b.txt")},
                                   QStringLiteral("E:\\h.001")));
        // Renaming moves a file into a folder that does not exist yet; clearing doRestore leaves
        // b.txt out.
        engine.file.setOnRestoreFile([](TBackupFile*, QString& name, qint32, bool& doRestore) {
            if (name.endsWith(QLatin1String("a.txt")))
                name = QStringLiteral("E:\\renamed\\new.txt");
            else
                doRestore = false;
        });
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\h.001"), QStringLiteral("E:\\out")));
        QCOMPARE(readFile(e(QStringLiteral("renamed/new.txt"))), QByteArray("A"));
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("out/b.txt"))));
    }

    void stopFromProgressHandler()
    {
        writeFile(c(QStringLiteral("s/big.bin")), randomBytes(100000, 4));
        writeFile(c(QStringLiteral("s/later.txt")), "later");
        Engine engine;
        QList<int> percents;
        bool secondRefused = false;
        // Called with an empty name at the start and end, and with the file name for each block.
        engine.file.setOnProgress([&](TBackupFile* sender, const QString& name, TPercentage p, bool&) {
            percents << p;
            QVERIFY(sender->Busy());
            if (!name.isEmpty()) {
                // One operation at a time: another one started from a handler is refused.
                secondRefused = !sender->Restore(QStringLiteral("E:\\stop.001"), QStringLiteral("E:\\r"));
                // StopProcess takes effect after this progress call, so the block just reported is
                // the last one.
                sender->StopProcess();
            }
        });
        // A stopped backup returns false.
        QVERIFY(!engine.file.Backup({QStringLiteral("C:\\s\\big.bin"), QStringLiteral("C:\\s\\later.txt")},
                                    QStringLiteral("E:\\stop.001")));
        QVERIFY(secondRefused);
        QVERIFY(engine.errors.isEmpty()); // a stop is no error
        // A stop leaves status code 0 and calls no error handler.
        QCOMPARE(engine.file.LastStatus().code(), 0);
        QCOMPARE(percents.first(), 0);
        // Progress still ends at 100 after a stop.
        QCOMPARE(percents.last(), 100);
        QCOMPARE(percents.size(), 3); // start, one block, end
        QVERIFY(!engine.file.Busy());
        // A stopped backup leaves no volume behind (and no temporary file).
        QCOMPARE(QDir(e()).entryList(QDir::Files | QDir::Hidden), QStringList{});

        // Restore stopped the same way, through the Continue flag.
        engine.file.setOnProgress({});
        // The progress handler is cleared first, so this backup runs to the end.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\s\\big.bin")}, QStringLiteral("E:\\full.001")));
        int blocks = 0;
        // Clearing Continue on the second data block stops the restore there.
        engine.file.setOnProgress([&](TBackupFile*, const QString& name, TPercentage, bool& Continue) {
            if (!name.isEmpty() && ++blocks == 2)
                Continue = false;
        });
        QVERIFY(!engine.file.Restore(QStringLiteral("E:\\full.001"), QStringLiteral("E:\\r")));
        QCOMPARE(blocks, 2);
        // The half-restored file is not left behind as if it were the file.
        QCOMPARE(QDir(e(QStringLiteral("r"))).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // The file that was not rebuilt is listed by its DOS-style target path.
        QCOMPARE(engine.file.IncompleteNames(), QStringList{QStringLiteral("E:\\r\\big.bin")});
        QVERIFY(engine.errors.isEmpty());
    }

    // Without OnNeedDisk the engine asks through the dialogs service.
    void defaultDiskPrompt()
    {
        writeFile(c(QStringLiteral("p/big.bin")), randomBytes(50000, 6));
        TBackupFile engine;
        engine.setCompressionLevel(TCompressionLevel::clNone);
        // 50000 bytes at level 0 do not fit one 30000-byte volume, so the engine asks for more
        // disks.
        engine.setMaxSize(30000);
        engine.setOnError([](TBackupFile*, qint32, const QString&) { QFAIL("cancel is no error"); });
        // Answers are used in order: Ok for disk 2, Cancel for disk 3.
        m_dialogs->answers = {Button::Ok, Button::Cancel};
        QVERIFY(!engine.Backup({QStringLiteral("C:\\p\\big.bin")}, QStringLiteral("E:\\p.001")));
        QCOMPARE(m_dialogs->asked.size(), 2);
        QCOMPARE(m_dialogs->asked.at(0).kind, MessageKind::Information);
        QCOMPARE(m_dialogs->asked.at(0).text,
                 QStringLiteral("Please insert disk 2 and click OK to continue."));
        QCOMPARE(m_dialogs->asked.at(0).buttons, (Buttons{Button::Ok, Button::Cancel}));
        QCOMPARE(m_dialogs->asked.at(1).text,
                 QStringLiteral("Please insert disk 3 and click OK to continue."));
        // A backup cancelled at a prompt leaves nothing in the target folder, not even the volumes
        // already finished.
        QCOMPARE(QDir(e()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{}); // cancelled: nothing written

        // Restore: a missing volume is asked for again until it is there or the answer is Cancel.
        m_dialogs->answers = {Button::Ok, Button::Ok, Button::Ok};
        QVERIFY(engine.Backup({QStringLiteral("C:\\p\\big.bin")}, QStringLiteral("E:\\p.001")));
        // Volume 2 is hidden under another name, so the restore cannot find it.
        QFile::rename(e(QStringLiteral("p.002")), e(QStringLiteral("p.002.away")));
        m_dialogs->asked.clear();
        // Each Ok with the volume still missing brings the same prompt again; the third answer,
        // Cancel, ends the restore.
        m_dialogs->answers = {Button::Ok, Button::Ok, Button::Cancel};
        QVERIFY(!engine.Restore(QStringLiteral("E:\\p.001"), QStringLiteral("E:\\r")));
        QCOMPARE(m_dialogs->asked.size(), 3);
        QCOMPARE(m_dialogs->asked.at(2).text,
                 QStringLiteral("Please insert disk 2 and click OK to continue."));
        // A cancel leaves status code 0, as a stop does.
        QCOMPARE(engine.LastStatus().code(), 0);
    }

    // The error codes a backup or restore can end with, and the default error box.
    void errorCodes()
    {
        writeFile(c(QStringLiteral("x/a.txt")), textBytes(1000));
        {
            Engine engine; // 4: volume 1 cannot be created
            // The folder of the first volume does not exist, so the backup fails with 4 before
            // writing anything.
            QVERIFY(!engine.file.Backup({QStringLiteral("C:\\x\\a.txt")},
                                        QStringLiteral("E:\\no\\such\\folder\\a.001")));
            QCOMPARE(engine.errors, QList<int>{4});
            QCOMPARE(engine.file.LastStatus().message(), QStringLiteral("Cannot write to archive"));
        }
        {
            Engine engine; // 7: the file-ID list cannot be written
            // TMPDIR points to a missing folder, so the temporary file for the file-ID list cannot
            // be made and the backup fails with 7.
            const QByteArray oldTmp = qgetenv("TMPDIR");
            qputenv("TMPDIR", (m_dir->path() + QLatin1String("/missing-tmp")).toUtf8());
            engine.file.setSaveFileID(true);
            const bool ok =
                engine.file.Backup({QStringLiteral("C:\\x\\a.txt")}, QStringLiteral("E:\\ids.001"));
            // Restored before the checks, since a failing QVERIFY returns at once and would leave
            // the environment changed.
            qputenv("TMPDIR", oldTmp);
            QVERIFY(!ok);
            QCOMPARE(engine.errors, QList<int>{7});
        }
        Engine maker;
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\x\\a.txt")}, QStringLiteral("E:\\ok.001")));
        {
            Engine engine; // 1: the target cannot be created (a folder has its name)
            // A folder with the target's name makes the target impossible to create: error 1.
            QDir().mkpath(e(QStringLiteral("r/a.txt")));
            QVERIFY(!engine.file.Restore(QStringLiteral("E:\\ok.001"), QStringLiteral("E:\\r")));
            QCOMPARE(engine.errors, QList<int>{1});
        }
        {
            // Without OnError the text goes to an error box.
            TBackupFile engine;
            // The folder is still in the way; with no OnError handler the engine shows the message
            // in an error box through the dialogs service.
            QVERIFY(!engine.Restore(QStringLiteral("E:\\ok.001"), QStringLiteral("E:\\r")));
            QCOMPARE(m_dialogs->asked.size(), 1);
            QCOMPARE(m_dialogs->asked.first().kind, MessageKind::Error);
            QCOMPARE(m_dialogs->asked.first().text, QStringLiteral("Cannot read file"));
        }
        {
            // A missing source: false at once, nothing reported.
            Engine engine;
            // A first volume that does not exist makes Restore return false without reporting any
            // error.
            QVERIFY(!engine.file.Restore(QStringLiteral("E:\\none.001"), QStringLiteral("E:\\r")));
            QVERIFY(engine.errors.isEmpty());
        }
    }

    // Damaged containers fail cleanly with a defined code.
    void damagedContainers_data()
    {
        QTest::addColumn<QByteArray>("volume1");
        QTest::addColumn<QByteArray>("volume2");
        // The status code expected; raised says whether the failure bypasses OnError (true) or is
        // passed to it (false); mode is the restore mode.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("mode");

        // A well-formed one-file container; several rows cut it at chosen points.
        const QByteArray data = textBytes(3000);
        const QByteArray good = ContainerBytes()
                                    .header("t", 3000, 1)
                                    .entry("c:\\a.txt", dos(FixedTime))
                                    .signature()
                                    .zlibBlock(ContainerBytes::zlibCompressed(data, 6))
                                    .terminator()
                                    .endMarker()
                                    .bytes();
        const int all = int(TRestoreMode::rmAll);
        // With rmExisting and no target on disk, the data is read and skipped, which exercises the
        // skip path.
        const int skip = int(TRestoreMode::rmExisting); // the target does not exist: the data is skipped
        // A header declaring 10 bytes and one file, for rows that build their own entries.
        auto head = [] { return ContainerBytes().header("t", 10, 1); };
        // A block of the given length field followed by only 20 bytes, so any length above 20 runs
        // past the data.
        auto bigBlock = [](qint32 length) {
            return ContainerBytes()
                .header("t", 10, 1)
                .entry("c:\\a.txt", 1)
                .signature()
                .i32(length)
                .raw(QByteArray(20, 'x'))
                .bytes();
        };
        // Code 3 is the outcome of running out of bytes; code 5 that of values the format does not
        // allow.
        QTest::newRow("empty file") << QByteArray() << QByteArray() << 3 << true << all;
        // Six bytes cut inside the title: its length (4 bytes) and part of the 13-byte header.
        QTest::newRow("header cut short") << good.left(6) << QByteArray() << 3 << true << all;
        QTest::newRow("negative title length")
            << ContainerBytes().i32(-1).i32(0).i32(0).bytes() << QByteArray() << 3 << true << all;
        // 16 bytes: the 13-byte header ("t" title) and three bytes of the first name's length.
        QTest::newRow("name cut short") << good.left(16) << QByteArray() << 3 << true << all;
        // 13 + 4 + 8: the header, the name's length and the 8-character name "c:\\a.txt", ending
        // before the date.
        QTest::newRow("date missing") << good.left(13 + 4 + 8) << QByteArray() << 3 << true << all;
        QTest::newRow("negative name length") << head().i32(-5).bytes() << QByteArray() << 5 << true << all;
        // A huge name length is rejected as invalid (5) rather than read until the data runs out
        // (3).
        QTest::newRow("huge name length")
            << head().i32(0x7fffffff).bytes() << QByteArray() << 5 << true << all;
        // Removing 30 bytes takes the end marker, the terminator and 22 bytes of the compressed
        // block.
        QTest::newRow("block data cut short")
            << good.left(good.size() - 30) << QByteArray() << 3 << true << all;
        // Only the end marker is missing, which still counts as running out of data.
        QTest::newRow("end marker missing") << good.chopped(4) << QByteArray() << 3 << true << all;
        // A block length of magnitude above 16384 is invalid whether compressed or stored.
        QTest::newRow("block longer than 16384") << bigBlock(16385) << QByteArray() << 5 << true << all;
        QTest::newRow("stored block longer than 16384")
            << bigBlock(-16385) << QByteArray() << 5 << true << all;
        // The lowest 32-bit value has no positive counterpart, and it is refused like the other
        // oversized lengths.
        QTest::newRow("lowest block length")
            << bigBlock(qint32(0x80000000)) << QByteArray() << 5 << true << all;
        // A skipped block that claims 16000 bytes with only 20 present fails as cut short.
        QTest::newRow("skipped block passes the end") << bigBlock(16000) << QByteArray() << 3 << true << skip;
        // A bad signature where a file is being restored comes back as code 1 and is passed to
        // OnError.
        QTest::newRow("wrong signature at a target")
            << head().entry("c:\\a.txt", 1).raw(QByteArray("EC3\0", 4)).terminator().endMarker().bytes()
            << QByteArray() << 1 << false << all;
        // The same bad signature met while skipping counts as an invalid archive.
        QTest::newRow("wrong signature while skipping")
            << head().entry("c:\\a.txt", 1).raw("XYZW").terminator().endMarker().bytes() << QByteArray() << 5
            << true << skip;
        // A block whose data inflates to more than 16384 bytes is refused, even though the zlib
        // stream itself is intact.
        QTest::newRow("inflates beyond 16384")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .zlibBlock(ContainerBytes::zlibCompressed(textBytes(20000), 9))
                   .terminator()
                   .endMarker()
                   .bytes()
            << QByteArray() << 5 << true << all;
        QByteArray corrupt = ContainerBytes::zlibCompressed(data, 6);
        // One byte in the middle and the last byte, part of the Adler-32 checksum, are flipped, so
        // zlib reports damage.
        corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
        corrupt[corrupt.size() - 1] = char(corrupt[corrupt.size() - 1] ^ 0x55);
        QTest::newRow("corrupt compressed block")
            << head().entry("c:\\a.txt", 1).signature().zlibBlock(corrupt).terminator().endMarker().bytes()
            << QByteArray() << 6 << false << all;
        // Only the first 40 bytes of the stream: inflation ends before the stream does, which is
        // also code 6.
        QTest::newRow("incomplete compressed block")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .zlibBlock(ContainerBytes::zlibCompressed(data, 6).left(40))
                   .terminator()
                   .endMarker()
                   .bytes()
            << QByteArray() << 6 << false << all;
        // The continuation record must end in digits.
        QTest::newRow("continuation digits not digits")
            << head().entry("c:\\a.txt", 1).signature().terminator().text("NEXT:DISKab2").bytes()
            << QByteArray() << 5 << true << all;
        // One digit where three are expected makes the continuation name invalid.
        QTest::newRow("continuation name too short")
            << head().entry("c:\\a.txt", 1).signature().terminator().text("NEXT:DISK2").bytes()
            << QByteArray() << 5 << true << all;
        // The second volume exists, but it starts with the wrong signature.
        QTest::newRow("continuation volume with wrong signature")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .storedBlock("abc")
                   .terminator()
                   .nextDisk("002")
                   .bytes()
            << QByteArray("EC4\0\0\0\0\0\0\0\0\0", 12) << 5 << true << all;
        // A marker that does not move forward would lead round the same volumes for ever.
        QTest::newRow("continuation names its own volume")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .storedBlock("abc")
                   .terminator()
                   .nextDisk("002")
                   .bytes()
            << ContainerBytes().signature().storedBlock("def").terminator().nextDisk("002").bytes() << 5
            << true << all;
        // The second volume points back to volume 1, a number lower than its own.
        QTest::newRow("continuation goes back")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .storedBlock("abc")
                   .terminator()
                   .nextDisk("002")
                   .bytes()
            << ContainerBytes().signature().storedBlock("def").terminator().nextDisk("001").bytes() << 5
            << true << all;
        QTest::newRow("continuation back while skipping")
            << head()
                   .entry("c:\\a.txt", 1)
                   .signature()
                   .storedBlock("abc")
                   .terminator()
                   .nextDisk("002")
                   .bytes()
            << ContainerBytes().signature().storedBlock("def").terminator().nextDisk("001").bytes() << 5
            << true << skip;
        // An empty second volume fails as running out of data, not as a bad signature.
        QTest::newRow("continuation volume empty") << head()
                                                          .entry("c:\\a.txt", 1)
                                                          .signature()
                                                          .storedBlock("abc")
                                                          .terminator()
                                                          .nextDisk("002")
                                                          .bytes()
                                                   << QByteArray("") << 3 << true << all;
    }
    void damagedContainers()
    {
        QFETCH(QByteArray, volume1);
        QFETCH(QByteArray, volume2);
        QFETCH(int, code);
        QFETCH(bool, raised);
        QFETCH(int, mode);
        writeFile(e(QStringLiteral("bad.001")), volume1);
        // A null QByteArray means no second volume; the empty but non-null QByteArray("") of the
        // last row writes an empty file.
        if (!volume2.isNull())
            writeFile(e(QStringLiteral("bad.002")), volume2);
        Engine engine;
        engine.file.setRestoreMode(TRestoreMode(mode));
        QVERIFY(!engine.file.Restore(QStringLiteral("E:\\bad.001"), QStringLiteral("E:\\r")));
        QCOMPARE(engine.file.LastStatus().code(), code);
        QCOMPARE(engine.file.LastFailureRaised(), raised);
        // Raised failures reach no OnError handler; the others report exactly their code once.
        QCOMPARE(engine.errors, raised ? QList<int>{} : QList<int>{code});
        QVERIFY(!engine.file.Busy());
        // The listing reader, which reads every block, rejects it as well.
        TBackupFile lister;
        lister.setOnNeedDisk([](TBackupFile*, quint16, bool& Continue) { Continue = true; });
        const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\bad.001"));
        // ReadCatalog reads every block, so each damaged container makes it return nothing as
        // well.
        QVERIFY(!catalog);
    }

    // A backup that fails or stops leaves the previous container of the same name as it was,
    // and the archive flags of the files it took as they were.
    void failedBackupKeepsPreviousContainer_data()
    {
        QTest::addColumn<QString>("how");
        // Bytes allowed for writing during the backup: 0 fails at once, -2 is worked out in the
        // test as the whole size less 2, and -1 means no limit.
        QTest::addColumn<qint64>("writeLimit");
        QTest::newRow("disk full at once") << "full" << qint64(0);
        QTest::newRow("disk full in volume 1") << "full" << qint64(10000);
        QTest::newRow("disk full in a later volume") << "full" << qint64(40000);
        QTest::newRow("disk full at the end marker") << "full" << qint64(-2);
        QTest::newRow("disk prompt cancelled") << "cancel" << qint64(-1);
        QTest::newRow("stopped") << "stop" << qint64(-1);
    }
    void failedBackupKeepsPreviousContainer()
    {
        QFETCH(QString, how);
        QFETCH(qint64, writeLimit);
        // The old container: seven volumes (one block each).
        const QByteArray oldData = randomBytes(100000, 21);
        writeFile(c(QStringLiteral("old/data.bin")), oldData);
        Engine maker;
        maker.file.setCompressionLevel(TCompressionLevel::clNone);
        maker.file.setMaxSize(30000);
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\old\\data.bin")}, QStringLiteral("E:\\set.001")));
        const int oldCount = maker.file.VolumeNumber();
        // The last volume of the old set; it still being there shows that no part of the old set
        // was removed.
        const QString oldLast = e(QStringLiteral("set.00%1").arg(oldCount));
        // The old set as a restore sees it, for comparison after the failed backup.
        const QMap<QString, QByteArray> before = restoredFrom(e(QStringLiteral("set.001")));
        QCOMPARE(before.value(QStringLiteral("data.bin")), oldData);

        // The new one would take five volumes; its sources have their archive flags set.
        writeFile(c(QStringLiteral("new/a.bin")), randomBytes(60000, 22));
        writeFile(c(QStringLiteral("new/b.txt")), textBytes(9000));
        writeFile(c(QStringLiteral("probe.txt")), "p");
        // The archive flag needs extended attributes; if it cannot be cleared on a probe file, the
        // test is skipped.
        if (!ArchiveFlag::clear(c(QStringLiteral("probe.txt"))))
            QSKIP("extended attributes are not supported here");
        // Newly written files start with their archive flag set.
        QVERIFY(ArchiveFlag::isSet(c(QStringLiteral("new/a.bin"))) &&
                ArchiveFlag::isSet(c(QStringLiteral("new/b.txt"))));
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        engine.file.setMaxSize(30000);
        engine.file.setBackupMode(TBackupMode::bmIncremental);
        if (how == QLatin1String("cancel")) {
            // Only disk 2 is accepted; the prompt for disk 3 is cancelled.
            engine.file.setOnNeedDisk([](TBackupFile*, quint16 id, bool& Continue) { Continue = id < 3; });
        } else if (how == QLatin1String("stop")) {
            // Captured by value and made mutable, so the count belongs to the handler and the test
            // needs no variable that outlives it.
            int blocks = 0;
            engine.file.setOnProgress(
                [blocks](TBackupFile*, const QString& name, TPercentage, bool& Continue) mutable {
                    if (!name.isEmpty() && ++blocks == 4)
                        Continue = false;
                });
        }
        // The same backup is first written to C: to learn its size, so the limit falls within its
        // last two bytes; E: is left untouched by the probe.
        if (writeLimit == -2) {
            // Everything but the last bytes of the last volume.
            Engine probe;
            probe.file.setCompressionLevel(TCompressionLevel::clNone);
            probe.file.setMaxSize(30000);
            QVERIFY(probe.file.Backup({QStringLiteral("C:\\new\\*.*")}, QStringLiteral("C:\\probe.001")));
            writeLimit = containerSize(c(QStringLiteral("probe.001"))) - 2;
        }
        // The limit holds only around this backup and is lifted right after, so restoredFrom and
        // later writes are not limited.
        AtomicFile::setWriteLimitForTesting(writeLimit);
        QVERIFY(!engine.file.Backup({QStringLiteral("C:\\new\\*.*")}, QStringLiteral("E:\\set.001")));
        AtomicFile::setWriteLimitForTesting(-1);
        if (how == QLatin1String("full"))
            QCOMPARE(engine.errors, QList<int>{BackupTexts::CannotWriteArchive});

        // The old set still restores to the same content, no hidden temporary files are left, and
        // the archive flags are untouched.
        QCOMPARE(restoredFrom(e(QStringLiteral("set.001"))), before);
        QVERIFY(QFileInfo::exists(oldLast));
        QCOMPARE(leftovers(e()), QStringList{});
        QVERIFY(ArchiveFlag::isSet(c(QStringLiteral("new/a.bin"))));
        QVERIFY(ArchiveFlag::isSet(c(QStringLiteral("new/b.txt"))));

        // The same backup without the failure replaces the old set, its fourth volume included,
        // and only then clears the flags.
        Engine again;
        again.file.setCompressionLevel(TCompressionLevel::clNone);
        again.file.setMaxSize(30000);
        again.file.setBackupMode(TBackupMode::bmIncremental);
        QVERIFY(again.file.Backup({QStringLiteral("C:\\new\\*.*")}, QStringLiteral("E:\\set.001")));
        // The new set has fewer volumes than the old one, so old volumes beyond its end must go.
        QVERIFY(again.file.VolumeNumber() < oldCount);
        const QMap<QString, QByteArray> after = restoredFrom(e(QStringLiteral("set.001")));
        QCOMPARE(after.keys(), (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.txt")}));
        QCOMPARE(after.value(QStringLiteral("a.bin")), randomBytes(60000, 22));
        // The old last volume was removed once the new set was complete.
        QVERIFY(!QFileInfo::exists(oldLast));
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("set.00%1").arg(again.file.VolumeNumber() + 1))));
        // Flags are cleared only after the backup succeeds.
        QVERIFY(!ArchiveFlag::isSet(c(QStringLiteral("new/a.bin"))));
        QCOMPARE(leftovers(e()), QStringList{});
    }

    // A disk that fills up at any point of a backup: the old container stays or the new one is
    // complete, never a mix.
    void backupOnDiskFullAtThirtyLevels()
    {
        const QByteArray oldData = randomBytes(70000, 31);
        // Half text, half random, so the container's size depends on compression.
        const QByteArray newData = textBytes(50000) + randomBytes(40000, 32);
        writeFile(c(QStringLiteral("src/f.bin")), oldData);
        Engine maker;
        maker.file.setMaxSize(30000);
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\src\\f.bin")}, QStringLiteral("E:\\lvl.001")));
        writeFile(c(QStringLiteral("src/f.bin")), newData);
        Engine probe;
        probe.file.setMaxSize(30000);
        // The same backup written to C:, to measure the size of the new container.
        QVERIFY(probe.file.Backup({QStringLiteral("C:\\src\\f.bin")}, QStringLiteral("C:\\probe.001")));
        const qint64 newSize = containerSize(c(QStringLiteral("probe.001")));
        const QMap<QString, QByteArray> oldSet{{QStringLiteral("f.bin"), oldData}};
        const QMap<QString, QByteArray> newSet{{QStringLiteral("f.bin"), newData}};
        int keptOld = 0, wroteNew = 0;
        for (int level = 0; level < 30; ++level) {
            // From a disk full at once to one with room to spare.
            const qint64 limit = level < 29 ? newSize * level / 28 : newSize + 1000;
            Engine engine;
            engine.file.setMaxSize(30000);
            AtomicFile::setWriteLimitForTesting(limit);
            const bool ok =
                engine.file.Backup({QStringLiteral("C:\\src\\f.bin")}, QStringLiteral("E:\\lvl.001"));
            AtomicFile::setWriteLimitForTesting(-1);
            const QMap<QString, QByteArray> now = restoredFrom(e(QStringLiteral("lvl.001")));
            QCOMPARE(leftovers(e()), QStringList{});
            if (ok) {
                QCOMPARE(now, newSet);
                ++wroteNew;
                // Once the new container is written, the old one no longer exists to check, so the
                // loop ends.
                break; // from here on the old container is the new one
            }
            // Every failed level reports only CannotWriteArchive and leaves the old set
            // restorable.
            QCOMPARE(engine.errors, QList<int>{BackupTexts::CannotWriteArchive});
            QCOMPARE(now, oldSet);
            ++keptOld;
        }
        qInfo("backup on a full disk: %d levels kept the old container intact, %d wrote the new one", keptOld,
              wroteNew);
        // Each of levels 0 to 27 allows less than the new container, so at least 28 levels keep
        // the old one.
        QVERIFY(keptOld >= 28);
        QCOMPARE(wroteNew, 1);
    }

    // Every volume of a set stays open until the set is complete: hundreds of them must not run
    // out of file descriptors.
    void hundredsOfVolumesOnOneMedium()
    {
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        // The test is skipped when the hard limit on open files is below 1024.
        if (saved.rlim_max < 1024)
            QSKIP("the hard limit of open files is too low here");
        rlimit low = saved;
        // Only the soft limit is lowered, to 256, well below the more than 300 volumes that are
        // written.
        low.rlim_cur = 256;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        // Puts the limit back on every exit from the test, failures included.
        const auto restoreLimit = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
        // 300 full blocks with one block per volume, so the set has at least 300 volumes.
        const QByteArray data = randomBytes(300 * 16384, 81);
        writeFile(c(QStringLiteral("many/f.bin")), data);
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        engine.file.setMaxSize(16484 + 200); // one block per volume
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\many\\f.bin")}, QStringLiteral("E:\\many.001")));
        QVERIFY(engine.file.VolumeNumber() >= 300);
        QCOMPARE(restoredFrom(e(QStringLiteral("many.001"))).value(QStringLiteral("f.bin")), data);
    }

    // A backup that died among the final renames left a note; whoever opens the container next
    // finishes them, touching nothing but this container's own files.
    void interruptedReplaceIsFinished()
    {
        const QByteArray oldData = randomBytes(70000, 71), newData = randomBytes(50000, 72);
        writeFile(c(QStringLiteral("i/f.bin")), oldData);
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        engine.file.setMaxSize(30000);
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\i\\f.bin")}, QStringLiteral("E:\\set.001")));
        const int oldCount = engine.file.VolumeNumber();
        writeFile(c(QStringLiteral("i/f.bin")), newData);
        // The new data is backed up to C: first, to have the new volumes to copy into the
        // half-finished state below.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\i\\f.bin")}, QStringLiteral("C:\\set.001")));
        const int newCount = engine.file.VolumeNumber();
        QVERIFY(newCount < oldCount);

        // The state after a crash behind the first rename: volume 1 new, the others still
        // under their temporary names, the old volumes beyond still there.
        QByteArray note = "count=" + QByteArray::number(newCount) + "\n";
        for (int n = 1; n <= newCount; ++n) {
            const QString name = QStringLiteral("set.00%1").arg(n);
            // The temporary name follows the form the test treats as the engine's: dot, volume
            // name, a process number and a random part, e.g. ".set.002.4242.Ab02Cd" for volume 2.
            const QString temporary = QStringLiteral(".set.00%1.4242.Ab%2Cd")
                                          .arg(n)
                                          .arg(n, 2, 10, QLatin1Char('0')); // dead writer 4242
            // Volume 1 is copied next to its final name and renamed over it, so it is already the
            // new volume; the others sit under temporary names.
            QVERIFY(QFile::copy(c(name), n == 1 ? e(name + QLatin1String(".new")) : e(temporary)));
            if (n == 1) {
                QFile::remove(e(name));
                QVERIFY(QFile::rename(e(name + QLatin1String(".new")), e(name)));
            }
            note += QByteArray::number(n) + "=" + temporary.toUtf8() + "\n";
        }
        // A note may only move this container's temporary files onto its volumes.
        writeFile(c(QStringLiteral("victim.txt")), "stays");
        writeFile(e(QStringLiteral(".set.002.XXXXXXX")), "wrong length");
        note += "3=../c/victim.txt\n4=.set.002.XXXXXXX\n";
        // The note sits next to the first volume, under the first volume's name with a dot in
        // front and ".replacing" after it.
        writeFile(e(QStringLiteral(".set.001.replacing")), note);

        // Opening the container to restore it finishes the interrupted replacement first.
        const QMap<QString, QByteArray> now = restoredFrom(e(QStringLiteral("set.001")));
        QCOMPARE(now.value(QStringLiteral("f.bin")), newData);
        QVERIFY(!QFileInfo::exists(e(QStringLiteral(".set.001.replacing"))));
        QVERIFY(!QFileInfo::exists(e(QStringLiteral("set.00%1").arg(newCount + 1))));
        QCOMPARE(readFile(c(QStringLiteral("victim.txt"))), QByteArray("stays"));
        // Only the wrongly named file is left, untouched by the note.
        QCOMPARE(leftovers(e()), QStringList{QStringLiteral(".set.002.XXXXXXX")});
    }

    // On a removable drive each volume goes to its own disk: it replaces its predecessor once it
    // is complete, and a disk without room for both says so in the prompt.
    void removableDiskReplacesVolumeByVolume()
    {
        const QByteArray oldData = randomBytes(70000, 41);
        const QByteArray newData = randomBytes(70000, 42);
        writeFile(c(QStringLiteral("r/f.bin")), oldData);
        // E: becomes a removable drive, where each volume is taken to be on its own disk.
        setDriveE(QStringLiteral("removable"));
        Engine maker;
        maker.file.setCompressionLevel(TCompressionLevel::clNone);
        maker.file.setMaxSize(30000);
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\r\\f.bin")}, QStringLiteral("E:\\rem.001")));
        // The old set has at least three volumes, so the new one's second volume replaces an
        // existing one.
        QVERIFY(maker.file.VolumeNumber() >= 3);
        const QByteArray oldVolume2 = readFile(e(QStringLiteral("rem.002")));
        writeFile(c(QStringLiteral("r/f.bin")), newData);

        // Room for both: volume 1 is in place (and volume 2 still the old one) when disk 2 is asked for.
        Engine engine;
        engine.file.setCompressionLevel(TCompressionLevel::clNone);
        engine.file.setMaxSize(30000);
        bool volume1NewAtDisk2 = false, volume2OldAtDisk2 = false;
        engine.file.setOnNeedDisk([&](TBackupFile*, quint16 id, bool& Continue) {
            if (id == 2) {
                TBackupFile lister;
                // The check reading the container refuses any further disk.
                lister.setOnNeedDisk([](TBackupFile*, quint16, bool& go) { go = false; });
                const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\rem.001"));
                // The header's total equal to the new data's size shows volume 1 already holds the
                // new container when disk 2 is asked for.
                volume1NewAtDisk2 = catalog && catalog->totalSize == newData.size();
                volume2OldAtDisk2 = readFile(e(QStringLiteral("rem.002"))) == oldVolume2;
            }
            Continue = true;
        });
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\r\\f.bin")}, QStringLiteral("E:\\rem.001")));
        QVERIFY(volume1NewAtDisk2);
        QVERIFY(volume2OldAtDisk2);
        QCOMPARE(restoredFrom(e(QStringLiteral("rem.001"))).value(QStringLiteral("f.bin")), newData);
        QCOMPARE(leftovers(e()), QStringList{});

        // A disk without room for a second copy: the default prompt adds one sentence, the old
        // volume goes before the new one is written, and the set still comes out whole.
        writeFile(c(QStringLiteral("r/f.bin")), oldData);
        const qint64 used = containerSize(e(QStringLiteral("rem.001")));
        // Free space a little above the set's size, too little for a new volume next to the old
        // one.
        setDriveE(QStringLiteral("removable"), used + 20000);
        TBackupFile prompted;
        prompted.setCompressionLevel(TCompressionLevel::clNone);
        prompted.setMaxSize(30000);
        prompted.setOnError(
            [](TBackupFile*, qint32 code, const QString&) { QFAIL(qPrintable(QString::number(code))); });
        // One Ok for each disk prompt after the first volume.
        m_dialogs->answers = QList<Button>(maker.file.VolumeNumber() - 1, Button::Ok);
        QVERIFY(prompted.Backup({QStringLiteral("C:\\r\\f.bin")}, QStringLiteral("E:\\rem.001")));
        QCOMPARE(m_dialogs->asked.size(), maker.file.VolumeNumber() - 1);
        // The default prompt adds a sentence when the disk cannot hold a second copy.
        QCOMPARE(m_dialogs->asked.at(0).text,
                 QStringLiteral(
                     "Please insert disk 2 and click OK to continue. This disk has no room for a second "
                     "copy: the previous backup on it will be replaced."));
        // Even with each old volume deleted before its new one is written, the finished set
        // restores whole.
        QCOMPARE(restoredFrom(e(QStringLiteral("rem.001"))).value(QStringLiteral("f.bin")), oldData);

        // With room, the prompt is the plain one.
        setDriveE(QStringLiteral("removable"), used + 200000);
        m_dialogs->asked.clear();
        m_dialogs->answers = QList<Button>(maker.file.VolumeNumber() - 1, Button::Ok);
        QVERIFY(prompted.Backup({QStringLiteral("C:\\r\\f.bin")}, QStringLiteral("E:\\rem.001")));
        QCOMPARE(m_dialogs->asked.at(0).text,
                 QStringLiteral("Please insert disk 2 and click OK to continue."));
    }

    // A restore that cannot rebuild a file whole leaves an existing file of that name as it was
    // (content and date) and creates none where there was none.
    void failedRestoreKeepsExistingFile_data()
    {
        QTest::addColumn<QByteArray>("volume1");
        QTest::addColumn<QByteArray>("volume2");
        QTest::addColumn<qint64>("writeLimit");
        QTest::addColumn<bool>("whole");

        const QByteArray data = textBytes(20000);
        const qint32 date = dos(FixedTime);
        // 20000 bytes as stored blocks of 16384 and 3616 in one volume.
        const QByteArray good = ContainerBytes()
                                    .header("", 20000, 1)
                                    .entry("c:\\a.txt", date)
                                    .storedSegment(data)
                                    .endMarker()
                                    .bytes();
        // The same data split over two volumes, the first ending with a continuation record.
        const QByteArray firstHalf = ContainerBytes()
                                         .header("", 20000, 1)
                                         .entry("c:\\a.txt", date)
                                         .signature()
                                         .storedBlock(data.left(16384))
                                         .terminator()
                                         .nextDisk("002")
                                         .bytes();
        const QByteArray secondHalf =
            ContainerBytes().signature().storedBlock(data.mid(16384)).terminator().endMarker().bytes();
        QByteArray corrupt = ContainerBytes::zlibCompressed(data.left(16384), 6);
        // Damaged as in damagedContainers: a middle byte and the checksum's last byte flipped.
        corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
        corrupt[corrupt.size() - 1] = char(corrupt[corrupt.size() - 1] ^ 0x55);

        QTest::newRow("whole container replaces it") << good << QByteArray() << qint64(-1) << true;
        QTest::newRow("whole over two volumes") << firstHalf << secondHalf << qint64(-1) << true;
        QTest::newRow("damaged block") << ContainerBytes()
                                              .header("", 20000, 1)
                                              .entry("c:\\a.txt", date)
                                              .signature()
                                              .storedBlock(data.left(100))
                                              .zlibBlock(corrupt)
                                              .terminator()
                                              .endMarker()
                                              .bytes()
                                       << QByteArray() << qint64(-1) << false;
        // Cut inside the first stored block.
        QTest::newRow("block cut short") << good.left(10000) << QByteArray() << qint64(-1) << false;
        QTest::newRow("second volume missing") << firstHalf << QByteArray() << qint64(-1) << false;
        // A second volume of 8 bytes with the wrong signature.
        QTest::newRow("second volume damaged")
            << firstHalf << QByteArray("EC9\0\0\0\0\0", 8) << qint64(-1) << false;
        QTest::newRow("second volume cut short") << firstHalf << secondHalf.left(1000) << qint64(-1) << false;
        // The disk fills up after 12000 bytes, before the 20000-byte file is complete.
        QTest::newRow("disk full") << good << QByteArray() << qint64(12000) << false;
    }
    void failedRestoreKeepsExistingFile()
    {
        QFETCH(QByteArray, volume1);
        QFETCH(QByteArray, volume2);
        QFETCH(qint64, writeLimit);
        QFETCH(bool, whole);
        writeFile(e(QStringLiteral("f.001")), volume1);
        if (!volume2.isNull())
            writeFile(e(QStringLiteral("f.002")), volume2);
        const QByteArray existing("the good file that was there before");
        writeFile(e(QStringLiteral("r/a.txt")), existing, OlderTime);
        QDir().mkpath(e(QStringLiteral("fresh")));

        // Each case runs twice: over an existing a.txt in r, and into the empty folder fresh.
        for (const QString& dest : {QStringLiteral("r"), QStringLiteral("fresh")}) {
            Engine engine;
            // A volume is accepted only if it exists, so a missing one fails instead of looping.
            engine.file.setOnNeedDisk([this](TBackupFile*, quint16 id, bool& Continue) {
                Continue = QFileInfo::exists(e(QStringLiteral("f.00%1").arg(id)));
            });
            AtomicFile::setWriteLimitForTesting(writeLimit);
            const bool ok = engine.file.Restore(QStringLiteral("E:\\f.001"), QStringLiteral("E:\\") + dest);
            AtomicFile::setWriteLimitForTesting(-1);
            const QString target = e(dest + QLatin1String("/a.txt"));
            // Whatever the outcome, no hidden temporary file stays in the destination.
            QCOMPARE(leftovers(e(dest)), QStringList{});
            if (whole) {
                QVERIFY(ok);
                QCOMPARE(readFile(target), textBytes(20000));
                QCOMPARE(QFileInfo(target).lastModified(), FixedTime);
                QVERIFY(engine.file.IncompleteNames().isEmpty());
                continue;
            }
            QVERIFY(!ok);
            // The file not rebuilt is listed by its DOS-style target path.
            QCOMPARE(engine.file.IncompleteNames(),
                     QStringList{QStringLiteral("E:\\") + dest + QLatin1String("\\a.txt")});
            if (dest == QLatin1String("r")) {
                // The file that was there keeps its content and its older date.
                QCOMPARE(readFile(target), existing);
                QCOMPARE(QFileInfo(target).lastModified(), OlderTime);
            } else {
                // Where there was no file, a failed restore creates none.
                QVERIFY(!QFileInfo::exists(target));
            }
        }
    }

    // A disk that fills up at any point of a restore over existing files: each file is the old
    // one with its old date or the restored one whole with the stored date.
    void restoreOnDiskFullAtThirtyLevels()
    {
        QStringList names;
        for (int i = 0; i < 5; ++i) {
            names << QStringLiteral("f%1.bin").arg(i);
            writeFile(c(QStringLiteral("rs/") + names.last()), randomBytes(20000, quint32(50 + i)));
        }
        Engine maker;
        maker.file.setMaxSize(40000);
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\rs\\*.bin")}, QStringLiteral("E:\\rs.001")));
        int allOld = 0, mixed = 0, allNew = 0;
        for (int level = 0; level < 30; ++level) {
            for (int i = 0; i < names.size(); ++i)
                writeFile(e(QStringLiteral("out/") + names.at(i)), "old " + QByteArray::number(i), OlderTime);
            Engine engine;
            // Level n allows 3600 * n bytes, from 0 up to 104400 at level 29. Level 6, for
            // example, allows 21600 bytes, a little more than one 20000-byte file.
            AtomicFile::setWriteLimitForTesting(qint64(level) * 3600); // the five files take 100 KB
            const bool ok = engine.file.Restore(QStringLiteral("E:\\rs.001"), QStringLiteral("E:\\out"));
            AtomicFile::setWriteLimitForTesting(-1);
            // The output folder is checked for hidden temporary files after each level.
            QCOMPARE(leftovers(e(QStringLiteral("out"))), QStringList{});
            int restored = 0;
            for (int i = 0; i < names.size(); ++i) {
                const QString path = e(QStringLiteral("out/") + names.at(i));
                // Each file is either the restored one with FixedTime or the old one with
                // OlderTime, never a mix.
                if (readFile(path) == randomBytes(20000, quint32(50 + i))) {
                    QCOMPARE(QFileInfo(path).lastModified(), FixedTime);
                    ++restored;
                } else {
                    QCOMPARE(readFile(path), "old " + QByteArray::number(i));
                    QCOMPARE(QFileInfo(path).lastModified(), OlderTime);
                }
            }
            // The restore succeeds exactly when all five files were restored.
            QCOMPARE(ok, restored == names.size());
            // The restore stops at the first file it cannot complete, so exactly one name is
            // incomplete after a failure.
            QCOMPARE(engine.file.IncompleteNames().size(), ok ? 0 : 1); // it stops at the first failure
            (restored == 0 ? allOld : restored == names.size() ? allNew : mixed)++;
        }
        qInfo("restore on a full disk: %d levels kept every old file, %d restored some files whole, %d "
              "restored all",
              allOld, mixed, allNew);
        // The levels must cover all three outcomes: nothing restored, some files restored and all
        // restored.
        QVERIFY(allOld > 0 && mixed > 0 && allNew > 0);
    }

    // A real file system filled on purpose (a small tmpfs; needs root).
    void realFullFileSystem()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        const QString mountPoint = m_dir->path() + QLatin1String("/small");
        QDir().mkpath(mountPoint);
        // A 400 KB tmpfs, so a real file system runs out of room.
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=400k") != 0)
            QSKIP("cannot mount a tmpfs here");
        const auto unmount =
            qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
        // E: now names the mount point as a fixed drive.
        setDriveE(QStringLiteral("fixed"), 0, mountPoint);
        // Fills the tmpfs with up to the given bytes in 4 KB writes, stopping at the first failed
        // write when the disk is full.
        const auto fill = [&](qint64 bytes) {
            QFile filler(mountPoint + QLatin1String("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray chunk(4096, 'f');
            for (qint64 done = 0; done < bytes; done += chunk.size())
                if (filler.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - done)) < 0)
                    break;
            filler.close();
        };

        // Backup: alternate two data sets; after each run the container restores to the set
        // it held before or to the one just written, whole.
        const QByteArray setA = randomBytes(90000, 61), setB = randomBytes(100000, 62);
        writeFile(c(QStringLiteral("t/f.bin")), setA);
        Engine maker;
        maker.file.setCompressionLevel(TCompressionLevel::clNone);
        maker.file.setMaxSize(40000);
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\t\\f.bin")}, QStringLiteral("E:\\t.001")));
        QByteArray held = setA;
        int kept = 0, replaced = 0;
        for (int level = 0; level < 30; ++level) {
            // Alternates the two data sets, so each run writes something different from what the
            // container holds.
            const QByteArray next = held == setA ? setB : setA;
            writeFile(c(QStringLiteral("t/f.bin")), next);
            // Level n takes 8192 * n bytes, from nothing up to 237568 at level 29.
            fill(qint64(level) * 8192); // from an almost empty disk to a full one
            Engine engine;
            engine.file.setCompressionLevel(TCompressionLevel::clNone);
            engine.file.setMaxSize(40000);
            const bool ok = engine.file.Backup({QStringLiteral("C:\\t\\f.bin")}, QStringLiteral("E:\\t.001"));
            // The filler goes before the checks, so each level starts from an empty disk.
            QFile::remove(mountPoint + QLatin1String("/filler"));
            QCOMPARE(leftovers(mountPoint), QStringList{});
            // The container restores to the set just written if the backup succeeded, otherwise to
            // the one it held.
            QCOMPARE(restoredFrom(mountPoint + QLatin1String("/t.001")).value(QStringLiteral("f.bin")),
                     ok ? next : held);
            if (ok)
                held = next;
            (ok ? replaced : kept)++;
        }
        qInfo("tmpfs backup: %d fill levels wrote the new container, %d kept the old one", replaced, kept);
        QVERIFY(replaced > 0 && kept > 0);

        // Restore over existing files from a container on C:.
        for (int n = 1; n <= 4; ++n)
            QFile::remove(TBackupFile::VolumeName(mountPoint + QLatin1String("/t.001"), n));
        // The restore source now lives on C:, so only the restored file competes for room on the
        // tmpfs.
        QVERIFY(maker.file.Backup({QStringLiteral("C:\\t\\f.bin")}, QStringLiteral("C:\\t.001")));
        // The source file's current content, the data in the new container.
        const QByteArray inContainer = readFile(c(QStringLiteral("t/f.bin")));
        int restoredWhole = 0, keptOld = 0;
        for (int level = 0; level < 30; ++level) {
            writeFile(mountPoint + QLatin1String("/out/f.bin"), "old content", OlderTime);
            // 200000 bytes more than in the backup loop, since the container no longer takes room
            // on the tmpfs.
            fill(qint64(level) * 8192 + 200000);
            Engine engine;
            const bool ok = engine.file.Restore(QStringLiteral("C:\\t.001"), QStringLiteral("E:\\out"));
            QFile::remove(mountPoint + QLatin1String("/filler"));
            QCOMPARE(leftovers(mountPoint + QLatin1String("/out")), QStringList{});
            const QString target = mountPoint + QLatin1String("/out/f.bin");
            QCOMPARE(readFile(target), ok ? inContainer : QByteArray("old content"));
            QCOMPARE(QFileInfo(target).lastModified(), ok ? FixedTime : OlderTime);
            (ok ? restoredWhole : keptOld)++;
        }
        qInfo("tmpfs restore: %d fill levels restored the file whole, %d kept the old file", restoredWhole,
              keptOld);
        QVERIFY(restoredWhole > 0 && keptOld > 0);
    }

    // Names keep their case: two files that differ only in case stay two files.
    void caseTwinsKeepTheirNames()
    {
        writeFile(c(QStringLiteral("Twins/Report.txt")), "upper");
        writeFile(c(QStringLiteral("Twins/report.txt")), "lower");
        Engine engine;
        // The specification spells the folder in lower case, which still matches the folder on
        // disk.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\twins\\*.txt")}, QStringLiteral("E:\\tw.001")));
        TBackupFile lister;
        const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\tw.001"));
        QVERIFY(catalog);
        QStringList names;
        for (const auto& entry : catalog->entries)
            names << entry.name;
        // Sorted because the order in which the two files are listed is not fixed.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("c:\\Twins\\Report.txt"),
                                     QStringLiteral("c:\\Twins\\report.txt")}));
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\tw.001"), QStringLiteral("E:\\tw")));
        QCOMPARE(readFile(e(QStringLiteral("tw/Report.txt"))), QByteArray("upper"));
        QCOMPARE(readFile(e(QStringLiteral("tw/report.txt"))), QByteArray("lower"));
    }

    // Stored names that would leave the destination are never restored.
    void unsafeNamesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("destDir");
        QTest::addColumn<bool>("fullPath");
        QTest::newRow("parent in stored path")
            << QByteArray("e:\\in\\..\\..\\evil.txt") << QString() << false;
        QTest::newRow("relative stored path") << QByteArray("evil.txt") << QString() << false;
        QTest::newRow("parent under full path")
            << QByteArray("c:\\..\\evil.txt") << QStringLiteral("E:\\d\\sub") << true;
        QTest::newRow("slashes under full path")
            << QByteArray("c:\\x/../../evil.txt") << QStringLiteral("E:\\d\\sub") << true;
        QTest::newRow("file part is parent")
            << QByteArray("c:\\x\\..") << QStringLiteral("E:\\d\\sub") << false;
        QTest::newRow("NUL inside the name")
            << QByteArray("c:\\evil.txt\0.bak", 16) << QStringLiteral("E:\\d\\sub") << true;
    }
    void unsafeNamesAreSkipped()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, destDir);
        QFETCH(bool, fullPath);
        // The entry under test comes first, then a good one, so the restore must skip one and go
        // on to the next.
        const QByteArray bytes = ContainerBytes()
                                     .header("", 8, 2)
                                     .entry(name, dos(FixedTime))
                                     .storedSegment("evil")
                                     .entry("c:\\good.txt", dos(FixedTime))
                                     .storedSegment("good")
                                     .endMarker()
                                     .bytes();
        writeFile(e(QStringLiteral("u.001")), bytes);
        Engine engine;
        engine.file.setRestoreFullPath(fullPath);
        QStringList announced;
        engine.file.setOnRestoreFile([&](TBackupFile*, QString& n, qint32, bool&) { announced << n; });
        // The restore writes the good file but returns false with error 9 because one name was
        // refused.
        QVERIFY(!engine.file.Restore(QStringLiteral("E:\\u.001"), destDir));
        QCOMPARE(engine.errors, QList<int>{9});
        // The refused name is listed as stored, including any embedded NUL.
        QCOMPARE(engine.file.RejectedNames(), QStringList{QString::fromUtf8(name)});
        QCOMPARE(announced.size(), 1); // only the good name
        // Searches the whole test folder, so a file named evil.txt written anywhere is found.
        QDirIterator it(m_dir->path(), {QStringLiteral("evil.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
        QVERIFY(!QFileInfo::exists(m_dir->path() + QLatin1String("/evil.txt")));
    }

    void namesInWindows1252AreRead()
    {
        // The byte 0xE9 in the stored name is é in Windows-1252, and it is not valid UTF-8 on its
        // own.
        const QByteArray bytes = ContainerBytes()
                                     .header("", 1, 1)
                                     .entry("c:\\caf\xe9.txt", dos(FixedTime))
                                     .storedSegment("x")
                                     .endMarker()
                                     .bytes();
        writeFile(e(QStringLiteral("w.001")), bytes);
        Engine engine;
        QVERIFY(engine.file.Restore(QStringLiteral("E:\\w.001"), QStringLiteral("E:\\r")));
        QVERIFY(QFileInfo::exists(e(QStringLiteral("r/caf\u00e9.txt"))));
    }

    void incrementalStoresFlaggedFilesOnly()
    {
        writeFile(c(QStringLiteral("i/a.txt")), "a");
        writeFile(c(QStringLiteral("i/b.txt")), "b");
        // Only a.txt keeps its archive flag, so an incremental backup should take only a.txt.
        if (!ArchiveFlag::clear(c(QStringLiteral("i/b.txt"))))
            QSKIP("extended attributes are not supported here");
        Engine engine;
        engine.file.setBackupMode(TBackupMode::bmIncremental);
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\i\\*.*")}, QStringLiteral("E:\\inc.001")));
        TBackupFile lister;
        auto catalog = lister.ReadCatalog(QStringLiteral("E:\\inc.001"));
        QVERIFY(catalog);
        QCOMPARE(catalog->entries.size(), 1);
        QCOMPARE(catalog->entries.first().name, QStringLiteral("c:\\i\\a.txt"));
        // The flag of each stored file is cleared after the backup.
        QVERIFY(!ArchiveFlag::isSet(c(QStringLiteral("i/a.txt")))); // cleared after storing
        // A changed file is taken again.
        writeFile(c(QStringLiteral("i/b.txt")), "b2", NewerTime);
        // The container is overwritten, and only b.txt, whose flag is set again, is stored this
        // time.
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\i\\*.*")}, QStringLiteral("E:\\inc.001")));
        catalog = lister.ReadCatalog(QStringLiteral("E:\\inc.001"));
        QCOMPARE(catalog->entries.size(), 1);
        QCOMPARE(catalog->entries.first().name, QStringLiteral("c:\\i\\b.txt"));
    }

    // Native paths work as well as DOS paths.
    void nativePaths()
    {
        writeFile(c(QStringLiteral("n/Mixed Case.txt")), "native");
        Engine engine;
        // Both the source and the destination are given as native paths.
        QVERIFY(engine.file.Backup({c(QStringLiteral("n/*.txt"))}, e(QStringLiteral("nat.001"))));
        QVERIFY(engine.file.Restore(e(QStringLiteral("nat.001")), e(QStringLiteral("out"))));
        QCOMPARE(readFile(e(QStringLiteral("out/Mixed Case.txt"))), QByteArray("native"));
    }

    // Sizes are 64-bit: a sparse file past 2 GB is stored whole (zeros compress to almost
    // nothing); the header's 32-bit total is clamped.
    void filesBeyondTwoGigabytes()
    {
        // 2^31 + 3 * 16384 + 5 = 2147532805 bytes, past the 32-bit range.
        const qint64 size = (qint64(1) << 31) + 16384 * 3 + 5;
        {
            QDir().mkpath(c(QStringLiteral("huge")));
            QFile f(c(QStringLiteral("huge/sparse.bin")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing an empty file gives zeros that take almost no disk space.
            QVERIFY(f.resize(size));
        }
        Engine engine;
        int lastPercent = -1;
        bool monotonic = true;
        engine.file.setOnProgress([&](TBackupFile*, const QString&, TPercentage p, bool&) {
            // Each percentage must be at least the last one and at most 100, so no 64-bit overflow
            // turns up as a drop or a value over 100.
            monotonic = monotonic && int(p) >= lastPercent && p <= 100;
            lastPercent = p;
        });
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\huge\\sparse.bin")}, QStringLiteral("E:\\huge.001")));
        QVERIFY(monotonic);
        QCOMPARE(lastPercent, 100);
        TBackupFile lister;
        const auto catalog = lister.ReadCatalog(QStringLiteral("E:\\huge.001"));
        QVERIFY(catalog);
        // The header's 32-bit total is clamped to 2147483647.
        QCOMPARE(catalog->totalSize, 2147483647);
        QCOMPARE(catalog->entries.size(), 1);
        // The entry's own size is the full 64-bit value.
        QCOMPARE(catalog->entries.first().size, size);
    }

    void progressSequence()
    {
        writeFile(c(QStringLiteral("g/a.bin")), randomBytes(40000, 8));
        writeFile(c(QStringLiteral("g/b.bin")), randomBytes(10000, 9));
        Engine engine;
        QList<QPair<QString, int>> events;
        engine.file.setOnProgress([&](TBackupFile*, const QString& name, TPercentage p, bool&) {
            events.append({name, p});
        });
        QVERIFY(engine.file.Backup({QStringLiteral("C:\\g\\a.bin"), QStringLiteral("C:\\g\\b.bin")},
                                   QStringLiteral("E:\\g.001")));
        // A start and an end call, three blocks for a.bin (16384, 16384, 7232) and one for b.bin.
        QCOMPARE(events.size(), 2 + 3 + 1);
        QCOMPARE(events.first(), qMakePair(QString(), 0));
        QCOMPARE(events.at(1), qMakePair(QStringLiteral("c:\\g\\a.bin"), 33)); // 16384 / 50000
        // After a.bin's third block, 40000 of 50000 bytes are done: 80.
        QCOMPARE(events.at(3), qMakePair(QStringLiteral("c:\\g\\a.bin"), 80));
        QCOMPARE(events.at(4), qMakePair(QStringLiteral("c:\\g\\b.bin"), 100));
        QCOMPARE(events.last(), qMakePair(QString(), 100));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application; the engine's prompts go to the recording
// dialogs.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
