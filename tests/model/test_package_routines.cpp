/*
 * Exercises the package's free routines through Qt Test: string slicing, name predicates, key
 * filtering, DOS-style paths, file sizes, deleting and copying, size and time texts, drive
 * probing, combo histories, desktop launchers and program starting. initTestCase builds a
 * temporary tree with folders standing for drives C:, A: and E:. It writes a drive table
 * describing them and points the environment variables at it before reloading PlatformEnvironment,
 * so later slots see DOS paths like "C:\\Sizes" mapped into that tree. Slots run in declaration
 * order and share that tree, so files one slot creates stay visible to later slots. Data-driven
 * slots pair a _data method that builds rows with a slot that dispatches on a routine-name column.
 */
#include "ComboHistory.h"
#include "IniFile.h"
#include "KeyFilters.h"
#include "PackageFiles.h"
#include "PackageLaunchers.h"
#include "PackagePaths.h"
#include "PackageStrings.h"
#include "PackageSystem.h"
#include "PackageTime.h"
#include "PlatformEnvironment.h"
#include "support/DriveTable.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

namespace {

// Builds a QStringList from UTF-8 literals so that expected lists can be written inline inside
// QCOMPARE.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// Writes a file of exactly size bytes, all 'x', so size routines can be checked against known
// counts; the result is false when the write fails, which callers wrap in QVERIFY.
bool makeFile(const QString& path, qint64 size)
{
    return test::writeFile(path, QByteArray(size, 'x'));
}

} // namespace

class TestPackageRoutines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stringRoutines_data();
    void stringRoutines();
    void predicates_data();
    void predicates();
    void nameKeyFilter();
    void pathRoutines_data();
    void pathRoutines();
    void longPathName();
    void fileSizes();
    void sizeTexts_data();
    void sizeTexts();
    void deleteAndCopy();
    void timeRoutines_data();
    void timeRoutines();
    void dayPrefixUsesClock();
    void drivesAndVolumes();
    void systemLines();
    void comboHistories();
    void launchersForQueries();
    void programStarting();

private:
    // Maps a path relative to drive C: to its native place in the temporary tree: c("Sizes/a.doc")
    // is <tmp>/c/Sizes/a.doc, the file the routines reach as "C:\\Sizes\\a.doc".
    QString c(const QString& rel) const { return m_dir.filePath(QStringLiteral("c/") + rel); }
    // Removed with its contents when the test object is destroyed; every drive folder, the drive
    // table and all generated files live inside it.
    QTemporaryDir m_dir;
};

void TestPackageRoutines::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No b folder is made; drive B: is declared below as having no medium, so nothing needs to
    // exist behind it.
    for (const char* d : {"c/Kestrave", "c/Backup", "a", "e"})
        QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(d)));
    const QString drives = m_dir.filePath(QStringLiteral("drives.ini"));
    const QString removable = QStringLiteral("removable");
    // C: is fixed; A: is removable with a volume label; B: is removable with no medium; E: is
    // removable, read-only and labelled. The drive, volume and copy tests rely on exactly these
    // attributes.
    QVERIFY(test::DriveTable()
                .fixed(u'C', m_dir.filePath(QStringLiteral("c")))
                .drive(u'A', m_dir.filePath(QStringLiteral("a")), removable)
                .label(QStringLiteral("KSV-3-2"))
                .drive(u'B', m_dir.filePath(QStringLiteral("b")), removable)
                .present(false)
                .drive(u'E', m_dir.filePath(QStringLiteral("e")), removable)
                .readOnly()
                .label(QStringLiteral("RO"))
                .write(drives));
    // KESTRAVE_HOME makes the program folder C:\\Kestrave, which CheminProg and the history tests
    // use, and KESTRAVE_NOW fixes the clock that Jour reads; all three are set before the reload
    // below.
    qputenv("KESTRAVE_DRIVES", QFile::encodeName(drives));
    qputenv("KESTRAVE_HOME", QFile::encodeName(c(QStringLiteral("Kestrave"))));
    qputenv("KESTRAVE_NOW", "2026-03-07T10:20:30");
    PlatformEnvironment::reload();
}

// Each row gives the routine, a separator, the input text, a field number used only by the field
// routines, and the expected result as text. gauche keeps the left of the first separator and
// droite the right of it, so "a=b=c" gives "a" and "b=c"; droite gives an empty string when the
// separator is absent.
void TestPackageRoutines::stringRoutines_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("gauche") << "gauche"
                            << "="
                            << "a=b=c" << 0 << "a";
    QTest::newRow("gauche, no sep") << "gauche"
                                    << "="
                                    << "abc" << 0 << "abc";
    QTest::newRow("droite") << "droite"
                            << "="
                            << "a=b=c" << 0 << "b=c";
    QTest::newRow("droite, no sep") << "droite"
                                    << "="
                                    << "abc" << 0 << "";
    QTest::newRow("droite, long sep") << "droite"
                                      << "<>"
                                      << "C:\\x<>11" << 0 << "11";
    // DroiteDroite keeps the right of the last separator, and the whole text when there is none.
    QTest::newRow("DroiteDroite") << "DroiteDroite"
                                  << "="
                                  << "1=C:\\a=b.txt" << 0 << "b.txt";
    QTest::newRow("DroiteDroite, no sep") << "DroiteDroite"
                                          << "\\"
                                          << "file.zip" << 0 << "file.zip";
    // Fields are counted from 1: in "a|b|c" field 1 is "a" and field 3 is "c", while field 0 and
    // field 4 both give an empty string.
    QTest::newRow("field 1") << "GaucheNDroite"
                             << "|"
                             << "a|b|c" << 1 << "a";
    QTest::newRow("field 3") << "GaucheNDroite"
                             << "|"
                             << "a|b|c" << 3 << "c";
    QTest::newRow("field past end") << "GaucheNDroite"
                                    << "|"
                                    << "a|b|c" << 4 << "";
    QTest::newRow("field 0") << "GaucheNDroite"
                             << "|"
                             << "a|b" << 0 << "";
    // A leading separator makes field 1 empty, while text with no separator at all is itself field
    // 1.
    QTest::newRow("empty field") << "Extraire_des_Separateurs"
                                 << "|"
                                 << "|a" << 1 << "";
    QTest::newRow("field of text without sep") << "Extraire_des_Separateurs"
                                               << "|"
                                               << "abc" << 1 << "abc";
    // Matches are counted without overlap and with case: "aa" occurs twice in "aaaa", "C:\\Data"
    // never in the lower-case text, and an empty pattern counts zero.
    QTest::newRow("count") << "NbSousChaine"
                           << "ab"
                           << "abxabyab" << 0 << "3";
    QTest::newRow("count, no overlap") << "NbSousChaine"
                                       << "aa"
                                       << "aaaa" << 0 << "2";
    QTest::newRow("count, case counts") << "NbSousChaine"
                                        << "C:\\Data"
                                        << "c:\\data\\x" << 0 << "0";
    QTest::newRow("count, empty") << "NbSousChaine"
                                  << ""
                                  << "abc" << 0 << "0";
    // The separator, text and field columns are ignored for this routine; the slot calls
    // ajoutheur(7, 5), which pads both parts to "07:05".
    QTest::newRow("hour") << "ajoutheur"
                          << ""
                          << "" << 0 << "07:05";
}

void TestPackageRoutines::stringRoutines()
{
    QFETCH(QString, routine);
    QFETCH(QString, sep);
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QString got;
    // Dispatches on the routine column; NbSousChaine's count is turned into text so every row
    // compares as a QString.
    if (routine == QLatin1String("gauche"))
        got = gauche(sep, text);
    else if (routine == QLatin1String("droite"))
        got = droite(sep, text);
    else if (routine == QLatin1String("DroiteDroite"))
        got = DroiteDroite(sep, text);
    else if (routine == QLatin1String("GaucheNDroite"))
        got = GaucheNDroite(sep, text, n);
    else if (routine == QLatin1String("Extraire_des_Separateurs"))
        got = Extraire_des_Separateurs(sep, text, n);
    else if (routine == QLatin1String("NbSousChaine"))
        got = QString::number(NbSousChaine(sep, text));
    else if (routine == QLatin1String("ajoutheur"))
        got = ajoutheur(7, 5);
    QCOMPARE(got, expected);
}

// IsStringNumber accepts digit strings only, so a sign or a blank rejects.
// IsStringGoodForDirectory accepts blanks, minus signs and words, but rejects empty text, path
// separators, a drive colon, wildcards, quotes, redirection characters, the bar and control
// characters.
void TestPackageRoutines::predicates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("directory");
    QTest::newRow("12") << "12" << true << true;
    QTest::newRow("07") << "07" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("negative") << "-3" << false << true;
    QTest::newRow("blank inside") << "1 2" << false << true;
    QTest::newRow("word") << "TOUS" << false << true;
    QTest::newRow("name with blank") << "My Backups" << false << true;
    // Each character that cannot appear in a folder name gets its own row, named by the bad text
    // itself.
    for (const char* bad : {"a/b", "a\\b", "c:", "a*", "a?", "a\"b", "a<b", "a>b", "a|b"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << false << false;
    QTest::newRow("control") << "a\tb" << false << false;
}

void TestPackageRoutines::predicates()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(bool, directory);
    QCOMPARE(IsStringNumber(text), number);
    QCOMPARE(IsStringGoodForDirectory(text), directory);
}

void TestPackageRoutines::nameKeyFilter()
{
    // Every character that passes, and a sample of those that do not.
    const QString allowed = QStringLiteral("\b\r !#$&*-.0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_"
                                           "abcdefghijklmnopqrstuvwxyz~");
    // nameKey returns either the character itself or KeyFilters::Refused; each code point below
    // 0x3000 is checked against the allowed set, and a failure reports the code point number.
    for (int u = 0; u < 0x3000; ++u) {
        const QChar c(u);
        const QChar expected = allowed.contains(c) ? c : QChar(KeyFilters::Refused);
        QVERIFY2(KeyFilters::nameKey(c) == expected, qPrintable(QString::number(u)));
    }
    // The loop above also expects Refused for code points 3 and 0x16, so both checks can only
    // agree while Refused is character 15.
    QCOMPARE(KeyFilters::nameKey(QChar(0x16)), QChar(15)); // Ctrl+V
    QCOMPARE(KeyFilters::nameKey(QChar(3)), QChar(15));    // Ctrl+C
    // nameText judges a whole string: backslashes, a colon and blanks pass, but a forward slash, a
    // wildcard, a non-ASCII letter or a carriage return inside the text fail, although nameKey
    // lets a typed carriage return through.
    QVERIFY(KeyFilters::nameText(QStringLiteral("C:\\My Backups\\")));
    QVERIFY(!KeyFilters::nameText(QStringLiteral("C:/x")));
    QVERIFY(!KeyFilters::nameText(QStringLiteral("a?b")));
    QVERIFY(!KeyFilters::nameText(QStringLiteral("caf\u00e9")));
    QVERIFY(!KeyFilters::nameText(QStringLiteral("a\rb")));
}

// AppendSlash ends a path with exactly one separator of the path's own kind, collapsing doubled
// ones and leaving empty text empty. RemoveSlash drops one trailing backslash, even from a drive
// root, so "C:\\" gives "C:".
void TestPackageRoutines::pathRoutines_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("append") << "AppendSlash"
                            << "C:\\Data"
                            << "C:\\Data\\";
    QTest::newRow("append, already") << "AppendSlash"
                                     << "C:\\Data\\"
                                     << "C:\\Data\\";
    QTest::newRow("append, doubled") << "AppendSlash"
                                     << "C:\\Data\\\\"
                                     << "C:\\Data\\";
    QTest::newRow("append, empty") << "AppendSlash"
                                   << ""
                                   << "";
    QTest::newRow("append, native") << "AppendSlash"
                                    << "/home/u"
                                    << "/home/u/";
    QTest::newRow("remove") << "RemoveSlash"
                            << "C:\\Data\\"
                            << "C:\\Data";
    QTest::newRow("remove, root") << "RemoveSlash"
                                  << "C:\\"
                                  << "C:";
    QTest::newRow("remove, none") << "RemoveSlash"
                                  << "C:\\Data"
                                  << "C:\\Data";
    // FileNameAlone strips the folder or drive prefix and only the last extension: "b.tar.gz"
    // gives "b.tar", and the dot in the folder "v1.2" is not taken as an extension.
    QTest::newRow("name alone") << "FileNameAlone"
                                << "C:\\Jobs\\daily.ksv"
                                << "daily";
    QTest::newRow("name alone, two dots") << "FileNameAlone"
                                          << "C:\\a\\b.tar.gz"
                                          << "b.tar";
    QTest::newRow("name alone, no ext") << "FileNameAlone"
                                        << "C:\\Jobs\\daily"
                                        << "daily";
    QTest::newRow("name alone, drive") << "FileNameAlone"
                                       << "A:x.zip"
                                       << "x";
    QTest::newRow("name alone, dot folder") << "FileNameAlone"
                                            << "C:\\v1.2\\readme"
                                            << "readme";
    // The routine name encodes MakeArchName's two flags: "zip" is (false, true), "exe" is (true,
    // true) and "bare" is (true, false). The third argument decides whether any extension is
    // added, and the folder part is always dropped.
    QTest::newRow("arch zip") << "MakeArchName zip"
                              << "\\Daily"
                              << "Daily.zip";
    QTest::newRow("arch exe") << "MakeArchName exe"
                              << "C:\\x\\Daily"
                              << "Daily.exe";
    QTest::newRow("arch no ext") << "MakeArchName bare"
                                 << "C:\\x\\Daily"
                                 << "Daily";
    QTest::newRow("arch no folder") << "MakeArchName zip"
                                    << "Daily"
                                    << "Daily.zip";
    // WorkOnDirString drops a "key=" prefix when present and joins the rest to the folder with a
    // single backslash.
    QTest::newRow("work on dir") << "WorkOnDirString"
                                 << "3=Data\\*.*"
                                 << "D:\\Apps\\Tool\\Data\\*.*";
    QTest::newRow("work on dir, no key") << "WorkOnDirString"
                                         << "Data\\x.txt"
                                         << "D:\\Apps\\Tool\\Data\\x.txt";
}

void TestPackageRoutines::pathRoutines()
{
    QFETCH(QString, routine);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString got;
    if (routine == QLatin1String("AppendSlash"))
        got = AppendSlash(input);
    else if (routine == QLatin1String("RemoveSlash"))
        got = RemoveSlash(input);
    else if (routine == QLatin1String("FileNameAlone"))
        got = FileNameAlone(input);
    else if (routine == QLatin1String("MakeArchName zip"))
        got = MakeArchName(input, false, true);
    else if (routine == QLatin1String("MakeArchName exe"))
        got = MakeArchName(input, true, true);
    else if (routine == QLatin1String("MakeArchName bare"))
        got = MakeArchName(input, true, false);
    else if (routine == QLatin1String("WorkOnDirString"))
        got = WorkOnDirString(QStringLiteral("D:\\Apps\\Tool"), input);
    QCOMPARE(got, expected);
}

// GetShellPathName restores the real case of each existing component and accepts either a DOS path
// or a native path into the tree, always answering in DOS form; "c:\\backup\\daily.ksv" becomes
// "C:\\Backup\\Daily.KSV".
void TestPackageRoutines::longPathName()
{
    QVERIFY(makeFile(c(QStringLiteral("Backup/Daily.KSV")), 3));
    QCOMPARE(GetShellPathName(QStringLiteral("c:\\backup\\daily.ksv")),
             QStringLiteral("C:\\Backup\\Daily.KSV"));
    // A trailing backslash survives the case correction.
    QCOMPARE(GetShellPathName(QStringLiteral("C:\\BACKUP\\")), QStringLiteral("C:\\Backup\\"));
    QCOMPARE(GetShellPathName(c(QStringLiteral("Backup/Daily.KSV"))),
             QStringLiteral("C:\\Backup\\Daily.KSV"));
    // A name that does not exist keeps the case given.
    QCOMPARE(GetShellPathName(QStringLiteral("C:\\backup\\New.ksv")), QStringLiteral("C:\\Backup\\New.ksv"));
    // Q: is not in the drive table, so the path comes back unchanged.
    QCOMPARE(GetShellPathName(QStringLiteral("Q:\\x")), QStringLiteral("Q:\\x"));
    // The folder comes from KESTRAVE_HOME set in initTestCase and is returned in DOS form with a
    // trailing backslash.
    QCOMPARE(CheminProg(), QStringLiteral("C:\\Kestrave\\"));
}

void TestPackageRoutines::fileSizes()
{
    // Top level: a.doc 1000, B.DOC 2000, c.txt 300 and noext 5 bytes; d.doc, 7000 bytes, sits one
    // folder down.
    QVERIFY(makeFile(c(QStringLiteral("Sizes/a.doc")), 1000));
    QVERIFY(makeFile(c(QStringLiteral("Sizes/B.DOC")), 2000));
    QVERIFY(makeFile(c(QStringLiteral("Sizes/c.txt")), 300));
    QVERIFY(makeFile(c(QStringLiteral("Sizes/noext")), 5));
    QVERIFY(makeFile(c(QStringLiteral("Sizes/sub/d.doc")), 7000));
    QCOMPARE(TailleFichier(QStringLiteral("C:\\Sizes\\a.doc")), qint64(1000));
    // TailleFichier gives -1 for a missing file, for a folder and for empty text.
    QCOMPARE(TailleFichier(QStringLiteral("C:\\Sizes\\missing.doc")), qint64(-1));
    QCOMPARE(TailleFichier(QStringLiteral("C:\\Sizes")), qint64(-1));
    QCOMPARE(TailleFichier(QString()), qint64(-1));
    // 2000 bytes is about 1.95 KB, shown as "2.0 KB"; a missing file reads as "0 bytes", the same
    // text sizeText gives for -1.
    QCOMPARE(sTailleFichier(QStringLiteral("C:\\Sizes\\B.DOC")), QStringLiteral("2.0 KB"));
    QCOMPARE(sTailleFichier(QStringLiteral("C:\\Sizes\\missing")), QStringLiteral("0 bytes"));
    // Only the top folder is summed, and masks match without case: "*.doc" takes a.doc and B.DOC,
    // 1000 + 2000 = 3000, skipping sub/d.doc. "*.*" also matches the name with no dot, 1000 + 2000
    // + 300 + 5 = 3305. A trailing backslash makes no difference, and a missing folder sums to 0.
    QCOMPARE(TailleRepertoire(QStringLiteral("C:\\Sizes"), QStringLiteral("*.doc")), qint64(3000));
    QCOMPARE(TailleRepertoire(QStringLiteral("C:\\Sizes\\"), QStringLiteral("*.*")), qint64(3305));
    QCOMPARE(TailleRepertoire(QStringLiteral("C:\\Nothing"), QStringLiteral("*.*")), qint64(0));
}

// sizeText shows plain bytes below 1024 and one decimal in KB, MB or GB from 1024 up; getkb shows
// whole kilobytes, rounded up, with thousands separators.
void TestPackageRoutines::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("kb");
    QTest::newRow("zero") << qint64(0) << "0 bytes"
                          << "0 KB";
    QTest::newRow("one byte") << qint64(1) << "1 bytes"
                              << "1 KB";
    QTest::newRow("1023") << qint64(1023) << "1023 bytes"
                          << "1 KB";
    QTest::newRow("1024") << qint64(1024) << "1.0 KB"
                          << "1 KB";
    // 1025 bytes is 1.0009 KB: sizeText shows "1.0 KB", while getkb rounds up to 2.
    QTest::newRow("1025") << qint64(1025) << "1.0 KB"
                          << "2 KB";
    // 1457664 / 1024 = 1423.5, which getkb rounds up to "1,424 KB"; 1457664 / 1048576 is about
    // 1.39, shown as "1.4 MB".
    QTest::newRow("floppy") << qint64(1457664) << "1.4 MB"
                            << "1,424 KB";
    // 5368709120 is exactly 5 × 1024³, giving 5242880 KB and "5.0 GB".
    QTest::newRow("big") << qint64(5368709120) << "5.0 GB"
                         << "5,242,880 KB";
    // A negative size reads as zero in both texts.
    QTest::newRow("negative") << qint64(-1) << "0 bytes"
                              << "0 KB";
}

void TestPackageRoutines::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, size);
    QFETCH(QString, kb);
    QCOMPARE(sizeText(bytes), size);
    QCOMPARE(getkb(bytes), kb);
}

// DelAllFile deletes matching files in the given folder only and matches without case. "ZipTmp*.*"
// removes ZipTmp1.tmp and also ziptmp2, which has no dot; it keeps keep.zip and leaves
// sub/ZipTmp3.
void TestPackageRoutines::deleteAndCopy()
{
    QVERIFY(makeFile(c(QStringLiteral("Sas_Zip/ZipTmp1.tmp")), 1));
    QVERIFY(makeFile(c(QStringLiteral("Sas_Zip/ziptmp2")), 1));
    QVERIFY(makeFile(c(QStringLiteral("Sas_Zip/keep.zip")), 1));
    QVERIFY(makeFile(c(QStringLiteral("Sas_Zip/sub/ZipTmp3")), 1));
    QVERIFY(DelAllFile(QStringLiteral("C:\\Sas_Zip\\"), QStringLiteral("ZipTmp*.*")).isOk());
    QCOMPARE(QDir(c(QStringLiteral("Sas_Zip"))).entryList(QDir::Files), list({"keep.zip"}));
    QVERIFY(QFile::exists(c(QStringLiteral("Sas_Zip/sub/ZipTmp3"))));
    // A folder that does not exist makes the returned Status a failure.
    QVERIFY(!DelAllFile(QStringLiteral("C:\\NoSuchFolder"), QStringLiteral("*.*")).isOk());

    // A file that cannot be deleted (its folder is read-only) makes the routine fail.
    QVERIFY(makeFile(c(QStringLiteral("Locked/x.tmp")), 1));
    // Without write permission on the folder, x.tmp cannot be removed. Permissions are restored
    // before any assertion, so a failing QVERIFY, which leaves the slot at once, cannot strand a
    // folder that QTemporaryDir is unable to clean up.
    QFile::setPermissions(c(QStringLiteral("Locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(c(QStringLiteral("Locked"))).isWritable(); // true when running as root
    const Status locked = DelAllFile(QStringLiteral("C:\\Locked"), QStringLiteral("*.*"));
    QFile::setPermissions(c(QStringLiteral("Locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!writable) {
        QVERIFY(!locked.isOk());
        // The failure message names the file that could not be deleted.
        QVERIFY(locked.message().contains(QLatin1String("x.tmp")));
    }

    QVERIFY(makeFile(c(QStringLiteral("Src/arch.zip")), 4096));
    // The copy onto removable drive A: keeps the full 4096 bytes.
    QVERIFY(CopyFiles32(QStringLiteral("C:\\Src\\arch.zip"), QStringLiteral("A:\\arch.zip")).isOk());
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("a/arch.zip"))).size(), qint64(4096));
    // Replaces an existing copy.
    QVERIFY(makeFile(c(QStringLiteral("Src/arch.zip")), 10));
    QVERIFY(CopyFiles32(QStringLiteral("C:\\Src\\arch.zip"), QStringLiteral("A:\\arch.zip")).isOk());
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("a/arch.zip"))).size(), qint64(10));
    // Copying fails for a missing source, onto the read-only drive E:, where no file is left, and
    // into a target folder that does not exist.
    QVERIFY(!CopyFiles32(QStringLiteral("C:\\Src\\missing.zip"), QStringLiteral("A:\\x.zip")).isOk());
    QVERIFY(!CopyFiles32(QStringLiteral("C:\\Src\\arch.zip"), QStringLiteral("E:\\arch.zip")).isOk());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("e/arch.zip"))));
    QVERIFY(
        !CopyFiles32(QStringLiteral("C:\\Src\\arch.zip"), QStringLiteral("A:\\no\\such\\dir\\x.zip")).isOk());
    // Nothing but the copy is left on the target.
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("a"))).entryList(QDir::Files | QDir::Hidden),
             list({"arch.zip"}));
}

// ShowLTime formats the span from t0 to t1 in milliseconds; a zero or negative span shows "0.0 s".
void TestPackageRoutines::timeRoutines_data()
{
    QTest::addColumn<qint64>("t0");
    QTest::addColumn<qint64>("t1");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(1000) << qint64(1000) << "0.0 s";
    QTest::newRow("backwards") << qint64(5000) << qint64(1000) << "0.0 s";
    // Under a minute it shows seconds with one decimal: 350 ms is "0.3 s", not rounded up, and
    // 12600 − 100 = 12500 ms is "12.5 s".
    QTest::newRow("sub-second") << qint64(0) << qint64(350) << "0.3 s";
    QTest::newRow("seconds") << qint64(100) << qint64(12600) << "12.5 s";
    // From a minute up it uses whole units with two-digit padding: 125000 ms is 2 min 5 s, and
    // 3723000 ms is 1 h 2 min 3 s.
    QTest::newRow("minutes") << qint64(0) << qint64(125000) << "2 min 05 s";
    QTest::newRow("hours") << qint64(0) << qint64(3723000) << "1 h 02 min 03 s";
}

void TestPackageRoutines::timeRoutines()
{
    QFETCH(qint64, t0);
    QFETCH(qint64, t1);
    QFETCH(QString, expected);
    QCOMPARE(ShowLTime(t0, t1), expected);
}

void TestPackageRoutines::dayPrefixUsesClock()
{
    // Jour reads the clock fixed by KESTRAVE_NOW: the first flag puts the day before the month
    // ("0703") or after it ("0307"), and a false second flag gives an empty string.
    QCOMPARE(Jour(true, true), QStringLiteral("0703"));
    QCOMPARE(Jour(false, true), QStringLiteral("0307"));
    QCOMPARE(Jour(true, false), QString());
    QCOMPARE(ajoutheur(23, 59), QStringLiteral("23:59"));
    QCOMPARE(ajoutheur(0, 0), QStringLiteral("00:00"));
    // Each part is held to two digits: -1 becomes "00" and 100 becomes "99".
    QCOMPARE(ajoutheur(-1, 100), QStringLiteral("00:99"));
}

// CheckForDisk accepts a letter alone, with a colon or with a root backslash, in either case. It
// gives 3 for a present writable medium, 1 for a write-protected one, and 0 for no medium, an
// unknown drive or empty text.
void TestPackageRoutines::drivesAndVolumes()
{
    QCOMPARE(CheckForDisk(QStringLiteral("A")), 3);
    QCOMPARE(CheckForDisk(QStringLiteral("a:")), 3);
    QCOMPARE(CheckForDisk(QStringLiteral("B:\\")), 0); // no medium
    QCOMPARE(CheckForDisk(QStringLiteral("E")), 1);    // write-protected medium
    QCOMPARE(CheckForDisk(QStringLiteral("Q")), 0);    // unknown drive
    QCOMPARE(CheckForDisk(QString()), 0);
    // GetVolInfo returns the label from the drive table, or an empty string when the drive has no
    // medium or is unknown.
    QCOMPARE(GetVolInfo(QStringLiteral("A:\\")), QStringLiteral("KSV-3-2"));
    QCOMPARE(GetVolInfo(QStringLiteral("B:\\")), QString());
    QCOMPARE(GetVolInfo(QStringLiteral("Q:\\")), QString());
}

void TestPackageRoutines::systemLines()
{
    // Only the shape of these lines is checked, because their figures depend on the machine: each
    // has a fixed prefix, memory may end in "unknown." when it cannot be read, and neither may
    // hold a line break.
    const QString memory = GetMemoryDetails();
    QVERIFY2(memory.startsWith(QLatin1String("Memory : ")), qPrintable(memory));
    QVERIFY2(memory.contains(QLatin1String("available of")) || memory.endsWith(QLatin1String("unknown.")),
             qPrintable(memory));
    const QString system = GetSysPhysDetails();
    QVERIFY2(system.startsWith(QLatin1String("System : ")) && system.contains(QLatin1String("processor")),
             qPrintable(system));
    QVERIFY(!memory.contains(QLatin1Char('\n')) && !system.contains(QLatin1Char('\n')));
}

void TestPackageRoutines::comboHistories()
{
    // The history is reached through the DOS path of the program folder's ini, while the titles
    // load below uses the native path, so both forms are accepted.
    const QString ini = QStringLiteral("C:\\Kestrave\\kestrave.ini");
    const QString nativeIni = c(QStringLiteral("Kestrave/kestrave.ini"));
    QFile f(nativeIni);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Keys n0, n1 and n3 with n2 missing show that loading stops at the first gap; [titres] has an
    // empty last, so the default given on load applies.
    f.write("[HistoryNOParmDir]\r\nn0=A:\\\r\nn1=C:\\Backup\\\r\nn3=C:\\gap\\\r\nlast=C:\\Backup\\\r\n"
            "[titres]\r\nlast=\r\n");
    f.close();

    ComboModel combo;
    // The section name is given in lower case but still matches [HistoryNOParmDir].
    LoadCombo(combo, ini, QStringLiteral("historynoparmdir"));
    QCOMPARE(combo.items, list({"A:\\", "C:\\Backup\\"})); // stops at the first gap
    QCOMPARE(combo.text, QStringLiteral("C:\\Backup\\"));

    ComboModel titles;
    // With no items and an empty last, the default becomes both the single item and the text.
    LoadCombo(titles, nativeIni, QStringLiteral("titres"), QStringLiteral("My programm setup"));
    QCOMPARE(titles.items, list({"My programm setup"}));
    QCOMPARE(titles.text, QStringLiteral("My programm setup"));
    ComboModel none;
    LoadCombo(none, ini, QStringLiteral("cutdir"));
    QVERIFY(none.items.isEmpty() && none.text.isEmpty());

    // AddNewComboItem matches existing items without case, so the new spelling replaces
    // "C:\\Backup\\" at the front rather than being added twice; blank text is ignored.
    combo.text = QStringLiteral("c:\\backup\\");
    AddNewComboItem(combo); // moves the existing entry up, once
    QCOMPARE(combo.items, list({"c:\\backup\\", "A:\\"}));
    combo.text = QStringLiteral("D:\\New\\");
    AddNewComboItem(combo);
    combo.text = QStringLiteral("  ");
    AddNewComboItem(combo);
    QCOMPARE(combo.items, list({"D:\\New\\", "c:\\backup\\", "A:\\"}));
    combo.text = QStringLiteral("D:\\New\\");
    // SaveCombo rewrites the section as n0..n2 in list order plus last from the text, leaves
    // [titres] untouched, and loading it back gives the same items and text.
    QVERIFY(SaveCombo(combo, ini, QStringLiteral("HistoryNOParmDir")));
    const IniFile file(nativeIni);
    QCOMPARE(file.keys(QStringLiteral("HistoryNOParmDir")), list({"n0", "n1", "n2", "last"}));
    QCOMPARE(file.readString(QStringLiteral("titres"), QStringLiteral("last"), QStringLiteral("?")),
             QString());
    ComboModel back;
    LoadCombo(back, ini, QStringLiteral("HistoryNOParmDir"));
    QCOMPARE(back.items, combo.items);
    QCOMPARE(back.text, combo.text);

    // Past the limit the oldest entries drop: after ComboHistoryMaxItems + 5 additions the list
    // holds ComboHistoryMaxItems items, newest first.
    for (int i = 0; i < ComboHistoryMaxItems + 5; ++i) {
        combo.text = QStringLiteral("C:\\f%1\\").arg(i);
        AddNewComboItem(combo);
    }
    QCOMPARE(combo.items.size(), ComboHistoryMaxItems);
    QCOMPARE(combo.items.first(), QStringLiteral("C:\\f%1\\").arg(ComboHistoryMaxItems + 4));

    // FileComboWithDrives replaces the items with every drive root in the table in letter order,
    // including B:, which has no medium, and keeps the current text.
    FileComboWithDrives(combo);
    QCOMPARE(combo.items, list({"A:\\", "B:\\", "C:\\", "E:\\"}));
    QCOMPARE(combo.text, QStringLiteral("C:\\f%1\\").arg(ComboHistoryMaxItems + 4));
}

void TestPackageRoutines::launchersForQueries()
{
    // The ini has numbered queries 1, 2 (data and filter empty) and 150, plus a KsvFile history
    // whose n1 holds a percent sign; a foreign .desktop file is placed in the target folder first.
    const QString ini = c(QStringLiteral("Kestrave/launchers.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "[1]\r\ndata=C:\\Work\r\nfilter=*.doc\r\narch=Work\r\n"
        "[2]\r\ndata=\r\nfilter=\r\narch=Empty\r\n"
        "[150]\r\ndata=C:\\Last\r\narch=Last\r\n"
        "[KsvFile]\r\nn0=C:\\Ksv\\Daily job.ksv\r\nn1=C:\\Ksv\\50%.ksv\r\nlast=C:\\Ksv\\Daily job.ksv\r\n");
    f.close();
    const QString folder = m_dir.filePath(QStringLiteral("launchers"));
    QVERIFY(makeFile(folder + QStringLiteral("/someone-else.desktop"), 3));

    // The returned value matches the number of launcher files found with the query prefix.
    const Result<int> made = CreerIconesDemarrer2(ini, folder);
    QVERIFY(made.isOk());
    QCOMPARE(made.value(), 4);
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("kestrave-query-*.desktop")}, QDir::Files);
    QCOMPARE(files.size(), 4);
    QVERIFY(files.contains(QStringLiteral("kestrave-query-1.desktop")));
    QVERIFY(files.contains(QStringLiteral("kestrave-query-150.desktop")));

    QFile one(folder + QStringLiteral("/kestrave-query-1.desktop"));
    QVERIFY(one.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(one.readAll());
    // A query launcher is an executable desktop entry of type Application whose Name joins the
    // query number and its arch, and whose Exec line ends by passing the quoted query number.
    QVERIFY2(text.startsWith(QLatin1String("[Desktop Entry]\n")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Type=Application\n")));
    QVERIFY(text.contains(QLatin1String("Name=Kestrave 1 - Work\n")));
    QVERIFY(text.contains(QLatin1String("/kestrave\" \"1\"\n")));
    QVERIFY(QFileInfo(one).isExecutable());

    // Paths are quoted and escaped for the Exec key: "\" doubled twice, "%" doubled.
    bool sawFile = false;
    for (const QString& name : files) {
        QFile l(folder + QLatin1Char('/') + name);
        QVERIFY(l.open(QIODevice::ReadOnly));
        const QString t = QString::fromUtf8(l.readAll());
        // The launcher for a history file is found by its Name line, which uses the file name
        // without folder or extension and leaves the percent sign unescaped.
        if (t.contains(QLatin1String("Name=Kestrave - 50%\n"))) {
            sawFile = true;
            QVERIFY2(t.contains(QLatin1String("\"C:\\\\\\\\Ksv\\\\\\\\50%%.ksv\"")), qPrintable(t));
        }
    }
    QVERIFY(sawFile);

    // A refresh after query 150 was removed drops its launcher and leaves other files alone.
    IniFile(ini).eraseSection(QStringLiteral("150"));
    QCOMPARE(CreerIconesDemarrer2(ini, folder).value(), 3);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/kestrave-query-150.desktop")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/someone-else.desktop")));
}

void TestPackageRoutines::programStarting()
{
    // A real program run and waited for gives its exit code.
    const QString script = c(QStringLiteral("Tools/prepare.sh"));
    // The file is created first; its content is then written separately because it must be exact
    // script text, not the 'x' filler.
    QVERIFY(makeFile(script, 0));
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // The script writes ran.txt beside itself, so the test can confirm the program really ran and
    // not only that an exit code came back.
    s.write("#!/bin/sh\necho done > \"$(dirname \"$0\")/ran.txt\"\nexit 3\n");
    s.close();
    // Owner execute permission lets the script run directly through its #! line.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(WinExecAndWait32(QStringLiteral("C:\\Tools\\prepare.sh"), 1, true), 3);
    QVERIFY(QFile::exists(c(QStringLiteral("Tools/ran.txt"))));
    QCOMPARE(WinExecAndWait32(QStringLiteral("C:\\Tools\\missing.sh"), 1, true), -1);
    QCOMPARE(WinExecAndWait32(QString(), 1, false), -1);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so no display is needed; the moc
// include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPackageRoutines)
#include "test_package_routines.moc"
