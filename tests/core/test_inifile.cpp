/*
 * Tests for IniFile, which reads the named file afresh on every call and writes each change
 * through a temporary file with a ".lock" file beside it, and for IniDocument, which edits the
 * same format in memory. The cases cover the reading rules (names compared without case, trimmed
 * blanks, first duplicate wins), number and boolean parsing, writes that keep the line ends,
 * byte-order mark, per-line encoding and untouched bytes of the file, refused names, full-disk
 * failures reported through WriteFailures, and two processes writing one file. main also serves as
 * the child writer when the binary is started with kChildFlag.
 */
#include "AtomicFile.h"
#include "IniDocument.h"
#include "IniFile.h"
#include "TextEncoding.h"
#include "WriteFailures.h"
#include "support/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using ksv::IniFile;

namespace {

// Returns an empty path when the bytes could not be written, and the given path when they could.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes,
                  const QString& name = QStringLiteral("t.ini"))
{
    const QString path = dir.filePath(name);
    return ksv::test::writeFile(path, bytes) ? path : QString();
}

// Builds a QStringList from C strings to keep the expected lists short.
QStringList latin1List(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QLatin1String(item));
    return out;
}

using ksv::test::readFile;

// main compares argv[1] with this text to run the child writer instead of the tests.
const char* const kChildFlag = "--child-writer";

// Child mode: writes keys child0..childN-1 into [shared] of the given file.
int runChildWriter(const QString& path, int count)
{
    // Each writeInteger below goes through the file on its own, so the parent and the child
    // compete for the file once per key.
    IniFile ini(path);
    for (int i = 0; i < count; ++i) {
        // Stops at the first failed write with exit code 1, which the parent checks.
        if (!ini.writeInteger(QStringLiteral("shared"), QStringLiteral("child%1").arg(i), i))
            return 1;
    }
    return 0;
}

} // namespace

// The test functions are declared here and defined below; QTest runs the private slots in the
// order they are declared.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void readNumbers_data();
    void readNumbers();
    void sectionLinesKeepFileOrderAndDuplicates();
    void missingFileGivesDefaults();
    void writeCreatesFileAndSectionWithCrLf();
    void writeKeepsLineEndStyle_data();
    void writeKeepsLineEndStyle();
    void writeReplacesAndInserts();
    void writeRefusesBadNamesAndFlattensLineBreaks();
    void deleteKeyAndEraseSection();
    void renameSectionKeepsItsLinesAndPlace();
    void replaceSection_data();
    void replaceSection();
    void deleteOnMissingFileCreatesNothing();
    void unreadableFileIsNeverReplaced();
    void encodings_data();
    void encodings();
    void mixedEncodingsReadPerLineAndKeepUnchangedBytes_data();
    void mixedEncodingsReadPerLineAndKeepUnchangedBytes();
    void fullDiskKeepsTheOldFileAndReports_data();
    void fullDiskKeepsTheOldFileAndReports();
    void anotherObjectSeesWriteAtOnce();
    void noTemporaryFilesLeft();
    void twoProcessesWritingDifferentKeysLoseNothing();
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The base file holds a comment line, a value containing "=", a quoted value, and a header
    // with blanks both outside and inside its brackets.
    const QByteArray base = "[General]\r\nWav = 1 \r\nName=  two words  \r\nEmpty=\r\n"
                            "path=C:\\Data\\a=b.txt\r\nquoted=\"x\"\r\n;comment=no\r\n"
                            "  [ Spaced ]  \r\n  k  =  v  \r\n[other]\r\nwav=9\r\n";
    QTest::newRow("exact") << base << "General"
                           << "Wav"
                           << "1";
    QTest::newRow("section case") << base << "GENERAL"
                                  << "wav"
                                  << "1";
    QTest::newRow("key case") << base << "general"
                              << "WAV"
                              << "1";
    QTest::newRow("blanks dropped") << base << "general"
                                    << "name"
                                    << "two words";
    QTest::newRow("empty value is not missing") << base << "general"
                                                << "empty"
                                                << "";
    // The line is split at its first "=" only, so later "=" characters belong to the value.
    QTest::newRow("first = splits key") << base << "general"
                                        << "path"
                                        << "C:\\Data\\a=b.txt";
    QTest::newRow("no unquoting") << base << "general"
                                  << "quoted"
                                  << "\"x\"";
    // A line that starts with ";" is a comment, so there is no key named ";comment" even though
    // the line contains "=".
    QTest::newRow("comment is no key") << base << "general"
                                       << ";comment"
                                       << "<def>";
    // "  [ Spaced ]  " answers for "spaced", and "  k  " answers for "K".
    QTest::newRow("blanks around names") << base << "spaced"
                                         << "K"
                                         << "v";
    QTest::newRow("other section") << base << "OTHER"
                                   << "wav"
                                   << "9";
    QTest::newRow("missing key") << base << "general"
                                 << "nothere"
                                 << "<def>";
    QTest::newRow("missing section") << base << "nothere"
                                     << "wav"
                                     << "<def>";
    // A key line before any header belongs to no section.
    QTest::newRow("key before any section") << QByteArray("wav=1\r\n[s]\r\n") << "s"
                                            << "wav"
                                            << "<def>";
    QTest::newRow("duplicate key: first wins") << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                               << "k"
                                               << "1";
    // Section names are compared without case, so [S] is a second [s], and lookups stop at the
    // first one.
    QTest::newRow("duplicate section: first wins") << QByteArray("[s]\nk=1\n[S]\nk=2\n") << "s"
                                                   << "k"
                                                   << "1";
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, content));
    QCOMPARE(ini.readString(section, key, QStringLiteral("<def>")), expected);
    // keyExists is true exactly when the key is found, including a key whose value is empty.
    QCOMPARE(ini.keyExists(section, key), expected != QLatin1String("<def>"));
}

void TestIniFile::readNumbers_data()
{
    QTest::addColumn<QString>("value");
    // The default 77 is not a value in any row, so 77 in this column means the text was refused.
    QTest::addColumn<int>("integer"); // with default 77
    QTest::addColumn<int>("boolean"); // with default true: 0/1

    QTest::newRow("zero") << "0" << 0 << 0;
    QTest::newRow("one") << "1" << 1 << 1;
    QTest::newRow("non-zero is true") << "5" << 5 << 1;
    // Any value other than zero reads as true, negative ones included.
    QTest::newRow("negative") << "-3" << -3 << 1;
    QTest::newRow("plus sign") << "+12" << 12 << 1;
    QTest::newRow("blanks") << "  20  " << 20 << 1;
    QTest::newRow("word") << "yes" << 77 << 1;
    QTest::newRow("word false") << "false" << 77 << 1;
    // The whole trimmed value must be a decimal integer; trailing text, hex, a decimal point, a
    // bare sign or an int overflow all fall back to the default.
    QTest::newRow("trailing text") << "12abc" << 77 << 1;
    QTest::newRow("hex") << "0x10" << 77 << 1;
    QTest::newRow("decimal point") << "1.5" << 77 << 1;
    QTest::newRow("empty") << "" << 77 << 1;
    QTest::newRow("only sign") << "-" << 77 << 1;
    QTest::newRow("overflow") << "99999999999" << 77 << 1;
    // Leading zeros are accepted here, so "007" gives 7.
    QTest::newRow("leading zeros") << "007" << 7 << 1;
}

void TestIniFile::readNumbers()
{
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(int, boolean);
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, "[s]\r\nk=" + value.toUtf8() + "\r\nz=0\r\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), 77), integer);
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), true), boolean != 0);
    // With default false a word must stay false, a number decides by itself.
    const bool withFalseDefault = ini.readBool(QStringLiteral("s"), QStringLiteral("k"), false);
    // For example "yes" is refused as an integer (77), so it reads false, while "5" reads true and
    // "0" reads false.
    QCOMPARE(withFalseDefault, integer != 77 && integer != 0);
}

void TestIniFile::sectionLinesKeepFileOrderAndDuplicates()
{
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, "[add]\r\n3=C:\\c\r\n1=C:\\a\r\n1=C:\\dup\r\n"
                                     "no equals line\r\n; note=x\r\n  2 = Data\\*.*  \r\n[exc]\r\n1=x\r\n"));
    // sectionLines gives key and value pairs in file order, keeps duplicate keys, trims blanks,
    // and skips comments and lines without "="; the name "ADD" still finds [add].
    const auto lines = ini.sectionLines(QStringLiteral("ADD"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], qMakePair(QStringLiteral("3"), QStringLiteral("C:\\c")));
    QCOMPARE(lines[1], qMakePair(QStringLiteral("1"), QStringLiteral("C:\\a")));
    QCOMPARE(lines[2], qMakePair(QStringLiteral("1"), QStringLiteral("C:\\dup")));
    QCOMPARE(lines[3], qMakePair(QStringLiteral("2"), QStringLiteral("Data\\*.*")));
    QCOMPARE(ini.keys(QStringLiteral("add")), latin1List({"3", "1", "1", "2"}));
    // rawSectionLines gives the trimmed text of each line, without splitting it at "=".
    QCOMPARE(ini.rawSectionLines(QStringLiteral("add")).last(), QStringLiteral("2 = Data\\*.*"));
    // sections() lists the headers in file order with their case as written.
    QCOMPARE(ini.sections(), latin1List({"add", "exc"}));
    QVERIFY(ini.sectionLines(QStringLiteral("none")).isEmpty());
}

void TestIniFile::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    // A file that does not exist is no error: every read gives its default and no section exists.
    const IniFile ini(dir.filePath(QStringLiteral("absent.ini")));
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), 20), 20);
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), true), true);
    QVERIFY(ini.sections().isEmpty());
    QVERIFY(!ini.sectionExists(QStringLiteral("s")));
}

void TestIniFile::writeCreatesFileAndSectionWithCrLf()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("new.ini")));
    QVERIFY(ini.writeString(QStringLiteral("general"), QStringLiteral("wav"), QStringLiteral("0")));
    // "General" finds the [general] just created, so the key joins it instead of starting a new
    // section.
    QVERIFY(ini.writeInteger(QStringLiteral("General"), QStringLiteral("split"), 197));
    // A boolean is written as "1".
    QVERIFY(ini.writeBool(QStringLiteral("div"), QStringLiteral("x"), true));
    // A new file is written with CRLF line ends.
    QCOMPARE(readFile(ini.path()), QByteArray("[general]\r\nwav=0\r\nsplit=197\r\n[div]\r\nx=1\r\n"));
}

void TestIniFile::writeKeepsLineEndStyle_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("LF stays LF") << QByteArray("[s]\na=1\n") << QByteArray("[s]\na=1\nb=2\n");
    QTest::newRow("CRLF stays CRLF") << QByteArray("[s]\r\na=1\r\n") << QByteArray("[s]\r\na=1\r\nb=2\r\n");
    // A last line without a line end gets one before the new key, using the style of the other
    // lines.
    QTest::newRow("no final line end") << QByteArray("[s]\na=1") << QByteArray("[s]\na=1\nb=2\n");
    // With no line in the file to copy a style from, CRLF is used.
    QTest::newRow("empty file gets CRLF") << QByteArray() << QByteArray("[s]\r\nb=2\r\n");
    // The byte-order mark stays at the front of the file.
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF[s]\na=1\n")
                              << QByteArray("\xEF\xBB\xBF[s]\na=1\nb=2\n");
}

void TestIniFile::writeKeepsLineEndStyle()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    IniFile ini(writeFile(dir, content));
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("2")));
    QCOMPARE(readFile(ini.path()), expected);
}

void TestIniFile::writeReplacesAndInserts()
{
    QTemporaryDir dir;
    // The file has a comment, a key with blanks and different case, and a blank line that ends
    // [A].
    IniFile ini(writeFile(dir, "; head\r\n[A]\r\nKey = old \r\nz=1\r\n\r\n[b]\r\nq=1\r\n"));
    QVERIFY(ini.writeString(QStringLiteral("a"), QStringLiteral("KEY"), QStringLiteral("new value")));
    QVERIFY(ini.writeString(QStringLiteral("a"), QStringLiteral("added"), QStringLiteral(" padded ")));
    // The replaced line keeps the key's case as written in the file and loses its blanks; the new
    // key goes after the last key line of [A], before the blank line, and its value is trimmed.
    QCOMPARE(readFile(ini.path()),
             QByteArray("; head\r\n[A]\r\nKey=new value\r\nz=1\r\nadded=padded\r\n\r\n[b]\r\nq=1\r\n"));
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("added")), QStringLiteral("padded"));
}

void TestIniFile::writeRefusesBadNamesAndFlattensLineBreaks()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("x.ini")));
    // Names that could not be read back as written are refused: "=" or a line break in a key, "]"
    // in a section name, or an empty section name.
    QVERIFY(!ini.writeString(QStringLiteral("s"), QStringLiteral("a=b"), QStringLiteral("1")));
    QVERIFY(!ini.writeString(QStringLiteral("s"), QStringLiteral("a\nb"), QStringLiteral("1")));
    QVERIFY(!ini.writeString(QStringLiteral("s]x"), QStringLiteral("k"), QStringLiteral("1")));
    QVERIFY(!ini.writeString(QStringLiteral(""), QStringLiteral("k"), QStringLiteral("1")));
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("k"),
                            QStringLiteral("one\r\n[admini]\r\npassw=")));
    // Each CRLF in the value becomes one space, so the value stays on one line and cannot start a
    // section of its own.
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("one [admini] passw="));
    QVERIFY(!ini.sectionExists(QStringLiteral("admini")));
}

void TestIniFile::deleteKeyAndEraseSection()
{
    QTemporaryDir dir;
    IniFile ini(writeFile(dir, "[s]\r\nk=1\r\nK=2\r\nm=3\r\n[t]\r\nk=4\r\n[S]\r\nk=5\r\n"));
    // All keys matching "k" without case are removed from [s], and the same-named key in [t]
    // stays.
    QVERIFY(ini.deleteKey(QStringLiteral("S"), QStringLiteral("k")));
    QCOMPARE(ini.keys(QStringLiteral("s")), latin1List({"m"}));
    QCOMPARE(ini.readString(QStringLiteral("t"), QStringLiteral("k")), QStringLiteral("4"));
    QVERIFY(ini.eraseSection(QStringLiteral("s")));
    // eraseSection removed both [s] and the later [S], so every section of that name goes, not
    // just the first.
    QCOMPARE(readFile(ini.path()), QByteArray("[t]\r\nk=4\r\n"));
    // Deleting what is not there changes nothing and is no failure.
    QVERIFY(ini.deleteKey(QStringLiteral("t"), QStringLiteral("zz")));
    QVERIFY(ini.eraseSection(QStringLiteral("none")));
    QCOMPARE(readFile(ini.path()), QByteArray("[t]\r\nk=4\r\n"));
}

void TestIniFile::renameSectionKeepsItsLinesAndPlace()
{
    // Comments, duplicates and the lines of other sections, a Windows-1252 byte included, stay
    // byte for byte; only the header changes.
    ksv::IniDocument doc =
        ksv::IniDocument::fromBytes("; top\r\n[7]\r\n; note\r\ndata=C:\\Caf\xe9\r\nk=1\r\nk=2\r\n"
                                    "[8]\r\nk=3\r\n[7]\r\nk=4\r\n");
    // Only the first [7] is renamed, and the new name is trimmed: " 12 " becomes "12".
    QVERIFY(doc.renameSection(QStringLiteral("7"), QStringLiteral(" 12 ")));
    QCOMPARE(doc.toBytes(), QByteArray("; top\r\n[12]\r\n; note\r\ndata=C:\\Caf\xe9\r\nk=1\r\nk=2\r\n"
                                       "[8]\r\nk=3\r\n[7]\r\nk=4\r\n"));
    QCOMPARE(doc.readString(QStringLiteral("12"), QStringLiteral("k")), QStringLiteral("1"));
    // The second section of the old name now answers for it.
    QCOMPARE(doc.readString(QStringLiteral("7"), QStringLiteral("k")), QStringLiteral("4"));
    // Renaming fails for a section that does not exist and for a new name that is blank or
    // contains "]" or a line break.
    QVERIFY(!doc.renameSection(QStringLiteral("none"), QStringLiteral("x")));
    QVERIFY(!doc.renameSection(QStringLiteral("8"), QStringLiteral("a]b")));
    QVERIFY(!doc.renameSection(QStringLiteral("8"), QStringLiteral("  ")));
    QVERIFY(!doc.renameSection(QStringLiteral("8"), QStringLiteral("a\nb")));
    // sections() lists every header, so the remaining second [7] appears after [8].
    QCOMPARE(doc.sections(), (QStringList{QStringLiteral("12"), QStringLiteral("8"), QStringLiteral("7")}));
}

void TestIniFile::replaceSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    using Lines = QList<QPair<QString, QString>>;
    QTest::addColumn<Lines>("lines");
    // The second value has blanks, which replaceSection trims when it writes the line.
    const Lines two{{QStringLiteral("1"), QStringLiteral("C:\\a")},
                    {QStringLiteral("2"), QStringLiteral(" b ")}};

    // The lines of the first occurrence, its comment included, are replaced in place; the blank
    // line after them stays where it was.
    QTest::newRow("in place, blank line kept")
        << QByteArray("[divers]\r\narch=x\r\n[ADD]\r\n; old\r\n1=old\r\n7=gone\r\n\r\n[exc]\r\n1=e\r\n")
        << QByteArray("[divers]\r\narch=x\r\n[ADD]\r\n1=C:\\a\r\n2=b\r\n\r\n[exc]\r\n1=e\r\n") << two;
    // Later sections of the same name are removed, so only one [add] is left.
    QTest::newRow("second occurrence removed") << QByteArray("[add]\n1=a\n[x]\nk=v\n[add]\n2=b\n")
                                               << QByteArray("[add]\n1=C:\\a\n2=b\n[x]\nk=v\n") << two;
    QTest::newRow("missing section added at the end")
        << QByteArray("[x]\r\nk=v\r\n") << QByteArray("[x]\r\nk=v\r\n[add]\r\n1=C:\\a\r\n2=b\r\n") << two;
    // An empty list removes the section together with its header.
    QTest::newRow("no lines remove it")
        << QByteArray("[add]\r\n1=a\r\n[x]\r\nk=v\r\n") << QByteArray("[x]\r\nk=v\r\n") << Lines{};
}

void TestIniFile::replaceSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    using Lines = QList<QPair<QString, QString>>;
    QFETCH(Lines, lines);
    ksv::IniDocument doc = ksv::IniDocument::fromBytes(before);
    QVERIFY(doc.replaceSection(QStringLiteral("add"), lines));
    QCOMPARE(doc.toBytes(), after);
    // A name that cannot be written changes nothing.
    QVERIFY(!doc.replaceSection(QStringLiteral("add"), {{QStringLiteral("a=b"), QStringLiteral("1")}}));
    QCOMPARE(doc.toBytes(), after);
}

void TestIniFile::deleteOnMissingFileCreatesNothing()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("absent.ini")));
    // Deleting from a file that does not exist succeeds and creates no file.
    QVERIFY(ini.deleteKey(QStringLiteral("s"), QStringLiteral("k")));
    QVERIFY(ini.eraseSection(QStringLiteral("s")));
    QVERIFY(!QFile::exists(ini.path()));
}

void TestIniFile::unreadableFileIsNeverReplaced()
{
    if (::geteuid() == 0)
        QSKIP("the superuser reads every file, so an unreadable file cannot be made");
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("locked.ini")));
    QVERIFY(ini.writeString(QStringLiteral("general"), QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(ini.writeString(QStringLiteral("general"), QStringLiteral("b"), QStringLiteral("2")));
    const QByteArray before = readFile(ini.path());
    // Write-only permission makes the old content unreadable; the write must then fail instead of
    // replacing the file with one that holds only the new key.
    QVERIFY(QFile::setPermissions(ini.path(), QFileDevice::WriteOwner));
    QVERIFY(!ini.writeString(QStringLiteral("general"), QStringLiteral("c"), QStringLiteral("3")));
    // Read permission is restored so the file can be compared and the temporary folder removed.
    QVERIFY(QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(ini.path()), before);
}

void TestIniFile::encodings_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << QByteArray("plain") << QStringLiteral("plain");
    QTest::newRow("utf-8") << QByteArray("D\xC3\xA9j\xC3\xA0 \xE2\x82\xAC") << QStringLiteral("Déjà €");
    // A value that is not valid UTF-8 is read as Windows-1252.
    QTest::newRow("windows-1252") << QByteArray("D\xE9j\xE0 \x80 \x93q\x94") << QStringLiteral("Déjà € “q”");
    // A byte that Windows-1252 leaves undefined is read as the code point of the same value, as
    // the expected string shows.
    QTest::newRow("1252 undefined byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
}

void TestIniFile::encodings()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, "[s]\r\nk=" + value + "\r\n"));
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k")), expected);
}

void TestIniFile::mixedEncodingsReadPerLineAndKeepUnchangedBytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("readKey");
    QTest::addColumn<QString>("readExpected");
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("writeValue");
    QTest::addColumn<QByteArray>("expected");

    // The file is valid UTF-8 except for the value of "note", so the encoding has to be chosen
    // line by line and not for the whole file.
    const QByteArray mixed("[q]\r\ndest=C:\\Donn\xC3\xA9"
                           "es\r\nnote=caf\xE9\r\n");
    QTest::newRow("one 1252 line in a UTF-8 file: UTF-8 line")
        << mixed << "dest" << QStringLiteral("C:\\Données") << "arch"
        << "x" << mixed + "arch=x\r\n";
    QTest::newRow("one 1252 line in a UTF-8 file: 1252 line")
        << mixed << "note" << QStringLiteral("café") << "arch"
        << "x" << mixed + "arch=x\r\n";
    // An edited line is written in UTF-8, while the other lines keep their original bytes.
    QTest::newRow("edited 1252 line written in UTF-8")
        << mixed << "dest" << QStringLiteral("C:\\Données") << "note" << QStringLiteral("thé")
        << QByteArray("[q]\r\ndest=C:\\Donn\xC3\xA9"
                      "es\r\nnote=th\xC3\xA9\r\n");
    // Writing back the value a line already has leaves the file exactly as it was.
    QTest::newRow("value written again unchanged keeps its bytes")
        << mixed << "note" << QStringLiteral("café") << "note" << QStringLiteral("café") << mixed;
    const QByteArray crOnly("[q]\rdest=C:\\Donn\xC3\xA9"
                            "es\rnote=caf\xE9\r");
    // CR-only line ends are kept as such, and the new line gets a CR-only end too.
    QTest::newRow("CR-only line ends") << crOnly << "note" << QStringLiteral("café") << "arch"
                                       << "x" << crOnly + "arch=x\r";
    const QByteArray bom("\xEF\xBB\xBF[q]\nnote=caf\xE9\ndest=\xC3\xA9t\xC3\xA9\n");
    QTest::newRow("byte-order mark and a stray byte") << bom << "dest" << QStringLiteral("été") << "arch"
                                                      << "x" << bom + "arch=x\n";
}

void TestIniFile::mixedEncodingsReadPerLineAndKeepUnchangedBytes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, readKey);
    QFETCH(QString, readExpected);
    QFETCH(QString, writeKey);
    QFETCH(QString, writeValue);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    IniFile ini(writeFile(dir, content));
    QCOMPARE(ini.readString(QStringLiteral("q"), readKey), readExpected);
    QCOMPARE(ini.keys(QStringLiteral("q")).size(), 2); // CR-only ends are read as lines too
    QVERIFY(ini.writeString(QStringLiteral("q"), writeKey, writeValue));
    QCOMPARE(readFile(ini.path()), expected);
    // The same key still reads the same after the write, so the added or edited line did not
    // disturb its neighbours.
    QCOMPARE(ini.readString(QStringLiteral("q"), readKey), readExpected);
}

void TestIniFile::fullDiskKeepsTheOldFileAndReports_data()
{
    // The disk fills up after this many bytes of the new file (which is 40 bytes long).
    QTest::addColumn<qint64>("room");
    QTest::newRow("full") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("half") << qint64(20);
    QTest::newRow("all but the last byte") << qint64(39);
}

void TestIniFile::fullDiskKeepsTheOldFileAndReports()
{
    QFETCH(qint64, room);
    QTemporaryDir dir;
    const QByteArray old("[1]\r\ndata=C:\\Data\r\n[admini]\r\npassw=AB\r\n");
    IniFile ini(writeFile(dir, old, QStringLiteral("kestrave.ini")));
    QStringList reports;
    // Each failure the reporter receives is collected as "path|reason", so the test can count
    // reports and check their content.
    ksv::WriteFailures::resetForTesting();
    ksv::WriteFailures::setReporter(
        [&](const QString& path, const QString& reason) { reports << path + QLatin1Char('|') + reason; });
    // The limit covers only this one write and is removed right after it, so the retry below has
    // room.
    ksv::AtomicFile::setWriteLimitForTesting(room);
    const bool written = ini.writeString(QStringLiteral("1"), QStringLiteral("arch"), QStringLiteral("x"));
    ksv::AtomicFile::setWriteLimitForTesting(-1);
    ksv::WriteFailures::setReporter({});
    QVERIFY(!written);
    QCOMPARE(readFile(ini.path()), old);
    // Only the lock file and the old file remain: the failed temporary was removed, while the lock
    // file stays.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             latin1List({".kestrave.ini.lock", "kestrave.ini"}));
    // One failed write gives exactly one report, naming the file and mentioning space.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.at(0).startsWith(ini.path() + QLatin1Char('|')) &&
                 reports.at(0).contains(QStringLiteral("space")),
             qPrintable(reports.at(0)));
    // With room again the same write goes through.
    QVERIFY(ini.writeString(QStringLiteral("1"), QStringLiteral("arch"), QStringLiteral("x")));
    // After the retry the other section is intact and the new key is present.
    QCOMPARE(ini.readString(QStringLiteral("admini"), QStringLiteral("passw")), QStringLiteral("AB"));
    QCOMPARE(ini.readString(QStringLiteral("1"), QStringLiteral("arch")), QStringLiteral("x"));
}

void TestIniFile::anotherObjectSeesWriteAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.ini"));
    IniFile writer(path);
    const IniFile reader(path);
    QCOMPARE(reader.readInteger(QStringLiteral("g"), QStringLiteral("n"), -1), -1);
    QVERIFY(writer.writeInteger(QStringLiteral("g"), QStringLiteral("n"), 5));
    // The reader holds no cached copy: it sees the other object's write at once.
    QCOMPARE(reader.readInteger(QStringLiteral("g"), QStringLiteral("n"), -1), 5);
    // A change made behind the object's back (another program) is seen too.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[g]\r\nn=6\r\n");
    f.close();
    QCOMPARE(reader.readInteger(QStringLiteral("g"), QStringLiteral("n"), -1), 6);
}

void TestIniFile::noTemporaryFilesLeft()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("k.ini")));
    for (int i = 0; i < 20; ++i)
        QVERIFY(ini.writeInteger(QStringLiteral("s"), QStringLiteral("k%1").arg(i), i));
    QVERIFY(ini.deleteKey(QStringLiteral("s"), QStringLiteral("k3")));
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Twenty writes and a delete leave only the file and its lock file, and 19 keys.
    QCOMPARE(entries, latin1List({".k.ini.lock", "k.ini"}));
    QCOMPARE(ini.keys(QStringLiteral("s")).size(), 19);
}

// Each process writes 150 keys of its own into the same section; every write must start from the
// latest file, or one process's replacement would drop keys the other had just written.
void TestIniFile::twoProcessesWritingDifferentKeysLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("race.ini"));
    const int count = 150;
    QProcess child;
    // The child is this same test binary started with kChildFlag, the file path and the key count.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), path, QString::number(count)});
    QVERIFY(child.waitForStarted());
    IniFile ini(path);
    for (int i = 0; i < count; ++i)
        QVERIFY(ini.writeInteger(QStringLiteral("shared"), QStringLiteral("parent%1").arg(i), i));
    // Waits up to 120 seconds for the child, since its writes compete with the parent's for the
    // same file.
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);

    // snapshot reads the file once, so all the lookups below use one copy.
    const ksv::IniDocument doc = ini.snapshot();
    for (int i = 0; i < count; ++i) {
        QCOMPARE(doc.readInteger(QStringLiteral("shared"), QStringLiteral("parent%1").arg(i), -1), i);
        QCOMPARE(doc.readInteger(QStringLiteral("shared"), QStringLiteral("child%1").arg(i), -1), i);
    }
    // The key count shows there are no duplicates either: exactly one line for each key written.
    QCOMPARE(doc.keys(QStringLiteral("shared")).size(), 2 * count);
}

// A main of its own, instead of the QTest macro, lets the binary run either the tests or the child
// writer.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The child is recognised by exactly four arguments: the program, the flag, the path and the
    // count.
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChildWriter(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
    TestIniFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_inifile.moc"
