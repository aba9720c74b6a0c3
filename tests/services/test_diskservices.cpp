/*
 * Checks free space by drive number, the TDiskEject object, FormatDrive and the ZIP-drive search
 * over a simulated drive table. Each test first calls useDrives, which writes a new drives.ini
 * under one shared temporary folder and points KESTRAVE_DRIVES at it. Each drive's root is a
 * folder named drive-<letter> in that shared folder. The results are then checked through return
 * values, exceptions, the contents of drives.ini and the files left on disk.
 */
#include "DiskEject.h"
#include "DiskSpaceKludge.h"
#include "FormatDialog.h"

#include "PlatformEnvironment.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;
using namespace Qt::StringLiterals;

// Free space, eject, format and the ZIP-drive search over the simulated drive table.
class TestDiskServices : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, so a drive-X folder reused by a later test still holds whatever earlier
    // tests left in it.
    QTemporaryDir m_root;

    // Lays out drives from "letter:type:capacity[:present]" items and makes them current.
    void useDrives(const QStringList& drives)
    {
        test::DriveTable table;
        for (const QString& item : drives) {
            // Items look like "D:removable:100000000" or, for a drive with no medium,
            // "D:removable:100000000:0".
            const QStringList f = item.split(QLatin1Char(':'));
            const QString root = m_root.filePath(QStringLiteral("drive-") + f[0]);
            QDir().mkpath(root);
            table.drive(f[0].at(0), root, f[1])
                .capacity(f[2].toLongLong())
                .present(f.value(3) != QLatin1String("0"));
        }
        QVERIFY(table.write(m_root.filePath(QStringLiteral("drives.ini"))));
        test::setEnv("KESTRAVE_DRIVES", m_root.filePath(QStringLiteral("drives.ini")));
    }

    QString drivesFileText() { return test::readText(m_root.filePath(QStringLiteral("drives.ini"))); }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void findZipDrive_data()
    {
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zip after a fixed disk")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:100000000"_s} << u"D"_s;
        // A ZIP drive's size runs from 96,000,000 inclusive to 105,000,000 exclusive.
        QTest::newRow("96 million is zip size")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:96000000"_s} << u"D"_s;
        QTest::newRow("104.9 million is zip size")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:104999999"_s} << u"D"_s;
        QTest::newRow("95,999,999 is not")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:95999999"_s} << u" "_s;
        QTest::newRow("105,000,000 is not")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:105000000"_s} << u" "_s;
        // The search runs through consecutive letters, stopping at a fixed disk of ZIP size, a
        // missing letter or a drive with no medium.
        QTest::newRow("fixed disk of zip size ends the search")
            << QStringList{u"C:fixed:100000000"_s, u"D:removable:100000000"_s} << u" "_s;
        QTest::newRow("a gap in the letters ends the search")
            << QStringList{u"C:fixed:80000000000"_s, u"E:removable:100000000"_s} << u" "_s;
        QTest::newRow("no medium ends the search")
            << QStringList{u"C:fixed:80000000000"_s, u"D:removable:100000000:0"_s, u"E:removable:100000000"_s}
            << u" "_s;
        // A is never examined, even at ZIP size. A single blank means that no drive was found.
        QTest::newRow("floppy on A is not looked at")
            << QStringList{u"A:removable:100000000"_s, u"C:fixed:1"_s} << u" "_s;
    }
    void findZipDrive()
    {
        QFETCH(QStringList, drives);
        QFETCH(QString, expected);
        useDrives(drives);
        QCOMPARE(QString(FindZipDrive()), expected);
    }

    void freeSpaceByDriveNumber()
    {
        useDrives({QStringLiteral("A:removable:1457664"), QStringLiteral("C:fixed:5000000"),
                   QStringLiteral("E:removable:1000:0")});
        QFile f(m_root.filePath(QStringLiteral("drive-C/data.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000000, 'x'));
        f.close();
        // The drive number is the letter minus 64, so 'C' gives 3. Free space is 5,000,000 −
        // 1,000,000 = 4,000,000.
        QCOMPARE(DriveFreeSpace('C' - 64), qint64(4000000));
        // 'c' − 64 is 35, which still names drive C.
        QCOMPARE(DriveFreeSpace('c' - 64), qint64(4000000)); // a lower-case letter names the same drive
        QCOMPARE(DriveFreeSpace('A' - 64), qint64(1457664));
        QCOMPARE(DriveFreeSpace('E' - 64), qint64(-1)); // no medium
        QCOMPARE(DriveFreeSpace('Q' - 64), qint64(-1)); // no such drive
        QDir::setCurrent(m_root.filePath(QStringLiteral("drive-C")));
        // Drive number 0 means the drive holding the current directory, here drive-C. The current
        // directory is left there afterwards.
        QCOMPARE(DriveFreeSpace(0), qint64(4000000));
        QFile::remove(f.fileName());
    }

    void ejectRaisesItsTexts()
    {
        useDrives({QStringLiteral("A:removable:1457664"), QStringLiteral("C:fixed:5000000")});
        TDiskEject eject;
        eject.Drive = QLatin1Char('A');
        QVERIFY(!eject.Ejected());
        // Setting true ejects the medium, and drivesFileText shows this stored as present=0.
        eject.setEjected(true);
        QVERIFY(eject.Ejected());
        QVERIFY(drivesFileText().contains(QStringLiteral("present=0")));
        try {
            // Now there is no medium left to eject, so setEjected raises EDiskEject.
            eject.setEjected(true);
            QFAIL("ejecting an empty drive must raise");
        } catch (const EDiskEject& e) {
            QCOMPARE(e.message(), QStringLiteral("No disk in drive!"));
        }
        eject.setEjected(false); // writing false does nothing, and raises nothing
        eject.Drive = QLatin1Char('Q');
        try {
            // Eject on a letter missing from the table raises EDiskEject with a different message.
            eject.Eject();
            QFAIL("ejecting an unknown drive must raise");
        } catch (const EDiskEject& e) {
            QCOMPARE(e.message(), QStringLiteral("Could not eject disk!"));
        }
    }

    void formatNeverTouchesAFixedDisk()
    {
        useDrives({QStringLiteral("A:removable:1457664"), QStringLiteral("C:fixed:5000000"),
                   QStringLiteral("F:removable:100000000")});
        const QString keepC = m_root.filePath(QStringLiteral("drive-C/keep.txt"));
        const QString onA = m_root.filePath(QStringLiteral("drive-A/old.txt"));
        const QString onF = m_root.filePath(QStringLiteral("drive-F/old.txt"));
        for (const QString& path : {keepC, onA, onF}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        // FormatDrive returns an unsigned value, 0 here, even though C was asked for.
        QCOMPARE(FormatDrive(QStringLiteral("kestrave.exe"), QLatin1Char('C')), 0u);
        QVERIFY(QFile::exists(keepC)); // a fixed disk is never formatted: drive A is
        QVERIFY(!QFile::exists(onA));
        // A lower-case letter names drive F, which is removable and so is formatted.
        QCOMPARE(FormatDrive(QStringLiteral("kestrave.exe"), QLatin1Char('f')), 0u);
        QVERIFY(!QFile::exists(onF));
    }
};

QTEST_GUILESS_MAIN(TestDiskServices)
#include "test_diskservices.moc"
