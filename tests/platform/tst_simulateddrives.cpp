// The simulated drive table: free space, missing media, read-only media, label write-back,
// eject and format, and what each records in the transcript.
#include "DriveServices_simulated.h"
#include "IniFile.h"
#include "VolumeStats.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/TranscriptLines.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

// Exercises SimulatedDriveServices against a drive table read from an INI file in a fresh
// temporary folder. Before every test, init creates the root folders, writes drives.ini, points
// KESTRAVE_TRANSCRIPT at transcript.txt and installs a new service over that file. Each test then
// works through drives() and checks three things: the return values, the files under the roots and
// in drives.ini, and the lines recorded in the transcript. Because the folder is new each time,
// the transcript and the table only ever hold the current test's changes. The table also carries
// sections that must be dropped or read leniently, such as one with no root, one whose name is not
// a letter, and one of unknown type.
class TestSimulatedDrives : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test slot, so ejections, label changes and formatted roots
    // from one test never reach the next.
    void init();
    void tableReadFromTheFile();
    void freeSpaceFromCapacity();
    void freeSpaceWithoutCapacityIsTheRealOne();
    void missingMedium();
    void readOnlyMedium();
    void labelWrittenBack();
    void ejectWritesPresent();
    void formatEmptiesTheRoot();
    void formatResultFromTheFile();
    void formatRefusesOtherDrives();

private:
    // Every file the tests touch, including drives.ini and transcript.txt, lies under the current
    // temporary folder.
    QString path(const QString& relative) const { return m_tmp->path() + QLatin1Char('/') + relative; }
    QStringList transcript() const { return test::transcriptLines(path(QStringLiteral("transcript.txt"))); }
    SimulatedDriveServices& drives() { return *m_drives; }

    // Assigning a new folder in init destroys the previous QTemporaryDir, which removes that
    // test's files.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Not deleted by this class; the same object is handed to installDriveServices.
    SimulatedDriveServices* m_drives = nullptr;
};

void TestSimulatedDrives::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // These folders serve as the roots named in the table. Section N names no root, so it gets
    // none.
    for (const char* folder : {"a", "c", "e", "r", "x"})
        QVERIFY(QDir().mkpath(path(QLatin1String(folder))));
    // A's capacity of 10000 drives the free-space sums below. "[c:]" has a colon, a lower-case
    // letter and the type "FIXED", yet must read as drive C of type fixed. E has no medium, R is
    // read-only, and X answers format with the result -2. Z shares C's folder and has an unknown
    // type.
    const QByteArray ini = "[A]\nroot=a\ntype=removable\nlabel=FLOPPY\ncapacity=10000\n"
                           "[c:]\nroot=c\ntype=FIXED\nlabel=SYSTEM\n"
                           "[E]\nroot=e\ntype=removable\npresent=0\nlabel=GONE\ncapacity=5000\n"
                           "[R]\nroot=r\ntype=removable\nreadonly=1\nlabel=LOCKED\ncapacity=1000\n"
                           "[X]\nroot=x\ntype=removable\nformatresult=-2\n"
                           "[N]\ntype=removable\n"       // no root: no drive
                           "[settings]\nroot=c\n"        // not a letter
                           "[Z]\nroot=c\ntype=floppy\n"; // unknown type: fixed
    QVERIFY(test::writeFile(path(QStringLiteral("drives.ini")), ini));
    test::setEnv("KESTRAVE_TRANSCRIPT", path(QStringLiteral("transcript.txt")));
    m_drives = new SimulatedDriveServices(path(QStringLiteral("drives.ini")));
    // Installed so that the free DosPath functions used in later tests work on this same table.
    installDriveServices(m_drives);
}

void TestSimulatedDrives::tableReadFromTheFile()
{
    // Expected in letter order. N (no root) and settings (not a letter) are left out, and each
    // root is compared by its last folder name only.
    const QList<DriveInfo> list = drives().drives();
    QStringList seen;
    for (const DriveInfo& d : list)
        seen << QString(d.letter) + QLatin1Char('=') + driveTypeName(d.type) + QLatin1Char('@') +
                    QFileInfo(d.root).fileName();
    QCOMPARE(seen, QStringList({QStringLiteral("A=removable@a"), QStringLiteral("C=fixed@c"),
                                QStringLiteral("E=removable@e"), QStringLiteral("R=removable@r"),
                                QStringLiteral("X=removable@x"), QStringLiteral("Z=fixed@c")}));
    QCOMPARE(drives().driveType(QLatin1Char('c')), DriveType::Fixed);
    // N is not listed, yet asking for its type gives NoRootDir rather than failing.
    QCOMPARE(drives().driveType(QLatin1Char('N')), DriveType::NoRootDir);
    // A lower-case letter finds drive A, and its root is stored as a cleaned absolute path.
    QCOMPARE(drives().drive(QLatin1Char('a'))->root, QDir::cleanPath(path(QStringLiteral("a"))));
}

void TestSimulatedDrives::freeSpaceFromCapacity()
{
    QVERIFY(test::writeFile(path(QStringLiteral("a/one.bin")), QByteArray(1000, 'x')));
    QVERIFY(test::writeFile(path(QStringLiteral("a/sub/deeper/two.bin")), QByteArray(500, 'y')));
    QCOMPARE(drives().capacity(QLatin1Char('A')), qint64(10000));
    // 10000 − 1000 − 500 = 8500. Files in nested subfolders count against the capacity too.
    QCOMPARE(drives().freeSpace(QLatin1Char('A')), qint64(8500));
    // Files beyond the capacity leave no room, never a negative amount.
    QVERIFY(test::writeFile(path(QStringLiteral("a/big.bin")), QByteArray(20000, 'z')));
    // The files now total 21500 bytes, over the capacity of 10000, so free space is 0.
    QCOMPARE(drives().freeSpace(QLatin1Char('A')), qint64(0));
}

void TestSimulatedDrives::freeSpaceWithoutCapacityIsTheRealOne()
{
    // C has no capacity in the table, so both of its figures come from the real file system
    // holding the folder.
    const auto stats = VolumeStats::of(path(QStringLiteral("c")));
    QVERIFY(stats);
    const qint64 free = drives().freeSpace(QLatin1Char('C'));
    QVERIFY(free > 0);
    // The real file system's figure, give or take what other programs write meanwhile.
    QVERIFY(qAbs(free - stats->available) < 64 * 1024 * 1024);
    QCOMPARE(drives().capacity(QLatin1Char('C')), stats->total);
}

void TestSimulatedDrives::missingMedium()
{
    // E has present=0. Size queries give −1, the label is empty, changes are refused and format
    // reports FormatNotPossible.
    QVERIFY(!drives().mediumPresent(QLatin1Char('E')));
    QCOMPARE(drives().freeSpace(QLatin1Char('E')), qint64(-1));
    QCOMPARE(drives().capacity(QLatin1Char('E')), qint64(-1));
    QCOMPARE(drives().volumeLabel(QLatin1Char('E')), QString());
    QVERIFY(!drives().setVolumeLabel(QLatin1Char('E'), QStringLiteral("NEW")));
    QVERIFY(!drives().eject(QLatin1Char('E')));
    QCOMPARE(drives().format(QLatin1Char('E')), int(FormatNotPossible));
    // A DOS path on a drive with no medium maps to an empty native path.
    QCOMPARE(DosPath::toNative(QStringLiteral("E:\\file.txt")), QString());
    // Unknown letters behave the same way.
    QVERIFY(!drives().mediumPresent(QLatin1Char('Q')));
    QCOMPARE(drives().freeSpace(QLatin1Char('Q')), qint64(-1));
}

void TestSimulatedDrives::readOnlyMedium()
{
    // Written first so the refused format can be shown to have left it in place.
    QVERIFY(test::writeFile(path(QStringLiteral("r/keep.txt")), "keep"));
    QVERIFY(drives().mediumPresent(QLatin1Char('R')));
    QVERIFY(drives().readOnly(QLatin1Char('R')));
    QVERIFY(!drives().readOnly(QLatin1Char('A')));
    QVERIFY(!DosPath::writable(QStringLiteral("R:\\x.zip")));
    QVERIFY(!drives().setVolumeLabel(QLatin1Char('R'), QStringLiteral("NEW")));
    QCOMPARE(drives().volumeLabel(QLatin1Char('R')), QStringLiteral("LOCKED"));
    // A read-only medium gives FormatError, not the FormatNotPossible that a missing medium gives,
    // and its files survive.
    QCOMPARE(drives().format(QLatin1Char('R')), int(FormatError));
    QVERIFY(QFile::exists(path(QStringLiteral("r/keep.txt"))));
}

void TestSimulatedDrives::labelWrittenBack()
{
    QCOMPARE(drives().volumeLabel(QLatin1Char('a')), QStringLiteral("FLOPPY"));
    QVERIFY(drives().setVolumeLabel(QLatin1Char('a'), QStringLiteral("KSV-3-5")));
    // The new label goes into the A section of drives.ini itself, not only into this service's
    // memory.
    QCOMPARE(
        IniFile(path(QStringLiteral("drives.ini"))).readString(QStringLiteral("A"), QStringLiteral("label")),
        QStringLiteral("KSV-3-5"));
    // A second service on the same file (another program) sees the new label.
    QCOMPARE(SimulatedDriveServices(path(QStringLiteral("drives.ini"))).volumeLabel(QLatin1Char('A')),
             QStringLiteral("KSV-3-5"));
    // Exactly one line: reading the label is not recorded, only the change.
    QCOMPARE(transcript(), QStringList{QStringLiteral("act|label|A: KSV-3-5")});
}

void TestSimulatedDrives::ejectWritesPresent()
{
    QVERIFY(!drives().eject(QLatin1Char('C'))); // a fixed disk has nothing to eject
    QVERIFY(drives().eject(QLatin1Char('A')));
    // Eject is stored as present=0 in drives.ini, so the medium stays gone for any reader of the
    // file.
    QCOMPARE(IniFile(path(QStringLiteral("drives.ini")))
                 .readString(QStringLiteral("A"), QStringLiteral("present")),
             QStringLiteral("0"));
    QVERIFY(!drives().mediumPresent(QLatin1Char('A')));
    QCOMPARE(drives().freeSpace(QLatin1Char('A')), qint64(-1));
    // A second eject fails because there is no medium. The transcript check shows that neither
    // this failure nor the refused fixed disk is recorded.
    QVERIFY(!drives().eject(QLatin1Char('A')));
    QCOMPARE(transcript(), QStringList{QStringLiteral("act|eject|A:")});
}

void TestSimulatedDrives::formatEmptiesTheRoot()
{
    // A hidden file and a subfolder with contents are included to show that format removes
    // everything under the root.
    QVERIFY(test::writeFile(path(QStringLiteral("a/old.zip")), "zip"));
    QVERIFY(test::writeFile(path(QStringLiteral("a/.hidden")), "h"));
    QVERIFY(test::writeFile(path(QStringLiteral("a/folder/inner.txt")), "t"));
    QCOMPARE(drives().format(QLatin1Char('A')), int(FormatOk));
    // The root folder itself remains, only emptied.
    QVERIFY(QFileInfo(path(QStringLiteral("a"))).isDir());
    QVERIFY(QDir(path(QStringLiteral("a")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty());
    QCOMPARE(drives().volumeLabel(QLatin1Char('A')), QString());
    // The label is cleared, and with an empty root the free space is back to the full capacity of
    // 10000.
    QCOMPARE(drives().freeSpace(QLatin1Char('A')), qint64(10000));
    QCOMPARE(transcript(), QStringList{QStringLiteral("act|format|A: 0")});
}

void TestSimulatedDrives::formatResultFromTheFile()
{
    QVERIFY(test::writeFile(path(QStringLiteral("x/keep.txt")), "keep"));
    // X's formatresult of −2 is returned instead of formatting, so keep.txt stays.
    QCOMPARE(drives().format(QLatin1Char('X')), -2);
    QVERIFY(QFile::exists(path(QStringLiteral("x/keep.txt"))));
    // The configured result is recorded just like a real one.
    QCOMPARE(transcript(), QStringList{QStringLiteral("act|format|X: -2")});
}

void TestSimulatedDrives::formatRefusesOtherDrives()
{
    QVERIFY(test::writeFile(path(QStringLiteral("c/precious.txt")), "data"));
    // Only removable drives in the table can be formatted: fixed C and unknown Q both give
    // FormatNotPossible.
    QCOMPARE(drives().format(QLatin1Char('C')), int(FormatNotPossible));
    QCOMPARE(drives().format(QLatin1Char('Q')), int(FormatNotPossible));
    QVERIFY(QFile::exists(path(QStringLiteral("c/precious.txt"))));
}

QTEST_GUILESS_MAIN(TestSimulatedDrives)
#include "tst_simulateddrives.moc"
