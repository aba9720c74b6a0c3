// The query editor's loading and saving without a window: the file a new query gets, the round
// trip that keeps every line the editor does not own, relative entries, the refusals that keep the
// old file, files that are no query files, the scheduler list and the query-folder scan.
#include "AtomicFile.h"
#include "EditedQuery.h"
#include "EditorTexts.h"
#include "IniDocument.h"
#include "PlatformEnvironment.h"
#include "QueryFolderScan.h"
#include "ScheduleText.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// Lines joined with CRLF, ending with one.
QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

// The same icon line the editor gives a new query by default (see missingFileGivesEditorDefaults).
// The folder comes from KESTRAVE_HOME, set in initTestCase.
const char* const kDefaultIcon = "iconame=C:\\Kestrave\\default.ico";

// A query with a value in every control, and the exact file a new query file gets for it.
EditedQuery fullQuery()
{
    // Fields not set here keep EditedQuery's own defaults. The expected file shows them as sfx=0,
    // date=1, pass=0, update=1 and so on.
    EditedQuery q;
    q.arch = u"Daily"_s;
    q.dest = u"E:\\BACKUPS\\"_s;
    q.level = 6;
    q.maxfile = 7;
    q.note = u"A note"_s;
    q.eject = false;
    // Each add entry is a pair of shown text and stored text. A folder mask stores the "<>" flags
    // suffix, while a single file has the same text in both.
    q.adds = {{u"C:\\Data\\*.*"_s, u"C:\\Data\\*.*<>11"_s},
              {u"C:\\Data\\report.txt"_s, u"C:\\Data\\report.txt"_s}};
    q.excludes = {u"C:\\Data\\*.tmp"_s};
    q.scheduled = true;
    // Written under [RunService] as key 1, because scheduled is true.
    q.scheduleText = u"A T J= LMMJVSD P 07:30             NN C:\\Kestrave\\Ksv\\daily.ksv"_s;
    q.sfxOptions.scmd = u"setup.exe"_s;
    q.sfxOptions.runfile = true;
    q.sfxOptions.iconame = u"C:\\Kestrave\\default.ico"_s;
    return q;
}

QByteArray fullQueryFile()
{
    // These bytes fix the exact layout. [add] and [exc] are numbered from 1 and hold the stored
    // texts, the [divers] keys come in this order, and [RunService] is last. Every line ends with
    // CRLF, the last one included.
    return crlf({"[add]",
                 "1=C:\\Data\\*.*<>11",
                 "2=C:\\Data\\report.txt",
                 "[exc]",
                 "1=C:\\Data\\*.tmp",
                 "[divers]",
                 "arch=Daily",
                 "dest=E:\\BACKUPS\\",
                 "sfx=0",
                 "date=1",
                 "pass=0",
                 "update=1",
                 "level=6",
                 "maxfile=7",
                 "note=A note",
                 "qw95=0",
                 "autoclose=1",
                 "eject=0",
                 "spath=C:\\",
                 "scmd=setup.exe",
                 "msgsfx=0",
                 "smsg=",
                 "iboxmsg=1",
                 "stitre=",
                 kDefaultIcon,
                 "icoIndex=0",
                 "sow=0",
                 "endmsg=0",
                 "runfile=1",
                 "autorun=0",
                 "chglst=0",
                 "[RunService]",
                 "1=A T J= LMMJVSD P 07:30             NN C:\\Kestrave\\Ksv\\daily.ksv"});
}

} // namespace

class TestEditedQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void missingFileGivesEditorDefaults();
    void newFileGetsEveryKeyInOrder();
    void loadThenSaveGivesTheSameBytes();
    void linesTheEditorDoesNotOwnSurvive();
    void relativeEntriesAreWrittenBackCompleted();
    void scheduleOffRemovesTheKey();
    void numbersComeIntoTheirRanges();
    void refusedSavesKeepTheOldFile_data();
    void refusedSavesKeepTheOldFile();
    void notAQueryFile_data();
    void notAQueryFile();
    void schedulerListInTheSettingsFile();
    void queryFolderScan();

private:
    // Maps a relative path on drive C: to the sandbox's c folder. Drive C: itself is mapped to the
    // same folder in initTestCase.
    QString path(const QString& relative) const { return m_box.path(u"c/"_s + relative); }

    // One sandbox serves the whole class. Each test uses its own file names, so tests do not read
    // one another's files.
    Sandbox m_box;
};

void TestEditedQuery::initTestCase()
{
    QVERIFY(m_box.isValid());
    // Declaring C: as a fixed drive on folder c makes DOS paths such as C:\Kestrave\Ksv\...
    // resolve inside the sandbox.
    QVERIFY(DriveTable().fixed(u'C', m_box.path(u"c"_s)).install(m_box.drivesFile()));
    m_box.makeFolder(u"c/Kestrave/Ksv"_s);
    setEnv("KESTRAVE_HOME", path(u"Kestrave"_s));
}

void TestEditedQuery::init()
{
    // The full-disk row sets a limit of 100. Resetting it to -1 before every test keeps an aborted
    // test from leaving that limit on the next one.
    AtomicFile::setWriteLimitForTesting(-1);
}

void TestEditedQuery::missingFileGivesEditorDefaults()
{
    // A missing file is not a problem: exists is false, problem stays empty, and the query holds
    // the editor's defaults. The second argument stands in for an empty destination.
    const QueryLoad load = QueryFileEditing::load(path(u"Kestrave/Ksv/none.ksv"_s), u"D:\\Last\\"_s);
    QVERIFY(!load.exists);
    QVERIFY(load.problem.isEmpty());
    const EditedQuery& q = load.query;
    QCOMPARE(q.arch, u"SansNom"_s);
    QCOMPARE(q.dest, u"D:\\Last\\"_s); // the empty target takes [HistoryCfgDir] last
    QVERIFY(q.date && q.update && !q.sfx && !q.pass && q.autoclose && q.eject && !q.qw95);
    QCOMPARE(q.level, 1);
    QCOMPARE(q.maxfile, 5);
    QVERIFY(!q.scheduled && q.adds.isEmpty() && q.excludes.isEmpty());
    QVERIFY(q.storePath && q.subDirs);
    QCOMPARE(q.sfxOptions.iconame, u"C:\\Kestrave\\default.ico"_s);
    QCOMPARE(q.sfxOptions.spath, u"C:\\"_s);
}

void TestEditedQuery::newFileGetsEveryKeyInOrder()
{
    const QString file = path(u"Kestrave/Ksv/new.ksv"_s);
    // A file that does not exist yet gets every key written in the fixed order, byte for byte.
    QVERIFY(QueryFileEditing::save(file, fullQuery()));
    QCOMPARE(readFile(file), fullQueryFile());
}

void TestEditedQuery::loadThenSaveGivesTheSameBytes()
{
    const QString file = path(u"Kestrave/Ksv/same.ksv"_s);
    writeFile(file, fullQueryFile());
    const QueryLoad load = QueryFileEditing::load(file, u"C:\\"_s);
    QVERIFY(load.exists && load.problem.isEmpty());
    QCOMPARE(load.query.adds, fullQuery().adds);
    QCOMPARE(load.query.excludes, fullQuery().excludes);
    QVERIFY(load.query.scheduled);
    QVERIFY(load.query.sfxOptions.runfile);
    // Saving the loaded query unchanged gives identical bytes. This shows load keeps everything
    // save writes, the flags suffixes and the schedule text included.
    QVERIFY(QueryFileEditing::save(file, load.query));
    QCOMPARE(readFile(file), fullQueryFile());
}

void TestEditedQuery::linesTheEditorDoesNotOwnSurvive()
{
    // LF line ends, a comment, keys the editor does not know, subdir and storepath, [application],
    // [RunBeforeAdd], a line in Windows-1252, scmd with the run-a-file box clear.
    const QByteArray before = "; my backup\n"
                              "[divers]\n"
                              "arch=Docs\n"
                              "custom = keep me \n"
                              "subdir=0\n"
                              "storepath=0\n"
                              "scmd=old.exe\n"
                              "\n"
                              "[application]\n"
                              "NameExeKsv=TOOL.EXE\n"
                              "PatchExeKsv=C:\\Apps\\Tool\n"
                              "\n"
                              "[RunBeforeAdd]\n"
                              "ToRun=C:\\prep.sh\n"
                              "[extra]\n"
                              "x=caf\xe9\n";
    const QString file = path(u"Kestrave/Ksv/keep.ksv"_s);
    writeFile(file, before);
    const QueryLoad load = QueryFileEditing::load(file, u"C:\\"_s);
    QVERIFY(!load.query.storePath && !load.query.subDirs);
    // runfile is derived from scmd at load time. "old.exe" has 7 characters, so the box comes up
    // ticked even though the file has no runfile key.
    QVERIFY(load.query.sfxOptions.runfile); // scmd has 2 characters or more
    // With the run-a-file box clear, the stored command stays whatever the dialog holds.
    EditedQuery q = load.query;
    q.sfxOptions.runfile = false;
    q.sfxOptions.scmd = u"new.exe"_s;
    QVERIFY(QueryFileEditing::save(file, q));
    const QByteArray after = readFile(file);
    // The old file's LF line ends are kept for the whole file: no CR appears, not even in lines
    // the editor adds.
    QVERIFY2(!after.contains('\r'), after.constData());
    // Every line of the old file is still there, byte for byte and in order.
    qsizetype from = 0;
    // Each non-empty old line, with its LF, must be found at or after the end of the previous
    // match, which checks order as well as presence. Blank lines are skipped. For example, if
    // "arch=Docs" is found at 25, the search for the next line starts at 34.
    for (const QByteArray& line : before.split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype at = after.indexOf(QByteArray(line + "\n"), from);
        QVERIFY2(at >= 0, line.constData());
        from = at + line.size();
    }
    // The old file had no dest, so it takes the folder passed to load. The query has no adds, so
    // no [add] section is written.
    QVERIFY(after.contains("\ndest=C:\\\n"));
    QVERIFY(!after.contains("[add]"));
}

void TestEditedQuery::relativeEntriesAreWrittenBackCompleted()
{
    const QString file = path(u"Kestrave/Ksv/relative.ksv"_s);
    // Key 1's value is taken after its last '=', so C:\Data\a=b.txt loads as b.txt. "Data\*.*<>01"
    // and "Data\*.tmp" are relative and get completed with [application] PatchExeKsv. Keys 3 and 7
    // leave gaps.
    writeFile(file, crlf({"[application]", "PatchExeKsv=D:\\Apps\\Tool", "[add]", "1=C:\\Data\\a=b.txt",
                          "3=Data\\*.*<>01", "[exc]", "7=Data\\*.tmp"}));
    const QueryLoad load = QueryFileEditing::load(file, u"C:\\"_s);
    const QList<SelectionPair> expected{{u"b.txt"_s, u"b.txt"_s},
                                        {u"D:\\Apps\\Tool\\Data\\*.*"_s, u"D:\\Apps\\Tool\\Data\\*.*<>01"_s}};
    QCOMPARE(load.query.adds, expected);
    QCOMPARE(load.query.excludes, QStringList{u"D:\\Apps\\Tool\\Data\\*.tmp"_s});
    QVERIFY(QueryFileEditing::save(file, load.query));
    const IniDocument saved = IniDocument::fromBytes(readFile(file));
    // On save the entries are renumbered from 1 (3 becomes 2, 7 becomes 1) and written completed.
    // rawSectionLines compares the lines as stored.
    QCOMPARE(saved.rawSectionLines(u"add"_s),
             (QStringList{u"1=b.txt"_s, u"2=D:\\Apps\\Tool\\Data\\*.*<>01"_s}));
    QCOMPARE(saved.rawSectionLines(u"exc"_s), QStringList{u"1=D:\\Apps\\Tool\\Data\\*.tmp"_s});
    // Completing the entries does not consume PatchExeKsv: the key itself stays in [application].
    QCOMPARE(saved.readString(u"application"_s, u"PatchExeKsv"_s), u"D:\\Apps\\Tool"_s);
}

void TestEditedQuery::scheduleOffRemovesTheKey()
{
    const QString file = path(u"Kestrave/Ksv/schedule.ksv"_s);
    writeFile(file, fullQueryFile());
    EditedQuery q = QueryFileEditing::load(file, u"C:\\"_s).query;
    q.scheduled = false;
    QVERIFY(QueryFileEditing::save(file, q));
    const IniDocument saved = IniDocument::fromBytes(readFile(file));
    // Clearing scheduled deletes [RunService] key 1 rather than writing it empty, so the next load
    // gives an empty scheduleText.
    QVERIFY(!saved.hasKey(u"RunService"_s, u"1"_s));
    QVERIFY(QueryFileEditing::load(file, u"C:\\"_s).query.scheduleText.isEmpty());
}

void TestEditedQuery::numbersComeIntoTheirRanges()
{
    const auto load = [](const char* divers) {
        // This overload loads from bytes, with no file on disk.
        return QueryFileEditing::load(QByteArray("[divers]\r\n") + divers, true, u"C:\\"_s).query;
    };
    // level is held to 1..9 and maxfile to 1..29. Level 0 becomes 1 and 12 becomes 9; maxfile 30
    // becomes 29 and 0 becomes 1. A value that is not a number falls back to the default, 1.
    QCOMPARE(load("level=0\r\nmaxfile=30").level, 1);
    QCOMPARE(load("level=0\r\nmaxfile=30").maxfile, 29);
    QCOMPARE(load("level=12\r\nmaxfile=0").level, 9);
    QCOMPARE(load("level=12\r\nmaxfile=0").maxfile, 1);
    QCOMPARE(load("level=x").level, 1); // not a number: the default
}

void TestEditedQuery::refusedSavesKeepTheOldFile_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    // The expected message for each row: the editor's own text for a read-only file, and the C
    // library's strerror text for ENOSPC and ENOENT, decoded as local 8-bit.
    QTest::newRow("read-only file") << u"readonly"_s << EditorTexts::readOnlyReason();
    QTest::newRow("full disk") << u"full"_s << QString::fromLocal8Bit(strerror(ENOSPC));
    QTest::newRow("missing folder") << u"nofolder"_s << QString::fromLocal8Bit(strerror(ENOENT));
}

void TestEditedQuery::refusedSavesKeepTheOldFile()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    QString file = path(u"Kestrave/Ksv/refused-"_s + situation + u".ksv"_s);
    writeFile(file, fullQueryFile());
    // Only the read bits are kept, so the owner can no longer write the file.
    if (situation == u"readonly"_s)
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    else if (situation == u"full"_s)
        AtomicFile::setWriteLimitForTesting(100);
    else
        file = path(u"Kestrave/NoSuchFolder/q.ksv"_s);

    EditedQuery q = fullQuery();
    q.arch = u"Changed"_s;
    const Status status = QueryFileEditing::save(file, q);
    // The limit is cleared before the checks, because a failing QVERIFY returns from the test at
    // once.
    AtomicFile::setWriteLimitForTesting(-1);
    QVERIFY(!status);
    QCOMPARE(status.message(), reason);
    if (situation == u"nofolder"_s) {
        // With a missing folder, the save neither creates the file nor the folder.
        QVERIFY(!QFileInfo::exists(file));
    } else {
        QCOMPARE(readFile(file), fullQueryFile());
        // No temporary file is left beside it (the writers' lock file stays, as for every writer).
        QStringList left =
            QDir(QFileInfo(file).path()).entryList({u".refused*"_s}, QDir::Files | QDir::Hidden);
        left.removeIf([](const QString& name) { return name.endsWith(u".lock"_s); });
        QCOMPARE(left, QStringList());
    }
}

void TestEditedQuery::notAQueryFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    // The length 28 is passed so the embedded zero bytes are kept; without it the array would end
    // at the first zero. A [divers] section follows the zeros, yet the result must still be the
    // binary problem and the defaults.
    QByteArray zip("PK\x03\x04\x14\x00\x00\x00\x08\x00[divers]\r\narch=x\r\n", 28);
    QTest::newRow("binary with zeros") << zip << EditorTexts::binaryContent();
    QByteArray controls;
    // 200 bytes alternating byte 1 (even i) and 'a'. There is no zero byte, so the control
    // characters alone make the content count as binary.
    for (int i = 0; i < 200; ++i)
        controls += char(i % 2 ? 'a' : 1);
    QTest::newRow("control characters") << controls << EditorTexts::binaryContent();
    // Lines with no section header give the no-section problem. An empty file, or blank lines
    // only, count as a query with no problem.
    QTest::newRow("text without sections")
        << QByteArray("arch=x\r\nsome notes\r\n") << EditorTexts::noSectionContent();
    QTest::newRow("empty file is a query") << QByteArray() << QString();
    QTest::newRow("blank lines are a query") << QByteArray("\r\n \r\n") << QString();
}

void TestEditedQuery::notAQueryFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString file = path(u"Kestrave/Ksv/odd.ksv"_s);
    writeFile(file, bytes);
    const QueryLoad load = QueryFileEditing::load(file, u"C:\\"_s);
    QCOMPARE(load.problem, problem);
    QCOMPARE(load.query.arch, u"SansNom"_s); // the defaults, not what the junk seemed to say
    QCOMPARE(readFile(file), bytes);         // loading never writes

    // Saving over it writes a clean query file.
    EditedQuery q = load.query;
    q.arch = u"Fresh"_s;
    QVERIFY(QueryFileEditing::save(file, q));
    const QByteArray saved = readFile(file);
    // Only for rejected contents, the saved file starts with [divers] and none of the old bytes
    // survive. For the empty and blank rows, only the reload below is checked.
    if (!problem.isEmpty()) {
        QVERIFY(saved.startsWith("[divers]\r\narch=Fresh\r\n"));
        QVERIFY(!saved.contains("PK") && !saved.contains("notes") && !saved.contains('\x01'));
    }
    // In every row, the saved file loads back with the new arch, with no problem reported.
    QCOMPARE(QueryFileEditing::load(file, u"C:\\"_s).query.arch, u"Fresh"_s);
}

void TestEditedQuery::schedulerListInTheSettingsFile()
{
    const QString settings = path(u"Kestrave/kestrave.ini"_s);
    // Another query's entry, and a gap the list reads as an empty entry.
    writeFile(settings, crlf({"[general]", "dm=1", "[RunServiceKsv]",
                              "n0=A T J= LMMJVSD P 01:00             NN C:\\Other\\o.ksv", "n2=stray",
                              "[KsvFile]", "n0=C:\\x.ksv"}));
    // Builds the text for a one-time run at hour:00 through encodeSchedule, so the comparisons use
    // exactly what the editor would write.
    const auto textFor = [](const QString& file, int hour) {
        Schedule s;
        s.queryFile = file;
        s.onceAt = {hour, 0};
        return encodeSchedule(s);
    };
    // Reads the settings file again on each call and gives the section's lines as key=value.
    const auto list = [&] {
        const IniDocument doc = IniDocument::fromBytes(readFile(settings));
        QStringList out;
        for (const auto& [key, value] : doc.sectionLines(u"RunServiceKsv"_s))
            out << key + u"="_s + value;
        return out;
    };
    const QString a = u"C:\\Kestrave\\Ksv\\a.ksv"_s;
    const QString b = u"C:\\Kestrave\\Ksv\\b.ksv"_s;
    const QString other = u"n0=A T J= LMMJVSD P 01:00             NN C:\\Other\\o.ksv"_s;

    QVERIFY(QueryFileEditing::updateSchedulerList(settings, textFor(a, 2), a, true));
    // After adding a, the section holds the other query's entry, an empty n1 for the gap, and a's
    // text at n2, where "stray" stood.
    QCOMPARE(list(), (QStringList{other, u"n1="_s, u"n2="_s + textFor(a, 2)}));
    QVERIFY(QueryFileEditing::updateSchedulerList(settings, textFor(b, 3), b, true));
    // b's entry is appended as a fourth line.
    QCOMPARE(list().size(), 4);
    // The first file's box cleared: its entry goes, the others close up from n0.
    QVERIFY(QueryFileEditing::updateSchedulerList(settings, textFor(a, 2), a, false));
    // Removing a's entry leaves the other entry and the empty n1 alone; b's entry moves up from n3
    // to n2.
    QCOMPARE(list(), (QStringList{other, u"n1="_s, u"n2="_s + textFor(b, 3)}));
    // The same query file on another drive letter and in other case still finds its entry.
    const QString moved = u"E:\\KESTRAVE\\KSV\\B.KSV"_s;
    // The entry is found regardless of drive letter and case: b's entry at n2 is replaced rather
    // than a new line added.
    QVERIFY(QueryFileEditing::updateSchedulerList(settings, textFor(moved, 4), moved, true));
    QCOMPARE(list(), (QStringList{other, u"n1="_s, u"n2="_s + textFor(moved, 4)}));
    // The rest of the settings file is left alone.
    const IniDocument doc = IniDocument::fromBytes(readFile(settings));
    QCOMPARE(doc.readString(u"KsvFile"_s, u"n0"_s), u"C:\\x.ksv"_s);
    QCOMPARE(doc.readString(u"general"_s, u"dm"_s), u"1"_s);
}

void TestEditedQuery::queryFolderScan()
{
    const QString settings = path(u"Kestrave/scan.ini"_s);
    const QString folder = path(u"Kestrave/Scan"_s);
    writeFile(folder + u"/b.ksv"_s, "");
    writeFile(folder + u"/A.KSV"_s, "");
    writeFile(folder + u"/.hidden.ksv"_s, "");
    writeFile(folder + u"/notes.txt"_s, "");
    QDir().mkpath(folder + u"/folder.ksv"_s); // a folder named like a query file is skipped
    writeFile(settings, crlf({"[KsvFile]", "n0=old0", "n1=old1", "n2=old2", "n3=old3", "last=C:\\x.ksv"}));

    // The folder is given in other case and DOS form. The results come back in on-disk case with
    // backslashes, in this order. The hidden file is listed, A.KSV matches the lower-case mask,
    // and the folder named like a query file is left out.
    const QStringList found = QueryFolderScan::ListKsvFile(settings, u"C:\\kestrave\\scan\\"_s, u"*.ksv"_s);
    const QStringList expected{u"C:\\Kestrave\\Scan\\.hidden.ksv"_s, u"C:\\Kestrave\\Scan\\A.KSV"_s,
                               u"C:\\Kestrave\\Scan\\b.ksv"_s};
    QCOMPARE(found, expected);
    const IniDocument doc = IniDocument::fromBytes(readFile(settings));
    // The three results are written to [KsvFile] as n0 to n2. n3 lies beyond the count and keeps
    // its old value, and last is not touched.
    QCOMPARE(doc.readString(u"KsvFile"_s, u"n0"_s), expected[0]);
    QCOMPARE(doc.readString(u"KsvFile"_s, u"n2"_s), expected[2]);
    QCOMPARE(doc.readString(u"KsvFile"_s, u"n3"_s), u"old3"_s); // keys beyond the count stay
    QCOMPARE(doc.readString(u"KsvFile"_s, u"last"_s), u"C:\\x.ksv"_s);

    // Nothing matches: nothing is written.
    const QByteArray before = readFile(settings);
    QVERIFY(QueryFolderScan::ListKsvFile(settings, u"C:\\Kestrave\\Scan\\"_s, u"*.zzz"_s).isEmpty());
    QVERIFY(QueryFolderScan::ListKsvFile(settings, u"C:\\Missing\\"_s, u"*.ksv"_s).isEmpty());
    QCOMPARE(readFile(settings), before);
}

// Runs under a QCoreApplication; loading and saving need no window.
QTEST_GUILESS_MAIN(TestEditedQuery)
#include "test_edited_query.moc"
