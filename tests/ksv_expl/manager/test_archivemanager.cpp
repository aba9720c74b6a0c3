// The archive manager's operations without a window, on the simulated platform with scripted
// answers: the refusals, extraction (all, selected, the destination's creation, never outside
// it), add, delete and test with their messages, archives of other tools, the peer's suite of
// odd and damaged archives, the two conversions with their questions, and a stop.

#include "ArchiveManager.h"
#include "ManagerTestSupport.h"
#include "ManagerTexts.h"

#include "SfxFormat.h"

#include <QDirIterator>
#include <QSemaphore>
#include <QTest>
#include <QtEndian>

using namespace ksv;
using namespace ksv::test;
using namespace Qt::StringLiterals;

namespace {

// The expected transcript line for a message that offers only OK and was answered OK, in the form
// the checks below match as "ask|kind|OK|text". The kind is plain unless a caller passes another.
QString ok(const QString& text, const QString& kind = u"plain"_s)
{
    return askLine(kind, u"OK"_s, text, u"OK"_s);
}

// Every file below a folder, relative, sorted.
QStringList filesBelow(const QString& folder)
{
    // QDir::Files with QDir::Hidden lists hidden files but never folders, so an empty folder adds
    // nothing. A destination that was created but received nothing therefore compares equal to an
    // empty list.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Relative paths from QDir use '/' whatever the platform, which is why the expected lists
    // below spell "Data/Sub/b.txt".
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator gives no fixed order, so the list is sorted before any comparison.
    files.sort();
    return files;
}

QList<std::pair<QString, QByteArray>> threeFiles()
{
    // Two of the three entries sit in folders, so extraction with and without paths gives
    // different layouts. Every "3 files extracted." below counts these three.
    return {{u"Data/a.txt"_s, "alpha alpha alpha alpha"}, {u"Data/Sub/b.txt"_s, "beta"}, {u"c.bin"_s, "c"}};
}

} // namespace

class TestArchiveManager : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init and cleanup around each test function and each data row, so every case
    // starts on its own fixture with an empty transcript.
    std::unique_ptr<ManagerFixture> m_fx;

private slots:
    void init() { m_fx = std::make_unique<ManagerFixture>(); }
    void cleanup() { m_fx.reset(); }

    void refusalsWithoutFiles_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // An archive without entries, and one holding a folder entry only.
        QTest::newRow("no entry") << QByteArray("PK\x05\x06" + QByteArray(18, '\0'));
        // init does not run for data functions, so m_fx is not set here. The folder-only archive
        // is built on a local fixture that lives only for this block; only the bytes are kept for
        // the row.
        QByteArray folderOnly;
        {
            ManagerFixture fx;
            QDir(fx.c(u"src/Empty"_s)).mkpath(u"."_s);
            ZipMaster zip;
            zip.setFileName(u"C:\\folder.zip"_s);
            zip.setAddOptions(ZipMaster::AddDirNames | ZipMaster::AddRecurseDirs);
            const QString current = QDir::currentPath();
            // The spec passed to ZipMaster is relative, so the current folder is switched to src
            // for the Add. It is put back right after, so the rest of the process is not left in
            // src.
            QDir::setCurrent(fx.c(u"src"_s));
            zip.setFSpecArgs({u"Empty\\*.*"_s});
            zip.Add();
            QDir::setCurrent(current);
            folderOnly = readFile(fx.c(u"folder.zip"_s));
        }
        // If the Add produced nothing, the row would not test a folder-only archive at all, so an
        // empty result fails here.
        QVERIFY(!folderOnly.isEmpty());
        QTest::newRow("folder entry only") << folderOnly;
    }

    // Extract, Delete and Test each refuse with their own message, and the transcript holds
    // exactly these three. The Delete is asked to confirm, yet no Yes+No question appears, so the
    // refusal comes before any confirmation.
    void refusalsWithoutFiles()
    {
        QFETCH(QByteArray, archive);
        writeFile(m_fx->c(u"empty.zip"_s), archive);
        ArchiveManager manager;
        // "C:\empty.zip" on the simulated drive is the file just written through
        // m_fx->c(u"empty.zip").
        manager.open(u"C:\\empty.zip"_s);
        QCOMPARE(manager.fileCount(), 0);
        // The destination exists, so the only thing Extract can refuse is the lack of files.
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        manager.Extract(request);
        manager.Delete({u"x"_s}, true);
        manager.Test();
        QCOMPARE(m_fx->questions(),
                 (QStringList{ok(u"Error - no files to extract"_s), ok(u"Error - no files to delete"_s),
                              ok(u"Error - nothing to Test"_s)}));
        // ran stays false, so none of the three calls started any work on the engine.
        QVERIFY(!manager.lastOutcome().ran);
    }

    void extractAllAndSelected()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, threeFiles());
        QVERIFY(!archive.isEmpty());
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager manager;
        manager.open(archive);
        QCOMPARE(manager.fileCount(), 3);

        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        // The default request extracts every entry with its folders, which recreates Data/Sub
        // under out.
        manager.Extract(request);
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)),
                 (QStringList{u"Data/Sub/b.txt"_s, u"Data/a.txt"_s, u"c.bin"_s}));
        QCOMPARE(readFile(m_fx->c(u"out/Data/Sub/b.txt"_s)), "beta");

        request.destination = u"C:\\sel\\"_s;
        QDir(m_fx->c(u"sel"_s)).mkpath(u"."_s);
        // selectedOnly with no names yet: this call only produces "Error - no files selected" and
        // writes nothing into sel.
        request.selectedOnly = true;
        request.restorePaths = false;
        manager.Extract(request);
        request.names = {u"Data/Sub/b.txt"_s, u"c.bin"_s};
        manager.Extract(request);
        QCOMPARE(filesBelow(m_fx->c(u"sel"_s)), (QStringList{u"b.txt"_s, u"c.bin"_s}));

        // Without the end message nothing is said.
        request.endMessage = false;
        // This fourth run writes over the files already in sel. With endMessage off it adds no
        // line, so the transcript ends with the third run's "2 files extracted.".
        request.overwrite = true;
        manager.Extract(request);
        QCOMPARE(m_fx->questions(),
                 (QStringList{ok(u"3 files extracted."_s), ok(u"Error - no files selected"_s),
                              ok(u"2 files extracted."_s)}));
    }

    // Read as patterns, "star*.txt" would also match "starX.txt". Only the two named entries come
    // out, and deleting "star*.txt" leaves 3 - 1 = 2 entries. contents() agrees with fileCount, so
    // the listing is read again after the delete.
    void selectedNamesAreTakenLiterally()
    {
        // A file name holding a wildcard selects that entry only.
        const QString archive = m_fx->makeArchive(
            u"w.zip"_s, {{u"star*.txt"_s, "1"}, {u"starX.txt"_s, "2"}, {u"st?r.txt"_s, "3"}});
        QVERIFY(!archive.isEmpty());
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager manager;
        manager.open(archive);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        request.selectedOnly = true;
        request.names = {u"star*.txt"_s, u"st?r.txt"_s};
        manager.Extract(request);
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)), (QStringList{u"st?r.txt"_s, u"star*.txt"_s}));
        manager.Delete({u"star*.txt"_s}, false);
        QCOMPARE(manager.fileCount(), 2);
        QCOMPARE(manager.contents().size(), 2);
    }

    void destinationToCreate_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("extracted");
        // The question text as the transcript spells it, with its line break escaped.
        const QString create = u"[ C:\\new\\deep\\ ] \\r\\nCreate this directory ?"_s;
        QTest::newRow("yes creates it with its parents")
            << u"C:\\new\\deep\\"_s << u"Yes"_s
            << QStringList{askLine(u"warning"_s, u"Yes+No"_s, create, u"Yes"_s), ok(u"3 files extracted."_s)}
            << true;
        QTest::newRow("no refuses") << u"C:\\new\\deep\\"_s << u"No"_s
                                    << QStringList{askLine(u"warning"_s, u"Yes+No"_s, create, u"No"_s),
                                                   ok(u"Invalid or nonexistent unit/target path."_s)}
                                    << false;
        // A drive root (three characters) is not offered for creation; a root that does not
        // exist gets nothing, and nothing lands in the current folder either.
        QTest::newRow("missing drive root")
            << u"Q:\\"_s << u"Yes"_s << QStringList{ok(u"Invalid or nonexistent unit/target path."_s)}
            << false;
    }

    // Every row extracts threeFiles into a destination whose folders do not exist yet. The answer
    // is queued before the question is asked.
    void destinationToCreate()
    {
        QFETCH(QString, destination);
        QFETCH(QString, answer);
        QFETCH(QStringList, questions);
        QFETCH(bool, extracted);
        const QString archive = m_fx->makeArchive(u"a.zip"_s, threeFiles());
        m_fx->answer({answer});
        const QString current = QDir::currentPath();
        QDir(m_fx->c(u"cwd"_s)).mkpath(u"."_s);
        // The current folder is moved to an empty cwd so that extraction falling back to the
        // current folder would show up at the last check.
        QDir::setCurrent(m_fx->c(u"cwd"_s));
        ArchiveManager manager;
        manager.open(archive);
        ArchiveManager::ExtractRequest request;
        request.destination = destination;
        manager.Extract(request);
        // The current folder is restored before any QCOMPARE. A failing comparison returns at once
        // and would otherwise leave the process in cwd for later tests.
        QDir::setCurrent(current);
        QCOMPARE(m_fx->questions(), questions);
        // Only the Yes row creates new\deep with its parent and extracts into it. For "No" and
        // "Q:\" nothing exists there.
        QCOMPARE(QFileInfo::exists(m_fx->c(u"new/deep/c.bin"_s)), extracted);
        QVERIFY(filesBelow(m_fx->c(u"cwd"_s)).isEmpty());
    }

    // No file is written, so C:\gone.zip is missing. The transcript holds only "file not found",
    // not "no files to extract": the missing archive is reported first.
    void missingArchiveIsRefusedBeforeTheRest()
    {
        ArchiveManager manager;
        manager.open(u"C:\\gone.zip"_s);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\"_s;
        manager.Extract(request);
        QCOMPARE(m_fx->questions(), QStringList{ok(u"Error: file not found: C:\\gone.zip"_s)});
    }

    void extractionNeverWritesOutsideTheDestination()
    {
        if (!haveTool(u"python3"_s))
            QSKIP("python3 missing");
        // The archive holds one entry naming a path above the destination, one with an absolute
        // name and one plain entry. It is written by Python's zipfile because the test needs names
        // the manager itself would not store.
        const QString archive = m_fx->c(u"evil.zip"_s);
        const ProgramRun made = runProgram(
            u"python3"_s,
            {u"-c"_s,
             u"import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
             "z.writestr('../escaped.txt','x')\nz.writestr('/abs.txt','y')\nz.writestr('fine.txt','z')\nz.close()"_s,
             archive});
        QCOMPARE(made.exitCode, 0);
        // The destination is out\in, not out, so an entry climbing one level would land in out and
        // be caught by the listing of out.
        QDir(m_fx->c(u"out/in"_s)).mkpath(u"."_s);
        ArchiveManager manager;
        manager.open(u"C:\\evil.zip"_s);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\in\\"_s;
        manager.Extract(request);
        // Only fine.txt arrives, under in. abs.txt is checked separately at the drive's top.
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)), QStringList{u"in/fine.txt"_s});
        QVERIFY(!QFileInfo::exists(m_fx->c(u"abs.txt"_s)));
        // Said, with the count of what was extracted.
        const QStringList asked = m_fx->questions();
        QCOMPARE(asked.size(), 1);
        // One warning, not an error, carrying the count 1 and naming the entry that was not
        // written.
        QVERIFY2(asked.first().startsWith(u"ask|warning|OK|1 files extracted.\\r"_s),
                 qPrintable(asked.first()));
        QVERIFY(asked.first().contains(u"escaped.txt"_s));
    }

    void addAndItsFailures()
    {
        // more holds one file at its top and one in the subfolder deep.
        const QString archive = m_fx->makeArchive(u"a.zip"_s, threeFiles());
        writeFile(m_fx->c(u"more/new.txt"_s), "new");
        writeFile(m_fx->c(u"more/deep/x.txt"_s), "x");
        ArchiveManager manager;
        manager.open(archive);

        // Confirmation: No adds nothing, Yes adds.
        m_fx->answer({u"No"_s, u"Yes"_s});
        ArchiveManager::AddRequest request;
        request.spec = u"C:\\more\\*.*"_s;
        request.confirm = true;
        request.pathNames = false;
        // Answers are consumed in order: the first ZipAdd gets No and adds nothing, the second
        // gets Yes. The count going from 3 to 5 shows both new.txt and deep\x.txt were taken, so
        // *.* reaches into subfolders.
        manager.ZipAdd(request);
        QCOMPARE(manager.fileCount(), 3);
        manager.ZipAdd(request);
        QCOMPARE(manager.fileCount(), 5);
        // After an add, the engine's compression level reads 1.
        QCOMPARE(manager.engine().AddCompLevel(), 1);
        const QString compress = u"Compress selected files ?[ C:\\more\\*.* ]"_s;
        QCOMPARE(m_fx->questions(),
                 (QStringList{askLine(u"confirmation"_s, u"Yes+No"_s, compress, u"No"_s),
                              askLine(u"confirmation"_s, u"Yes+No"_s, compress, u"Yes"_s)}));

        // A file that is not there: said, not passed over.
        request.confirm = false;
        request.spec = u"C:\\more\\missing.txt"_s;
        // A single named file that is missing sets failed and produces an error naming the spec
        // and the file. The archive keeps its 5 entries.
        manager.ZipAdd(request);
        QVERIFY(manager.lastOutcome().failed);
        const QString failure = m_fx->questions().last();
        QVERIFY2(failure.startsWith(
                     u"ask|error|OK|Not everything was added from [ C:\\more\\missing.txt ] :\\r"_s),
                 qPrintable(failure));
        QVERIFY(failure.contains(u"missing.txt"_s));
        QCOMPARE(manager.fileCount(), 5);
    }

    void addOpensNoArchiveWithoutAName()
    {
        // No archive is open. The refusal is the only transcript line; nothing is asked first.
        ArchiveManager manager;
        ArchiveManager::AddRequest request;
        request.spec = u"C:\\src\\*.*"_s;
        manager.ZipAdd(request);
        QCOMPARE(m_fx->questions(), QStringList{ok(u"Error - open a zip file first"_s)});
    }

    void deleteCountsAndFailures()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, threeFiles());
        ArchiveManager manager;
        manager.open(archive);
        m_fx->answer({u"No"_s});
        // With confirmation on, the queued No cancels the delete, so the count stays 3.
        manager.Delete({u"c.bin"_s}, true);
        QCOMPARE(manager.fileCount(), 3);
        // An empty name list refuses without a question, since confirmation is off.
        manager.Delete({}, false);
        // Two names removed from three entries leaves 1. The message's process time varies, so
        // only its start is compared.
        manager.Delete({u"c.bin"_s, u"Data/a.txt"_s}, false);
        QCOMPARE(manager.fileCount(), 1);
        QStringList asked = m_fx->questions();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0], askLine(u"confirmation"_s, u"Yes+No"_s, u"Delete selected file(s) ?"_s, u"No"_s));
        QCOMPARE(asked[1], ok(u"Error - no files selected"_s));
        QVERIFY2(asked[2].startsWith(u"ask|plain|OK|2 files deleted. Process time : "_s),
                 qPrintable(asked[2]));
        // What remains tests good: the names of the deletion do not narrow the test.
        manager.Test();
        QVERIFY2(m_fx->questions().last().startsWith(u"ask|plain|OK|ALL files are ckecked and good."_s),
                 qPrintable(m_fx->questions().last()));

        // A self-extracting program is never rewritten: the failure is said, not a count.
        QVERIFY(manager.engine().ConvertSFX() == 0);
        ArchiveManager program;
        program.open(u"C:\\a.exe"_s);
        QCOMPARE(program.fileCount(), 1);
        // Deleting from the program sets failed and reports "Nothing was deleted" instead of a
        // count. Its single entry is still listed afterward.
        program.Delete({u"Data/Sub/b.txt"_s}, false);
        QVERIFY(program.lastOutcome().failed);
        asked = m_fx->questions();
        QVERIFY2(asked.last().startsWith(u"ask|error|OK|Nothing was deleted:\\r"_s),
                 qPrintable(asked.last()));
        QCOMPARE(program.fileCount(), 1);
    }

    void testGoodAndDamaged()
    {
        // 5000 repeated bytes give a.txt compressed data long enough for the change below to land
        // inside it.
        const QString archive =
            m_fx->makeArchive(u"a.zip"_s, {{u"a.txt"_s, QByteArray(5000, 'a')}, {u"b.txt"_s, "b"}});
        ArchiveManager manager;
        manager.open(archive);
        manager.Test();
        QVERIFY2(m_fx->questions().last().startsWith(
                     u"ask|plain|OK|ALL files are ckecked and good. Test time : "_s),
                 qPrintable(m_fx->questions().last()));
        // One byte of a.txt's data changed: one entry bad.
        QByteArray bytes = readFile(m_fx->c(u"a.zip"_s));
        // A ZIP local header is 30 fixed bytes, with the name length at offset 26 and the
        // extra-field length at 28, both little-endian. The check on the name shows this first
        // header is a.txt's.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        QCOMPARE(bytes.mid(30, u16(26)), "a.txt");
        // The data follows the name and extra field. With the five-character name "a.txt" and an
        // extra field of m bytes, it starts at 35 + m, so byte 39 + m is changed.
        const qsizetype data = 30 + u16(26) + u16(28);
        // XOR with a nonzero mask always changes the byte. Only a.txt is touched and b.txt stays
        // intact, so exactly one entry fails.
        bytes[data + 4] = static_cast<char>(bytes[data + 4] ^ 0x55);
        writeFile(m_fx->c(u"a.zip"_s), bytes);
        manager.Test();
        QCOMPARE(m_fx->questions().last(), ok(u"ERRORS !! Number of corrupted files or not tested : 1"_s));
    }

    void archivesOfOtherTools_data()
    {
        QTest::addColumn<QString>("tool");
        // Each row's command is run in C:\src with %A replaced by the archive's path. script holds
        // the answers queued before Test: the encrypted rows give the password used to build them.
        // files counts file entries only, so folder entries are left out of it.
        QTest::addColumn<QStringList>("command"); // %A the archive, run in C:\src
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("files");
        const QString py = u"import sys,zipfile\n"_s;
        QTest::newRow("python: folder entries, comment")
            << u"python3"_s
            << QStringList{u"-c"_s,
                           py + u"z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\nz.comment=b'Made "
                                u"elsewhere'\n"
                                "z.writestr('Data/','')\nz.writestr('Data/Sub/','')\nz.writestr('Data/"
                                "a.txt','a'*900)\n"
                                "z.writestr('Data/Sub/b.txt','b')\nz.close()"_s,
                           u"%A"_s}
            << QStringList{} << 2;
        // Two 70000-byte entries written with Zip64 headers forced, though their sizes would not
        // need them.
        QTest::newRow("python: Zip64")
            << u"python3"_s
            << QStringList{u"-c"_s,
                           py +
                               u"z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED,allowZip64=True)\n"
                               "for n in ('x.txt','y/z.txt'):\n"
                               "  with z.open(n,'w',force_zip64=True) as f: f.write(b'q'*70000)\nz.close()"_s,
                           u"%A"_s}
            << QStringList{} << 2;
        QTest::newRow("zip: folders, legacy encryption")
            << u"zip"_s << QStringList{u"-q"_s, u"-r"_s, u"-P"_s, u"secret"_s, u"%A"_s, u"Data"_s}
            << QStringList{u"text:secret"_s} << 2;
        QTest::newRow("7z: AES") << u"7z"_s << QStringList{u"a"_s,        u"-tzip"_s, u"-mem=AES256"_s,
                                                           u"-psecret"_s, u"%A"_s,    u"Data"_s}
                                 << QStringList{u"text:secret"_s} << 2;
        QTest::newRow("bsdtar: folder entries")
            << u"bsdtar"_s << QStringList{u"-a"_s, u"-cf"_s, u"%A"_s, u"Data"_s} << QStringList{} << 2;
    }

    void archivesOfOtherTools()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, command);
        QFETCH(QStringList, script);
        QFETCH(int, files);
        // A row whose tool is not installed is skipped rather than failed.
        if (!haveTool(tool))
            QSKIP(qPrintable(tool + u" missing"_s));
        // These are the files the zip, 7z and bsdtar rows pack by naming Data. The Python rows
        // write their own contents.
        writeFile(m_fx->c(u"src/Data/a.txt"_s), QByteArray(900, 'a'));
        writeFile(m_fx->c(u"src/Data/Sub/b.txt"_s), "b");
        const QString archive = m_fx->c(u"other.zip"_s);
        command.replaceInStrings(u"%A"_s, archive);
        const ProgramRun made = runProgram(tool, command, QProcessEnvironment::systemEnvironment(),
                                           RunOptions().in(m_fx->c(u"src"_s)));
        QVERIFY2(made.exitCode == 0, made.err.constData());

        ArchiveManager manager;
        manager.open(u"C:\\other.zip"_s);
        QCOMPARE(manager.fileCount(), files);
        // Only the row whose tag mentions a comment sets one, so only that row checks it.
        if (QByteArray(QTest::currentDataTag()).contains("comment"))
            QCOMPARE(manager.comment(), u"Made elsewhere"_s);
        m_fx->answer(script);
        manager.Test();
        QVERIFY2(m_fx->questions().last().contains(u"ALL files are ckecked and good."_s),
                 qPrintable(m_fx->questions().join(u'\n')));
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        manager.Extract(request);
        // failed stays false, and on failure the messages in problems are shown.
        QVERIFY2(!manager.lastOutcome().failed, qPrintable(manager.lastOutcome().problems.join(u'\n')));
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)).size(), files);
    }

    void peerSuiteOfOddArchivesOpensWithoutCrashOrHang()
    {
        // The suite is read from the source tree named by KSV_SOURCE_DIR. Requiring more than 100
        // archives makes a wrong or empty folder fail instead of passing with nothing tested.
        const QString folder = qEnvironmentVariable("KSV_SOURCE_DIR") + u"/tests/zip/libzip-regress"_s;
        const QStringList archives = QDir(folder).entryList({u"*.zip"_s}, QDir::Files);
        QVERIFY(archives.size() > 100);
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        for (const QString& name : archives) {
            // Each archive is copied onto the simulated drive under in, since the manager opens it
            // by its C: path.
            writeFile(m_fx->c(u"in/"_s + name), readFile(folder + u"/"_s + name));
            ArchiveManager manager;
            manager.open(u"C:\\in\\"_s + name);
            // An archive that lists no file would only produce refusals, so Test and Extract are
            // skipped for it.
            if (manager.fileCount() == 0)
                continue;
            manager.Test();
            ArchiveManager::ExtractRequest request;
            request.destination = u"C:\\out\\"_s;
            // Every archive extracts into the same out folder, hence overwrite.
            request.overwrite = true;
            manager.Extract(request);
        }
        // Nothing left the destination.
        QStringList outside = filesBelow(m_fx->c());
        // in, out and prog are the only folders allowed to hold files. Anything else on the drive
        // came from an archive.
        outside.removeIf([](const QString& file) {
            return file.startsWith(u"in/"_s) || file.startsWith(u"out/"_s) || file.startsWith(u"prog/"_s);
        });
        QCOMPARE(outside, QStringList());
    }

    void stopDuringExtraction()
    {
        // 8 << 20 is 8388608 random bytes, a single entry big enough to report progress while it
        // is extracted.
        const QString archive = m_fx->makeArchive(u"big.zip"_s, {{u"big.bin"_s, randomBytes(8 << 20, 3)}});
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager manager;
        manager.open(archive);
        // The work waits at its first block until the stop was asked for.
        QSemaphore gate;
        bool once = false;
        // The handler runs on the thread that emits OnProgress. It waits in acquire while the
        // queued lambda, run by the manager's event loop, asks for the stop and releases it. If
        // both ran on one thread the queued call could never run and the test would hang. once
        // keeps later updates from waiting again.
        connect(
            &manager.engine(), &ZipMaster::OnProgress, &manager,
            [&](int kind, const QString&, qint64) {
                if (kind != ZipMaster::ProgressUpdate || once)
                    return;
                once = true;
                QMetaObject::invokeMethod(
                    &manager,
                    [&] {
                        QVERIFY(manager.busy());
                        manager.requestStop();
                        gate.release();
                    },
                    Qt::QueuedConnection);
                gate.acquire();
            },
            Qt::DirectConnection);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        manager.Extract(request);
        // After the stop, the outcome is cancelled, the manager is idle, no partial big.bin is
        // left and only the information message about the stop is said.
        QVERIFY(manager.lastOutcome().cancelled);
        QVERIFY(!manager.busy());
        QVERIFY(!QFileInfo::exists(m_fx->c(u"out/big.bin"_s)));
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)), QStringList());
        QCOMPARE(m_fx->questions(), QStringList{ok(ManagerTexts::stopped(), u"information"_s)});
    }

    // ------------------------------------------------------------------------ Conversions

    void toExeThenBackToZipWorksOnTheBasePath()
    {
        const QString archive = m_fx->makeArchive(u"Base.zip"_s, threeFiles());
        const QByteArray original = readFile(m_fx->c(u"Base.zip"_s));
        ArchiveManager manager;
        manager.open(archive);
        SelfExtractorChoices choices;
        choices.title = u"Setup"_s;
        // The path becomes the base path with an EXE extension, the ZIP file is gone, and the
        // three entries are still listed. The caption read back from the program is the chosen
        // title.
        manager.ClicBtn3dEXE(choices);
        QCOMPARE(manager.archivePath(), u"C:\\Base.EXE"_s);
        QVERIFY(QFileInfo(m_fx->c(u"Base.exe"_s)).isExecutable());
        QVERIFY(!QFileInfo::exists(m_fx->c(u"Base.zip"_s)));
        QCOMPARE(manager.fileCount(), 3);
        QCOMPARE(SfxFormat::readSettings(m_fx->c(u"Base.exe"_s))->caption, u"Setup"_s);

        // Converting back gives C:\Base.ZIP with the same bytes as before the first conversion,
        // and removes the program.
        manager.ClicBtn3dZIP();
        QCOMPARE(manager.archivePath(), u"C:\\Base.ZIP"_s);
        QCOMPARE(readFile(m_fx->c(u"Base.zip"_s)), original);
        QVERIFY(!QFileInfo::exists(m_fx->c(u"Base.exe"_s)));
        // Two lines: the question whether to test now, answered No, and the information that the
        // ZIP format is back.
        QCOMPARE(m_fx->questions(),
                 (QStringList{askLine(u"confirmation"_s, u"Yes+No"_s,
                                      transcribed(ManagerTexts::testNowQuestion()), u"No"_s),
                              ok(u" ZIP format restauration done."_s, u"information"_s)}));
    }

    void overwriteQuestions_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("converted");
        QTest::newRow("no keeps both") << u"No"_s << false;
        QTest::newRow("yes replaces") << u"Yes"_s << true;
    }

    void overwriteQuestions()
    {
        QFETCH(QString, answer);
        QFETCH(bool, converted);
        // A different program already has the name the conversion would produce.
        const QString archive = m_fx->makeArchive(u"a.zip"_s, threeFiles());
        writeFile(m_fx->c(u"a.exe"_s), "someone else's program");
        ArchiveManager manager;
        manager.open(archive);
        // The first answer is for the overwrite question. The No that follows is queued in case a
        // later question is asked.
        m_fx->answer({answer, u"No"_s});
        manager.ClicBtn3dEXE({});
        QCOMPARE(m_fx->questions().first(),
                 askLine(u"confirmation"_s, u"Yes+No"_s,
                         u"[ C:\\a.exe ] already exist. Do you want to overwrite ?"_s, answer));
        // No leaves the other program's bytes and keeps the manager on a.zip. Yes replaces them
        // and moves the manager to C:\a.EXE.
        QCOMPARE(readFile(m_fx->c(u"a.exe"_s)) == "someone else's program", !converted);
        QCOMPARE(manager.archivePath(), converted ? u"C:\\a.EXE"_s : u"C:\\a.zip"_s);

        // ">> ZIP" asks about an existing ZIP of the base path first.
        if (converted) {
            // A new file now sits at the ZIP path. Answering No to its question leaves it
            // untouched and keeps the manager on the program.
            writeFile(m_fx->c(u"a.zip"_s), "another zip");
            m_fx->answer({u"No"_s});
            manager.ClicBtn3dZIP();
            QCOMPARE(m_fx->questions().last(),
                     askLine(u"confirmation"_s, u"Yes+No"_s,
                             u"[ C:\\a.zip ] already exist. Do you want to overwrite ?"_s, u"No"_s));
            QCOMPARE(readFile(m_fx->c(u"a.zip"_s)), "another zip");
            QCOMPARE(manager.archivePath(), u"C:\\a.EXE"_s);
        }
    }

    void programsAreConvertedDirectly_data()
    {
        QTest::addColumn<QString>("name");    // of the self-extracting program opened
        QTest::addColumn<bool>("throughZip"); // converted to ZIP first
        QTest::newRow("lower case .exe: made again in place") << u"prog.exe"_s << false;
        QTest::newRow("upper case .EXE: through the ZIP") << u"PROG.EXE"_s << true;
    }

    void programsAreConvertedDirectly()
    {
        QFETCH(QString, name);
        QFETCH(bool, throughZip);
        // A program with the caption Old is made with ZipMaster directly, so the manager opens a
        // program it did not convert itself.
        const QString archive = m_fx->makeArchive(u"prog.zip"_s, threeFiles());
        {
            ZipMaster zip;
            zip.setFileName(archive);
            zip.setSFXCaption(u"Old"_s);
            QCOMPARE(zip.ConvertSFX(), 0);
        }
        // Only the upper-case row renames the program made as prog.exe.
        if (name != u"prog.exe"_s)
            QVERIFY(QFile::rename(m_fx->c(u"prog.exe"_s), m_fx->c(name)));
        ArchiveManager manager;
        manager.open(u"C:\\"_s + name);
        QCOMPARE(manager.fileCount(), 3);
        // Listed, tested and extracted as it is.
        manager.Test();
        QVERIFY(m_fx->questions().last().contains(u"ALL files are ckecked and good."_s));
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        ArchiveManager::ExtractRequest request;
        request.destination = u"C:\\out\\"_s;
        manager.Extract(request);
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)).size(), 3);

        // questions() reads the transcript file, so removing it makes the final count cover only
        // the conversion.
        QFile::remove(m_fx->box.transcriptFile());
        // Yes answers the overwrite question about the program itself. No answers the question
        // about testing.
        m_fx->answer({u"Yes"_s, u"No"_s});
        SelfExtractorChoices choices;
        choices.title = u"New"_s;
        manager.ClicBtn3dEXE(choices);
        // For PROG.EXE the result is PROG.exe: the base name is kept and the extension is lower
        // case.
        const QString program = m_fx->c(throughZip ? u"PROG.exe"_s : name);
        QCOMPARE(SfxFormat::readSettings(program)->caption, u"New"_s);
        QCOMPARE(manager.fileCount(), 3);
        QVERIFY(!QFileInfo::exists(m_fx->c(u"prog.zip"_s)));
        QVERIFY(!QFileInfo::exists(m_fx->c(u"PROG.zip"_s)));
        QCOMPARE(manager.archivePath().toLower(), u"c:\\prog.exe"_s);
        // Both patterns are listed so that on a case-sensitive host an old PROG.EXE would also be
        // counted. Exactly one program remains.
        QCOMPARE(QDir(m_fx->c()).entryList({u"*.exe"_s, u"*.EXE"_s}, QDir::Files).size(), 1);
        QCOMPARE(m_fx->questions().size(), 2); // the overwrite question (the program itself), the test
    }

    void failedConversionIsSaidAndKeepsThePath()
    {
        // Not a ZIP archive: nothing is made and the archive stays the file that exists.
        writeFile(m_fx->c(u"broken.zip"_s), "this is not a zip archive at all");
        ArchiveManager manager;
        manager.open(u"C:\\broken.zip"_s);
        manager.ClicBtn3dEXE({});
        QCOMPARE(manager.archivePath(), u"C:\\broken.zip"_s);
        QVERIFY(!QFileInfo::exists(m_fx->c(u"broken.exe"_s)));
        QVERIFY2(m_fx->questions().last().startsWith(
                     u"ask|error|OK|The conversion failed; the archive is as it was:"_s),
                 qPrintable(m_fx->questions().join(u'\n')));
        // The Yes answers the ">> ZIP" question about the existing broken.zip at the base path.
        // The conversion then fails and the path stays broken.zip.
        m_fx->answer({u"Yes"_s});
        manager.ClicBtn3dZIP();
        QCOMPARE(manager.archivePath(), u"C:\\broken.zip"_s);
        // The failed ">> EXE" added only its error line, with no question before it.
        QCOMPARE(m_fx->questions().size(), 3); // the overwrite question of ">> ZIP", then its failure
        QVERIFY(m_fx->questions().last().startsWith(u"ask|error|OK|The conversion failed"_s));
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so nothing here needs a window system. The moc
// include is required because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestArchiveManager)
#include "test_archivemanager.moc"
