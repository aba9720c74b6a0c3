// The real ksv_expl executable on the simulated platform: each form of its argument, a quick
// backup from a script with the remembered options, the refusals, the registration and removal.
#include "ExplTexts.h"
#include "QuickBackupTexts.h"
#include "ZipMaster.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;
namespace T = ksv::QuickBackupTexts;

// Runs the built ksv_expl program inside a sandbox and judges each run by its exit code, the
// questions in the transcript and the files it leaves.
class TestKsvExplProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void quickBackupFromAScript_data();
    void quickBackupFromAScript();
    void sharedSettingsFileWins();
    void registerThenRemove();

private:
    // Turns a sandbox-relative path such as "c/Data" into the real path on the host, which is
    // where the simulated drive letters point.
    QString native(const QString& relative) const { return m_box->path(relative); }
    // The fixed clock of 2026-03-05 makes the dated names predictable: day first gives
    // "0503Data.Zip". The XDG variables keep the registration store and the file-manager scripts
    // inside the sandbox.
    ProgramEnvironment environment() const
    {
        return m_box->programEnvironment()
            .home(native(u"c/Kestrave"_s))
            .now(u"2026-03-05T10:00:00"_s)
            .set(u"XDG_CONFIG_HOME"_s, native(u"config"_s))
            .set(u"XDG_DATA_HOME"_s, native(u"data"_s))
            .set(u"XDG_CONFIG_DIRS"_s, native(u"etc-xdg"_s))
            .set(u"XDG_DATA_DIRS"_s, native(u"share"_s));
    }
    ProgramRun run(const QStringList& arguments) const
    {
        // The 60-second limit makes a run stuck on a dialog show up as timedOut instead of
        // stalling the suite.
        return runProgram(programPath(u"ksv_expl"_s), arguments, environment(), RunOptions().timeout(60000));
    }

    std::unique_ptr<Sandbox> m_box;
};

void TestKsvExplProgram::init()
{
    // init runs before every test function, so each one starts from a fresh sandbox and no
    // settings, logs or archives carry over.
    m_box = std::make_unique<Sandbox>();
    QVERIFY(m_box->isValid());
    // Drive C holds the source folder Data with a nested file, plus a folder named Old.Zip for the
    // archive-name case. Drive E is the backup target.
    QVERIFY(m_box->writeDrives(DriveTable().fixed(u'C', native(u"c"_s)).fixed(u'E', native(u"e"_s))));
    QVERIFY(writeText(native(u"c/Data/a.txt"_s), u"alpha alpha alpha"_s));
    QVERIFY(writeText(native(u"c/Data/sub/b.txt"_s), u"beta"_s));
    QVERIFY(writeText(native(u"c/Old.Zip/Docs/c.txt"_s), u"gamma"_s));
    // E exists but starts empty, so any archive found there later came from the run.
    QDir().mkpath(native(u"e"_s));
}

void TestKsvExplProgram::cleanup()
{
    // Destroying the sandbox after each test removes everything the program wrote.
    m_box.reset();
}

void TestKsvExplProgram::dispatch_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // the one message the start shows
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("removal in lower case") << u"#del#!"_s << 0 << ExplTexts::removalDone() << false;
    QTest::newRow("a ZIP archive") << u"-!C:\\Backups\\a.zip"_s << 1
                                   << ExplTexts::archiveManagerMissing(u"-!C:\\Backups\\a.zip"_s) << false;
    QTest::newRow("a self-extracting archive")
        << u"-&C:\\Setup.EXE"_s << 1 << ExplTexts::archiveManagerMissing(u"-&C:\\Setup.EXE"_s) << false;
    QTest::newRow("a folder named like an archive")
        << u"-#C:\\Old.Zip\\Docs"_s << 1 << ExplTexts::archiveManagerMissing(u"-#C:\\Old.Zip\\Docs"_s)
        << false;
    // No target remembered: the medium prompt, cancelled by nobody there, puts it on C:\\.
    QTest::newRow("a folder") << u"-#C:\\Data"_s << 0 << T::insertDisk() << true;
    QTest::newRow("a drive root") << u"-#C:\\"_s << 1 << T::rootRefusal() << false;
    QTest::newRow("a folder that does not exist")
        << u"-#C:\\Nowhere"_s << 1 << T::folderMissing(u"C:\\Nowhere"_s) << false;
}

void TestKsvExplProgram::dispatch()
{
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QFETCH(bool, backedUp);
#ifdef KSV_HAS_ARCHIVE_MANAGER
    // With the archive manager built in, these rows would open it instead of showing the "missing"
    // message, so they are skipped here.
    if (shown.startsWith(u"The archive manager"_s))
        QSKIP("the archive manager has tests of its own");
#endif
    const ProgramRun result = run({argument});
    QVERIFY2(result.started && !result.timedOut, qPrintable(result.errText()));
    QCOMPARE(result.exitCode, exitCode);
    // Every start shows exactly one message, so the transcript must hold exactly one question.
    const QStringList questions = questionsIn(m_box->transcript());
    QCOMPARE(questions.size(), 1);
    // The transcript line writes CR and LF as the two-character escapes and puts the message
    // between bars, so the expected text is escaped the same way before the contains check.
    const QString text = QString(shown).replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s);
    QVERIFY2(questions.first().contains(u"|"_s + text + u"|"_s), qPrintable(questions.first()));
    // An archive on C's root exists only for the folder row, after the medium prompt fell back to
    // C:\.
    QCOMPARE(QFileInfo::exists(native(u"c/0503Data.Zip"_s)), backedUp);
    // Only a quick backup writes its lines in the suite's log.
    QCOMPARE(readText(native(u"c/Kestrave/kestrave.log"_s)).contains(T::openTitle()), backedUp);
}

void TestKsvExplProgram::quickBackupFromAScript_data()
{
    // settings is the INI text written before the run, target is where the archive must appear,
    // and entries are its sorted entry names.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("entries");
    // sfx=1 gives an .Exe, storepath=0 drops the "Data/" prefix, and last=E:\Out is the remembered
    // target, so no medium prompt appears.
    QTest::newRow("remembered target, self-extracting, no folder names")
        << u"[explo]\nsfx=1\nstorepath=0\nlevel=9\n[HistoryShelDir]\nn0=E:\\Out\nlast=E:\\Out\n"_s
        << u"e/Out/0503Data.Exe"_s << QStringList{u"a.txt"_s, u"sub/b.txt"_s};
    // dm=0 puts the month first, giving 0305. subdir=0 leaves out sub/b.txt, the *.txt filter
    // applies, and storepath keeps its default, so the "Data/" prefix stays.
    QTest::newRow("month first, filter, no sub-folders")
        << u"[general]\ndm=0\n[explo]\nsubdir=0\n[HWC]\nn0=*.txt\nlast=*.txt\n[HistoryShelDir]\nlast=E:\\\n"_s
        << u"e/0305Data.Zip"_s << QStringList{u"Data/a.txt"_s};
}

void TestKsvExplProgram::quickBackupFromAScript()
{
    QFETCH(QString, settings);
    QFETCH(QString, target);
    QFETCH(QStringList, entries);
    // The settings go into the home folder before the start so that the program reads them at
    // launch.
    QVERIFY(writeText(native(u"c/Kestrave/KSV_EXPL.INI"_s), settings));
    const ProgramRun result = run({u"-#C:\\Data"_s});
    QVERIFY2(result.started && !result.timedOut, qPrintable(result.errText()));
    QCOMPARE(result.exitCode, 0);
    // A remembered target means the run asks nothing at all.
    QCOMPARE(questionsIn(m_box->transcript()), QStringList());
    ZipMaster zip;
    zip.setFileName(native(target));
    QStringList names;
    for (const ZipEntry& e : zip.ZipContents())
        names << e.FileName;
    // Sorting the names keeps the check independent of the order of entries in the archive.
    names.sort();
    QCOMPARE(names, entries);
    // The work folder is empty again, the log tells the run, Quit wrote the options back.
    QCOMPARE(QDir(native(u"c/Kestrave/Sas_Zip"_s)).entryList(QDir::Files), QStringList());
    const QString log = readText(native(u"c/Kestrave/kestrave.log"_s));
    QVERIFY(log.contains(T::openTitle()) && log.contains(T::closeTitle()));
    QVERIFY(log.contains(T::dataSavingOk()));
    // close=0 appears even though it was not in the input, which shows that the options were
    // written back at Quit.
    QVERIFY(readText(native(u"c/Kestrave/KSV_EXPL.INI"_s)).contains(u"close=0"_s));
}

void TestKsvExplProgram::sharedSettingsFileWins()
{
    // Once the suite's settings file exists, the add-on uses it and leaves its own alone.
    QVERIFY(writeText(native(u"c/Kestrave/KSV_EXPL.INI"_s), u"[HistoryShelDir]\nlast=E:\\Own\n"_s));
    QVERIFY(writeText(native(u"c/Kestrave/KESTRAVE.INI"_s),
                      u"[explo]\ndate=0\n[HistoryShelDir]\nlast=E:\\Shared\n"_s));
    const ProgramRun result = run({u"-#C:\\Data"_s});
    QCOMPARE(result.exitCode, 0);
    // date=0 from the shared file gives an undated Data.Zip, and last=E:\Shared from that same
    // file wins over E:\Own.
    QVERIFY(QFileInfo::exists(native(u"e/Shared/Data.Zip"_s)));
    // The add-on's own file stays byte for byte as it was written.
    QCOMPARE(readText(native(u"c/Kestrave/KSV_EXPL.INI"_s)), u"[HistoryShelDir]\nlast=E:\\Own\n"_s);
    // storepath=1 was not in the shared file's input, so its presence shows that the full options
    // were written back there.
    QVERIFY(readText(native(u"c/Kestrave/KESTRAVE.INI"_s)).contains(u"storepath=1"_s));
}

void TestKsvExplProgram::registerThenRemove()
{
    // The about box of a start without argument closes by itself after the delay.
    QVERIFY(writeText(native(u"c/Kestrave/KSV_EXPL.INI"_s), u"[general]\ntimeoutsec=1\n"_s));
    // A start without argument registers the shell verbs.
    const ProgramRun registered = run({});
    QVERIFY2(registered.started && !registered.timedOut, qPrintable(registered.errText()));
    QCOMPARE(registered.exitCode, 0);
    const QString store = readText(native(u"config/kestrave/hkcr.ini"_s));
    // The store is INI text with CRLF line ends. Its command line quotes the program path and
    // passes the folder as -#"%1".
    QVERIFY2(store.contains(u"[Folder\\shell\\Files To &Zip\\command]\r\n@=\""_s +
                            programPath(u"ksv_expl"_s) + u"\" -#\"%1\""_s),
             qPrintable(store));
    // Registration also installs a file-manager script with the verb's name.
    QVERIFY(QFileInfo::exists(native(u"data/nautilus/scripts/Files To Zip"_s)));

    // The removal marker undoes both the script and the store entry.
    const ProgramRun removed = run({u"#DEL#!"_s});
    QCOMPARE(removed.exitCode, 0);
    QVERIFY(!QFileInfo::exists(native(u"data/nautilus/scripts/Files To Zip"_s)));
    QVERIFY(!readText(native(u"config/kestrave/hkcr.ini"_s)).contains(u"Files To &Zip\\command"_s));
    // Across both runs the transcript holds a single question: the removal's plain message,
    // answered OK. The about box that closed by its timeout left no line.
    QCOMPARE(questionsIn(m_box->transcript()),
             QStringList{askLine(u"plain"_s, u"OK"_s, ExplTexts::removalDone(), u"OK"_s)});
}

QTEST_GUILESS_MAIN(TestKsvExplProgram)
#include "test_ksv_expl_program.moc"
