// The real drive table's rules, fed with a mount table fixture: which mounts are media, their
// types, and the letters they take.
#include "MountTable.h"

#include <QTest>

using namespace ksv;

namespace {

// id parent major:minor root mount-point options optional... - fstype source super-options
const char kMountinfo[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "30 22 0:26 / /tmp rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "41 22 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev shared:30 - vfat /dev/sdb1 rw\n"
    "42 22 2:0 / /media/ann/FLOPPY rw,nosuid - vfat /dev/fd0 rw\n"
    "43 22 11:0 / /media/ann/CDROM ro,nosuid - iso9660 /dev/sr0 ro\n"
    "44 22 8:33 / /run/media/ann/BACKUP rw - exfat /dev/sdc1 rw\n"
    "45 22 0:50 / /mnt/nas rw - nfs4 server:/export rw\n"
    "46 22 8:49 / /mnt/data rw - ext4 /dev/sdd1 rw\n"
    "47 22 8:65 / /mnt/usb rw - vfat /dev/sde1 rw\n"
    "48 22 8:81 / /media/bob/OTHER rw - vfat /dev/sdf1 rw\n"
    "49 22 8:97 / /mediafake/ann/X rw - vfat /dev/sdg1 rw\n"
    "bad line\n";

// Builds the media list that mediaOfTheUser and the letters tests share: it parses the fixture,
// reports only /dev/sde1 as removable by device, and gives sizes by root. The user name "ann"
// decides which /media and /run/media folders count as this user's.
QList<MountedMedium> fixtureMedia()
{
    const auto entries = MountTable::parse(QString::fromLatin1(kMountinfo));
    // Only /dev/sde1 says yes. That is why /mnt/usb is kept as a removable medium while /mnt/data
    // (/dev/sdd1) is dropped, although both sit under /mnt.
    const auto removable = [](const QString& device) { return device == QLatin1String("/dev/sde1"); };
    const auto sizes = [](const QString& root) -> qint64 {
        // The FLOPPY root gets the small size and every other root 8 GiB (8 * 1024^3). The letters
        // tests expect the small one to take A: when A: is free.
        return root.endsWith(QLatin1String("FLOPPY")) ? 1457664 : 8LL * 1024 * 1024 * 1024;
    };
    // The result keeps mount table order, not letter order; the expected lists in mediaOfTheUser
    // rely on this.
    return MountTable::removableMedia(entries, QStringLiteral("ann"), removable, sizes);
}

} // namespace

// Qt Test runs each private slot as a test function, and runs a slot named X_data first to supply
// rows for X.
class TestMountTable : public QObject
{
    Q_OBJECT

private slots:
    void parse();
    void classify_data();
    void classify();
    void mediaOfTheUser();
    void letters_data();
    void letters();
    void mountOfPath();
};

void TestMountTable::parse()
{
    const auto entries = MountTable::parse(QString::fromLatin1(kMountinfo));
    // The fixture has 12 lines. Only the trailing "bad line" lacks the fields and is dropped,
    // which leaves 11 entries.
    QCOMPARE(entries.size(), 11); // the malformed line is skipped
    // Entry 2 is the MY STICK line. The octal escape \040 in the mount point must come back as a
    // real space.
    QCOMPARE(entries.at(2).mountPoint, QStringLiteral("/media/ann/MY STICK"));
    QCOMPARE(entries.at(2).fsType, QStringLiteral("vfat"));
    QCOMPARE(entries.at(2).source, QStringLiteral("/dev/sdb1"));
    QVERIFY(!entries.at(2).readOnly);
    // Entry 4 is the CDROM line, whose mount options begin with "ro".
    QVERIFY(entries.at(4).readOnly);
    // An NFS source holds a colon and no /dev path, and must be kept as written.
    QCOMPARE(entries.at(6).source, QStringLiteral("server:/export"));
}

void TestMountTable::classify_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<int>("type");

    // These rows expect the file system type and the source to decide first. An iso9660 image on a
    // loop device that is not removable is still CdRom, and only the last two rows depend on the
    // removable flag.
    QTest::newRow("optical device") << "udf"
                                    << "/dev/sr1" << true << int(DriveType::CdRom);
    QTest::newRow("iso image anywhere") << "iso9660"
                                        << "/dev/loop3" << false << int(DriveType::CdRom);
    QTest::newRow("network share") << "cifs"
                                   << "//server/share" << false << int(DriveType::Remote);
    QTest::newRow("ssh file system") << "fuse.sshfs"
                                     << "me@host:" << false << int(DriveType::Remote);
    QTest::newRow("memory") << "tmpfs"
                            << "tmpfs" << false << int(DriveType::RamDisk);
    QTest::newRow("removable device") << "vfat"
                                      << "/dev/sdb1" << true << int(DriveType::Removable);
    QTest::newRow("fixed disk") << "ext4"
                                << "/dev/nvme0n1p2" << false << int(DriveType::Fixed);
}

void TestMountTable::classify()
{
    QFETCH(QString, fsType);
    QFETCH(QString, source);
    QFETCH(bool, removable);
    QFETCH(int, type);
    // Only fsType, source and the removable flag vary between rows. The mount point is a fixed
    // dummy and the entry is not read-only.
    QCOMPARE(int(MountTable::classify(MountEntry{QStringLiteral("/x"), fsType, source, false}, removable)),
             type);
}

// The expected list leaves out /, /tmp (tmpfs), /mnt/nas and /mnt/data, /media/bob/OTHER (another
// user) and /mediafake/ann/X (the prefix only looks alike).
void TestMountTable::mediaOfTheUser()
{
    QStringList roots;
    for (const MountedMedium& m : fixtureMedia())
        roots << m.root + QLatin1Char('=') + driveTypeName(m.type);
    // /mnt/nas is remote and /mnt/data a fixed disk: reachable through D:, no letter of their own.
    // Another user's media and look-alike folders are not ours.
    QCOMPARE(roots,
             QStringList(
                 {QStringLiteral("/media/ann/MY STICK=removable"),
                  QStringLiteral("/media/ann/FLOPPY=removable"), QStringLiteral("/media/ann/CDROM=cdrom"),
                  QStringLiteral("/run/media/ann/BACKUP=removable"), QStringLiteral("/mnt/usb=removable")}));
}

void TestMountTable::letters_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("expected"); // letter=root, joined by "|"

    // The media come in mount order: MY STICK, FLOPPY, CDROM, BACKUP, usb. The floppy takes A; the
    // rest take the free letters from B on, skipping the taken C and D: B, E, F, G. The result is
    // listed in letter order.
    QTest::newRow("floppy takes A, others B then E on in mount order")
        << "CD"
        << "A=/media/ann/FLOPPY|B=/media/ann/MY STICK|E=/media/ann/CDROM|F=/run/media/ann/BACKUP|G=/mnt/usb";
    QTest::newRow("letters of the settings file are skipped")
        << "CDBF"
        << "A=/media/ann/FLOPPY|E=/media/ann/MY STICK|G=/media/ann/CDROM|H=/run/media/ann/BACKUP|I=/mnt/usb";
    // With A taken, the floppy gets no special letter and waits its turn in mount order. MY STICK
    // gets B, FLOPPY gets E, and so on to H.
    QTest::newRow("A taken: the floppy queues like the rest")
        << "ACD"
        << "B=/media/ann/MY STICK|E=/media/ann/FLOPPY|F=/media/ann/CDROM|G=/run/media/ann/BACKUP|H=/mnt/usb";
}

void TestMountTable::letters()
{
    QFETCH(QString, taken);
    QFETCH(QString, expected);
    QSet<QChar> takenSet;
    for (const QChar c : taken)
        takenSet.insert(c);
    QStringList result;
    // The taken letters go in as a set, so a letter repeated in the row's string counts once.
    for (const DriveInfo& d : MountTable::assignLetters(fixtureMedia(), takenSet))
        result << QString(d.letter) + QLatin1Char('=') + d.root;
    QCOMPARE(result.join(QLatin1Char('|')), expected);
}

void TestMountTable::mountOfPath()
{
    const auto entries = MountTable::parse(QString::fromLatin1(kMountinfo));
    QCOMPARE(MountTable::mountOf(entries, QStringLiteral("/mnt/nas/dir/file"))->fsType,
             QStringLiteral("nfs4"));
    // Matching goes by whole path components: /mnt/nasty does not fall under /mnt/nas, so the
    // deepest match left is the root mount /.
    QCOMPARE(MountTable::mountOf(entries, QStringLiteral("/mnt/nasty"))->mountPoint, QStringLiteral("/"));
    QCOMPARE(MountTable::mountOf(entries, QStringLiteral("/media/ann/MY STICK"))->source,
             QStringLiteral("/dev/sdb1"));
    // No floppy-size medium: A: stays free, the first medium takes B:.
    QList<MountedMedium> media{{QStringLiteral("/media/ann/BIG"), DriveType::Removable, {}, 1LL << 33},
                               {QStringLiteral("/media/ann/UNKNOWN"), DriveType::Removable, {}, -1}};
    const auto drives = MountTable::assignLetters(media, {QLatin1Char('C'), QLatin1Char('D')});
    QCOMPARE(drives.size(), 2);
    QCOMPARE(drives.at(0).letter, QLatin1Char('B'));
    // The second medium skips the taken C and D and lands on E.
    QCOMPARE(drives.at(1).letter, QLatin1Char('E'));
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
