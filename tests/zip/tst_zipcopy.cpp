// CopyFile: its result codes, the kept modification time, and no partial target.

#include "ZipPaths.h"
#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ksv;
using namespace ksv::ziptest;
using namespace Qt::StringLiterals;

// Each test gets a fresh tree in which drive C: maps to the folder m_c and drive A: to m_a. The
// map comes from a drives.ini file written by installDrives, so the Windows-style paths passed to
// ZipMaster resolve into the temporary folder.
class TestZipCopy : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and destroyed in cleanup, so no row sees files or a drive map left by
    // another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_c; // drive C: work folder
    QString m_a; // drive A: a small removable medium

    // Rewrites the whole drive map. C: always gets capacity 0 and is writable. A: gets the row's
    // capacity and read-only flag. It is called once in init with the defaults and again by each
    // results row.
    void drives(qint64 capacityA, bool readOnlyA)
    {
        installDrives(m_dir->filePath(u"drives.ini"_s),
                      {{QChar(u'C'), m_c, 0, false}, {QChar(u'A'), m_a, capacityA, readOnlyA}});
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_c = m_dir->filePath(u"c"_s);
        m_a = m_dir->filePath(u"a"_s);
        QDir().mkpath(m_c + u"/Sas_Zip"_s);
        QDir().mkpath(m_a + u"/Backup"_s);
        drives(0, false);
        // 300000 bytes of data make the archive larger than the 100000-byte capacity of the "full
        // medium" row, so that copy cannot fit.
        QVERIFY(writeFile(m_c + u"/Data/big.bin"_s, randomData(300000)));
        ZipMaster zip;
        zip.setFileName(u"C:\\Sas_Zip\\work.zip"_s);
        zip.setFSpecArgs({u"C:\\Data\\*.*"_s});
        QCOMPARE(zip.Add(), 0);
        // A fixed time, so a successful copy can be checked for keeping the source's modification
        // time rather than taking the time of the copy.
        setModified(m_c + u"/Sas_Zip/work.zip"_s, QDateTime(QDate(2020, 3, 5), QTime(10, 20, 30)));
        // A file that exists but is not an archive: CopyFile must treat it like a missing source
        // (-3).
        QVERIFY(writeFile(m_c + u"/Sas_Zip/notes.txt"_s, "not an archive"));
    }
    void cleanup() { m_dir.reset(); }

    void results_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<qint64>("capacityA"); // 0: the real free space
        QTest::addColumn<bool>("readOnlyA");
        QTest::addColumn<int>("expected");
        const QString work = u"C:\\Sas_Zip\\work.zip"_s;
        QTest::newRow("copy") << work << u"A:\\Backup\\0503work.zip"_s << qint64(0) << false << 0;
        // The <c> and <a> markers are replaced in results by the real folders, so this row passes
        // host paths instead of drive letters.
        QTest::newRow("native paths")
            << u"<c>/Sas_Zip/work.zip"_s << u"<a>/Backup/x.zip"_s << qint64(0) << false << 0;
        QTest::newRow("missing source")
            << u"C:\\Sas_Zip\\none.zip"_s << u"A:\\Backup\\x.zip"_s << qint64(0) << false << -3;
        QTest::newRow("source not an archive")
            << u"C:\\Sas_Zip\\notes.txt"_s << u"A:\\Backup\\x.zip"_s << qint64(0) << false << -3;
        QTest::newRow("target folder missing") << work << u"A:\\Nowhere\\x.zip"_s << qint64(0) << false << -1;
        QTest::newRow("unknown drive") << work << u"Q:\\x.zip"_s << qint64(0) << false << -1;
        QTest::newRow("read-only medium") << work << u"A:\\Backup\\x.zip"_s << qint64(0) << true << -1;
        QTest::newRow("full medium") << work << u"A:\\Backup\\x.zip"_s << qint64(100000) << false << -2;
    }

    void results()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(qint64, capacityA);
        QFETCH(bool, readOnlyA);
        QFETCH(int, expected);
        source.replace(u"<c>"_s, m_c);
        target.replace(u"<a>"_s, m_a);
        drives(capacityA, readOnlyA);
        // The listing before the call is what a failing row must leave unchanged.
        const QStringList before = QDir(m_a + u"/Backup"_s).entryList(QDir::Files);
        ZipMaster zip;
        // CopyFile returns a CopyResult; the cast compares its numeric value with the plain codes
        // in the data.
        QCOMPARE(static_cast<int>(zip.CopyFile(source, target)), expected); // the numbers the programs know
        // The target is read back through its host path, whichever form the row used.
        const QString native = ZipPaths::toNative(target);
        if (expected == 0) {
            QCOMPARE(readFile(native), readFile(m_c + u"/Sas_Zip/work.zip"_s));
            QCOMPARE(QFileInfo(native).lastModified(), QDateTime(QDate(2020, 3, 5), QTime(10, 20, 30)));
        } else {
            // never a partial file under the target's name, nor a temporary one left behind
            QCOMPARE(QDir(m_a + u"/Backup"_s).entryList(QDir::Files), before);
        }
    }

    // Replacing an existing target must leave exactly one file under that name, with no temporary
    // file beside it.
    void replacesAnExistingTarget()
    {
        QVERIFY(writeFile(m_a + u"/Backup/old.zip"_s, "older content"));
        ZipMaster zip;
        QCOMPARE(zip.CopyFile(u"C:\\Sas_Zip\\work.zip"_s, u"A:\\Backup\\old.zip"_s), CopyResult::Ok);
        QCOMPARE(readFile(m_a + u"/Backup/old.zip"_s), readFile(m_c + u"/Sas_Zip/work.zip"_s));
        QCOMPARE(QDir(m_a + u"/Backup"_s).entryList(QDir::Files), QStringList{u"old.zip"_s});
    }
};

QTEST_GUILESS_MAIN(TestZipCopy)
#include "tst_zipcopy.moc"
