// DOS paths <-> native paths through a simulated drive table.
#include "Drives.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

// Tests DosPath against a drive table written into a temporary folder. initTestCase builds the
// folders and drives.ini, points KESTRAVE_DRIVES at the file and clears the installed drive
// services. Each data-driven slot then puts the canonical root in place of "$" before comparing
// strings.
class TestDosPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toNative_data();
    void toNative();
    void fromNative_data();
    void fromNative();
    void normalise_data();
    void normalise();
    void outsideMessageNamesThePath();
    void letterHelpers();
    void writable();

private:
    QString m_root; // the temporary folder, native
    // Lives as long as the test object, so the folders and drives.ini stay in place until every
    // slot has run.
    QTemporaryDir m_tmp;
};

void TestDosPath::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // Canonical, so that expected paths built from m_root match the resolved paths character for
    // character even if the temporary path passes through a symlink.
    m_root = QDir(m_tmp.path()).canonicalPath();
    // The mixed-case names Backup, Sub and File.TXT are what the upper- and lower-case rows of
    // toNative_data must find.
    QVERIFY(test::writeFile(m_root + QStringLiteral("/c/Backup/Sub/File.TXT"), "x"));
    QVERIFY(test::writeFile(m_root + QStringLiteral("/c/data/a.txt"), "x"));
    // Dup and DUP exist side by side, so a case-insensitive lookup alone could pick either one;
    // the two "exact match wins" rows depend on both.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/c/Dup")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/c/DUP")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/c/nested")));
    // cc sits beside c, so "$/cc/x" begins with the text of drive C's root without lying under it.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/cc")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/e")));
    // Root of drive A, which is declared with present=0; r below is the root of the read-only
    // drive R.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/a")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/r")));
    // Relative roots are taken from the drive file's folder.
    const QByteArray drives = "[C]\nroot=c\ntype=fixed\n"
                              "[e:]\nroot=" +
                              m_root.toUtf8() +
                              "/e\ntype=removable\n"
                              "[F]\nroot=c/nested\n"
                              "[A]\nroot=a\ntype=removable\npresent=0\n"
                              "[R]\nroot=r\ntype=removable\nreadonly=1\n";
    // Kept in m_root so that the relative roots c, c/nested, a and r resolve to the folders made
    // above; F's root c/nested lies inside C's.
    const QString drivesFile = m_root + QStringLiteral("/drives.ini");
    QVERIFY(test::writeFile(drivesFile, drives));
    test::setEnv("KESTRAVE_DRIVES", drivesFile);
    installDriveServices(nullptr); // rebuilt from the environment on first use
}

void TestDosPath::toNative_data()
{
    QTest::addColumn<QString>("dos");
    QTest::addColumn<QString>("native"); // "$" stands for the temporary folder

    // "BACKUP" finds the folder Backup, and the trailing separator survives the conversion.
    QTest::newRow("existing folder reached in another case") << "C:\\BACKUP\\"
                                                             << "$/c/Backup/";
    QTest::newRow("every component resolved, forward slashes") << "c:/backup/sub/file.txt"
                                                               << "$/c/Backup/Sub/File.TXT";
    // Only the existing part (Backup) takes the case found on disk; New and X.zip do not exist and
    // are kept as written.
    QTest::newRow("missing tail keeps its case") << "C:\\Backup\\New\\X.zip"
                                                 << "$/c/Backup/New/X.zip";
    QTest::newRow("missing folder keeps its case") << "C:\\NEWDIR\\Sub"
                                                   << "$/c/NEWDIR/Sub";
    QTest::newRow("mask kept as given") << "C:\\Data\\*.*"
                                        << "$/c/data/*.*";
    // Both folders exist, so each spelling must map to itself rather than to the first
    // case-insensitive match.
    QTest::newRow("exact match wins over case-insensitive 1") << "C:\\Dup"
                                                              << "$/c/Dup";
    QTest::newRow("exact match wins over case-insensitive 2") << "C:\\DUP"
                                                              << "$/c/DUP";
    QTest::newRow("dot and dot-dot resolved") << "C:\\Backup\\.\\Sub\\..\\Sub"
                                              << "$/c/Backup/Sub";
    // Each ".." that would leave the drive root is dropped: "C:\..\..\etc" ends up at $/c/etc.
    QTest::newRow("dot-dot never climbs above the root") << "C:\\..\\..\\etc"
                                                         << "$/c/etc";
    // A bare letter gives the root with no trailing slash; "C:\" in the next row gives it with
    // one.
    QTest::newRow("drive alone") << "C:"
                                 << "$/c";
    QTest::newRow("drive root") << "C:\\"
                                << "$/c/";
    QTest::newRow("doubled separators") << "C:\\\\Backup//Sub\\"
                                        << "$/c/Backup/Sub/";
    QTest::newRow("letter in lower case, section with colon") << "e:\\x"
                                                              << "$/e/x";
    // An empty result means refused: Q is not in the table, and A is listed but has present=0.
    QTest::newRow("unknown drive") << "Q:\\x"
                                   << "";
    QTest::newRow("drive without medium") << "A:\\x"
                                          << "";
    // Without a drive letter, no root is applied; only backslashes become slashes.
    QTest::newRow("no drive letter: separators only") << "sub\\dir\\f.txt"
                                                      << "sub/dir/f.txt";
}

void TestDosPath::toNative()
{
    QFETCH(QString, dos);
    QFETCH(QString, native);
    // A row with an empty expectation stays empty, because it contains no "$".
    native.replace(QLatin1Char('$'), m_root);
    QCOMPARE(DosPath::toNative(dos), native);
}

void TestDosPath::fromNative_data()
{
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("dos"); // empty: refused

    QTest::newRow("file under a root") << "$/c/Backup/x.zip"
                                       << "C:\\Backup\\x.zip";
    // $/c/nested/y lies under both C (root c) and F (root c/nested); F wins because its root is
    // longer.
    QTest::newRow("longest root wins") << "$/c/nested/y"
                                       << "F:\\y";
    // The root itself maps to the drive with a trailing backslash, "C:\", not "C:".
    QTest::newRow("the root itself") << "$/c"
                                     << "C:\\";
    QTest::newRow("trailing separator kept") << "$/c/Backup/"
                                             << "C:\\Backup\\";
    QTest::newRow("cleaned before matching") << "$/c/Backup/../data/./z"
                                             << "C:\\data\\z";
    // Matching goes by whole path components, so $/cc is not under $/c.
    QTest::newRow("root is a name prefix only") << "$/cc/x"
                                                << "";
    QTest::newRow("outside every root") << "/nowhere/at/all"
                                        << "";
    // Unlike toNative, the mapping ignores present=0.
    QTest::newRow("drive without medium still maps") << "$/a/f"
                                                     << "A:\\f";
}

void TestDosPath::fromNative()
{
    QFETCH(QString, native);
    QFETCH(QString, dos);
    native.replace(QLatin1Char('$'), m_root);
    const auto converted = DosPath::fromNative(native);
    // The refused case prints any unexpected value as the failure message; "<refused>" below makes
    // an unexpected refusal show as a readable mismatch.
    if (dos.isEmpty())
        QVERIFY2(!converted, qPrintable(converted.value_or(QString())));
    else
        QCOMPARE(converted.value_or(QStringLiteral("<refused>")), dos);
}

void TestDosPath::normalise_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // empty: refused

    // DOS input gets its letter upper-cased and slashes turned into backslashes; native input goes
    // through the drive table as in fromNative.
    QTest::newRow("dos with slashes") << "c:/Data/x"
                                      << "C:\\Data\\x";
    QTest::newRow("dos unchanged") << "E:\\a\\b"
                                   << "E:\\a\\b";
    QTest::newRow("native converted") << "$/e/f"
                                      << "E:\\f";
    QTest::newRow("native outside refused") << "/nowhere/f"
                                            << "";
    QTest::newRow("relative keeps relative") << "sub/f.txt"
                                             << "sub\\f.txt";
}

void TestDosPath::normalise()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    input.replace(QLatin1Char('$'), m_root);
    const auto result = DosPath::normalise(input);
    if (expected.isEmpty())
        QVERIFY(!result);
    else
        QCOMPARE(result.value_or(QStringLiteral("<refused>")), expected);
}

void TestDosPath::outsideMessageNamesThePath()
{
    const QString message = DosPath::outsideDrivesMessage(QStringLiteral("/nowhere/f"));
    QVERIFY(message.contains(QStringLiteral("/nowhere/f")));
}

void TestDosPath::letterHelpers()
{
    QVERIFY(DosPath::isDosAbsolute(QStringLiteral("C:\\x")));
    QVERIFY(DosPath::isDosAbsolute(QStringLiteral("c:/")));
    // The colon must be followed by a separator, and "1:" fails because the first character must
    // be a letter.
    QVERIFY(!DosPath::isDosAbsolute(QStringLiteral("C:")));
    QVERIFY(!DosPath::isDosAbsolute(QStringLiteral("C:x")));
    QVERIFY(!DosPath::isDosAbsolute(QStringLiteral("/tmp")));
    QVERIFY(!DosPath::isDosAbsolute(QStringLiteral("1:\\x")));
    QCOMPARE(DosPath::driveLetter(QStringLiteral("e:\\x")), QLatin1Char('E'));
    // A UNC path has no letter, so a null QChar comes back.
    QVERIFY(DosPath::driveLetter(QStringLiteral("\\\\server\\share")).isNull());
}

void TestDosPath::writable()
{
    // x.zip does not exist; writability is judged by the drive and its medium, not by the file.
    QVERIFY(DosPath::writable(QStringLiteral("C:\\Backup\\x.zip")));
    QVERIFY(DosPath::writable(QStringLiteral("e:\\")));
    QVERIFY(!DosPath::writable(QStringLiteral("R:\\x.zip"))); // read-only medium
    QVERIFY(!DosPath::writable(QStringLiteral("A:\\x.zip"))); // no medium
    QVERIFY(!DosPath::writable(QStringLiteral("Q:\\x.zip"))); // unknown drive
    QVERIFY(!DosPath::writable(QStringLiteral("relative.zip")));
}

QTEST_GUILESS_MAIN(TestDosPath)
#include "tst_dospath.moc"
