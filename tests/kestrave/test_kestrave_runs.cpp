// Runs real backups with the kestrave executable on the simulated platform: a fixed clock,
// scripted answers, the transcript. Each case reads the archive's entries, the target path, the
// log and the transcript.
#include "IniFile.h"
#include "PermanentPassword.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// What readArchive gathers from one archive: the entry names, sorted; whether at least one entry
// is encrypted; and the archive comment, which numberedQuery and queryFile compare with the
// query's note.
struct ArchiveView
{
    QStringList names;
    bool encrypted = false;
    QString comment;
};

// Entry names (sorted) and whether any entry is encrypted, read by the zip engine.
ArchiveView readArchive(const QString& path)
{
    ZipMaster zip;
    zip.setFileName(path);
    ArchiveView view;
    // missingDataFolder expects an empty name list here when the run produced no archive with
    // entries.
    for (const ZipEntry& e : zip.ZipContents()) {
        view.names.append(e.FileName);
        // One encrypted entry is enough to set the flag. An archive without entries leaves it
        // false.
        view.encrypted = view.encrypted || e.Encrypted;
    }
    // The sort makes the comparisons independent of the order the program stored entries in. It is
    // case-sensitive, so "Data/Sub/c.txt" comes before "Data/a.txt" because 'S' sorts before 'a'.
    // The expected lists below are written in that order.
    view.names.sort();
    view.comment = zip.ZipComment();
    return view;
}

} // namespace

// Each test function, and each data row, gets a fresh sandbox from init(). The sandbox holds the
// program's home folder, the two drive folders, the script and the transcript.
class TestKestraveRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void numberedQuery_data();
    void numberedQuery();
    void allQueries();
    void queryFile();
    void selfExtractingWithoutUpdate();
    void updateKeepsEntries();
    void password_data();
    void password();
    void purgeAtDestination_data();
    void purgeAtDestination();
    void missingDataFolder_data();
    void missingDataFolder();
    void scriptedApplicationChoice();

private:
    // Starts the executable and returns only its exit code. Everything else is checked afterwards
    // by reading the archive, the log and the transcript from the sandbox.
    int run(const QStringList& args, const QStringList& script = {}, const QStringList& extraEnv = {});
    // Maps a relative path onto the folder that init registers as drive C:, so that
    // c(u"Data/a.txt"_s) is the file the program sees as C:\Data\a.txt; e() does the same for E:,
    // which every query uses as its destination.
    QString c(const QString& rel) const { return m_dir->path(u"c/"_s + rel); }
    QString e(const QString& rel) const { return m_dir->path(u"e/"_s + rel); }
    // The program writes its log into the home folder that run() passes in. The settings file
    // kestrave.ini and the work folder Sas_Zip also live there.
    QString log() const { return readText(m_home + u"/kestrave.log"_s); }
    QString transcript() const { return readText(m_dir->transcriptFile()); }
    void makeData();

    // QTest runs init() before every function and data row, so this pointer is replaced each time.
    // Replacing it destroys the previous sandbox, and files from one case never reach the next.
    std::unique_ptr<Sandbox> m_dir;
    QString m_home;
};

void TestKestraveRuns::init()
{
    m_dir = std::make_unique<Sandbox>();
    QVERIFY(m_dir->isValid());
    m_home = m_dir->path(u"home"_s);
    QDir().mkpath(m_home);
    QDir().mkpath(c(u""_s));
    QDir().mkpath(e(u""_s));
    // C: and E: are both declared fixed drives. Their roots are the sandbox folders "c" and "e".
    QVERIFY(m_dir->writeDrives(DriveTable().fixed(u'C', c(u""_s)).fixed(u'E', e(u""_s))));
    // makeData writes three files: a.txt, the scratch file b.tmp that the *.tmp exclusion removes,
    // and Sub/c.txt, which only a sub-folder scan reaches. The update and exclusion cases depend
    // on exactly these three.
    makeData();
}

void TestKestraveRuns::makeData()
{
    writeText(c(u"Data/a.txt"_s), u"alpha alpha alpha alpha"_s);
    writeText(c(u"Data/b.tmp"_s), u"scratch"_s);
    writeText(c(u"Data/Sub/c.txt"_s), u"gamma"_s);
}

int TestKestraveRuns::run(const QStringList& args, const QStringList& script, const QStringList& extraEnv)
{
    // The fixed time makes the date prefix predictable. Its day 07 and month 03 give "0703" with
    // the day first, or "0307" with the month first, as the expected archive names show.
    ProgramEnvironment env = m_dir->programEnvironment().home(m_home).now(u"2026-03-07T14:03:05"_s);
    // A script file is written only when answers are given. Without answers the environment names
    // no script.
    if (!script.isEmpty()) {
        // One answer per line, and the last line is also ended by a newline.
        writeText(m_dir->scriptFile(), script.join(u'\n') + u'\n');
        env.script(m_dir->scriptFile());
    }
    // The extra variables, such as KESTRAVE_UNATTENDED=0, are applied after home, clock and script
    // are set.
    env.set(extraEnv);
    // The program runs with the sandbox as its current folder and has 60 seconds to finish.
    return runProgram(programPath(u"kestrave"_s), args, env, RunOptions().in(m_dir->path()).timeout(60000))
        .exitCode;
}

void TestKestraveRuns::numberedQuery_data()
{
    QTest::addColumn<QString>("storepath");
    QTest::addColumn<QString>("dm");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("exclusionLine");
    // Paths stored with the day first: b.tmp falls to *.tmp and Sub\c.txt to the second pattern.
    // Only a.txt remains, kept under its folder as Data/a.txt.
    QTest::newRow("paths stored, day first")
        << u"1"_s << u"1"_s << u"0703Docs.zip"_s << QStringList{u"Data/a.txt"_s}
        << u"  Exclusion filter : *.tmp|Sub\\c.txt"_s;
    // With storepath=0 the folder part is dropped and the surviving entry is a bare a.txt. dm=0
    // puts the month first, so the name is 0307Docs.zip.
    QTest::newRow("no paths, month first") << u"0"_s << u"0"_s << u"0307Docs.zip"_s << QStringList{u"a.txt"_s}
                                           << u"  Exclusion filter : *.tmp|Sub\\c.txt"_s;
}

void TestKestraveRuns::numberedQuery()
{
    QFETCH(QString, storepath);
    QFETCH(QString, dm);
    QFETCH(QString, target);
    QFETCH(QStringList, entries);
    QFETCH(QString, exclusionLine);
    // Sub\c.txt is excluded either way: behind the data folder with paths stored, in the
    // data folder (the current folder) without.
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\ndm="_s + dm +
                  u"\n[12]\ndata=C:\\Data\nfilter=*.*\narch=Docs\ndest=e:\\\n"
                  u"storepath="_s +
                  storepath + u"\nsubdir=1\nupdate=0\nexclu=*.tmp|Sub\\c.txt\nnote=Daily docs\n"_s);
    // The argument "12" selects section [12] of the settings file.
    QCOMPARE(run({u"12"_s}), 0);

    // On failure the message lists what actually appeared on E:, which helps when the date prefix
    // or the name differs.
    QVERIFY2(QFile::exists(e(target)), qPrintable(QDir(e(u""_s)).entryList().join(u',')));
    QCOMPARE(readArchive(e(target)).names, entries);
    QCOMPARE(readArchive(e(target)).comment, u"Daily docs"_s); // the query's note
    const QString text = log();
    // The inclusion line joins the data folder and the filter with a backslash: C:\Data plus *.*
    // gives C:\Data\*.*.
    QVERIFY(text.contains(u"  Inclusion filter : C:\\Data\\*.*\n"_s));
    QVERIFY(text.contains(exclusionLine + u'\n'));
    QVERIFY(text.contains(u"-Archive(s) Creation(s) in Sas_zip dir : "_s));
    QVERIFY(text.contains(u"   Creation of : "_s + target));
    QVERIFY(text.contains(u"-DATA saving finished : Ok\n"_s));
    // A finished backup leaves a sound action in the transcript.
    QVERIFY(transcript().contains(u"act|sound|sonar.wav"_s));
}

// "TOUS" runs the numbered sections one after another. Sections 2 and 3 are set to fail in
// different ways, and 151 lies past the highest number the run visits.
void TestKestraveRuns::allQueries()
{
    writeText(c(u"One/x.txt"_s), u"one"_s);
    writeText(c(u"Two/y.txt"_s), u"two"_s);
    writeText(c(u"Five/z.txt"_s), u"five"_s);
    writeText(c(u"Big/w.txt"_s), u"151"_s);
    // There is no section 4, so the run has to step over a gap to reach 5.
    writeText(m_home + u"/kestrave.ini"_s, u"[general]\ntimeoutsec=1\n"
                                           u"[1]\ndata=C:\\One\narch=One\ndest=E:\\\n"
                                           u"[2]\ndata=C:\\Two\nfilter=missing.txt\narch=Two\ndest=E:\\\n"
                                           u"[3]\ndata=C:\\Nowhere\narch=Three\ndest=E:\\\n"
                                           u"[5]\ndata=C:\\Five\narch=Five\ndest=E:\\\n"
                                           u"[151]\ndata=C:\\Big\narch=Big\ndest=E:\\\n"_s);
    // The exit code stays 0 although query 2 saves nothing and query 3 is skipped.
    QCOMPARE(run({u"TOUS"_s}), 0);

    QCOMPARE(readArchive(e(u"0703One.zip"_s)).names, QStringList{u"One/x.txt"_s});
    QCOMPARE(readArchive(e(u"0703Five.zip"_s)).names, QStringList{u"Five/z.txt"_s});
    QVERIFY(!QFile::exists(e(u"0703Two.zip"_s)));   // query 2 failed: nothing to save
    QVERIFY(!QFile::exists(e(u"0703Three.zip"_s))); // no data folder: skipped
    QVERIFY(!QFile::exists(e(u"0703Big.zip"_s)));   // beyond 150
    const QString text = log();
    // The log positions prove the order 1, 2, 5. Requiring one > 0 also rejects a missing line,
    // since indexOf returns -1 for that.
    const qsizetype one = text.indexOf(u"Creation of : 0703One.zip"_s);
    const qsizetype two = text.indexOf(u"C:\\Two\\missing.txt nonexistent"_s);
    const qsizetype five = text.indexOf(u"Creation of : 0703Five.zip"_s);
    QVERIFY2(one > 0 && two > one && five > two, qPrintable(text));
    // Query 2's missing file produces this line rather than an archive.
    QVERIFY(text.contains(u"Archive NOT created.\n"_s));
    // The all-queries run has no per-archive summary.
    QVERIFY(!text.contains(u"-DATA saving finished : Ok"_s));
    QVERIFY(!text.contains(u"-DATA Saving uncomplet"_s));
}

void TestKestraveRuns::queryFile()
{
    // Entries with flags, a relative entry resolved in the application folder, and a
    // preparation program that writes a file the backup then saves.
    writeText(c(u"A/one.txt"_s), u"1"_s);
    writeText(c(u"A/Deep/two.txt"_s), u"2"_s);
    writeText(c(u"B/three.txt"_s), u"3"_s);
    writeText(c(u"B/Deep/four.txt"_s), u"4"_s);
    writeText(c(u"App/conf.ini"_s), u"[x]"_s);
    const QString prepare = c(u"Jobs/prepare.sh"_s);
    writeText(prepare, u"#!/bin/sh\necho made > \""_s + c(u"App/dump.sql"_s) + u"\"\n"_s);
    // Without the owner-execute bit the preparation program could not be started.
    QFile::setPermissions(prepare, QFile::permissions(prepare) | QFileDevice::ExeOwner);
    // The two digits after "<>" set the options from that entry on, as the test's own comment
    // reads them. With "10", A keeps its path but Deep is not entered. With "01", B loses its path
    // but Deep/four.txt is reached. Entries 3 and 4 have no folder, so they are looked up in
    // PatchExeKsv (C:\App), where prepare.sh must already have written dump.sql.
    writeText(c(u"Jobs/daily.ksv"_s),
              u"[divers]\narch=Daily\ndest=E:\\Saved\nupdate=0\ndate=1\nstorepath=1\nsubdir=1\n"
              u"[add]\n1=C:\\A\\*.*<>10\n2=C:\\B\\*.*<>01\n3=conf.ini\n4=dump.sql\n"
              u"[application]\nNameExeKsv=tool\nPatchExeKsv=C:\\App\n"
              u"[RunBeforeAdd]\nToRun=C:\\Jobs\\prepare.sh\n"_s);
    QCOMPARE(run({u"C:\\Jobs\\daily"_s + u".ksv"_s}), 0);

    // The destination E:\Saved does not exist yet. The log line below shows it being created.
    const QString target = e(u"SAVED/0703Daily.zip"_s); // destinations are upper-cased
    QVERIFY(QFile::exists(target));
    // A: paths stored, no sub-folders. B: no paths, sub-folders. The flags stay for the
    // relative entries that follow.
    QCOMPARE(readArchive(target).comment, QString()); // a query file's archive has no comment
    QCOMPARE(readArchive(target).names,
             (QStringList{u"A/one.txt"_s, u"Deep/four.txt"_s, u"conf.ini"_s, u"dump.sql"_s, u"three.txt"_s}));
    const QString text = log();
    QVERIFY(text.contains(u" Create new dir : E:\\SAVED\\ ---> OK "_s));
    QVERIFY(text.contains(u"-DATA saving finished : Ok"_s));
    // The preparation program's start is recorded as a run action.
    QVERIFY(transcript().contains(u"act|run|"_s));
}

void TestKestraveRuns::selfExtractingWithoutUpdate()
{
    // Left by an earlier run: both go before the new archive is built.
    writeText(m_home + u"/Sas_Zip/Docs.zip"_s, u"old"_s);
    writeText(m_home + u"/Sas_Zip/Docs.exe"_s, u"old"_s);
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nupdate=0\nsfx=1\n"
              u"stitre=Restore me\n"_s);
    QCOMPARE(run({u"4"_s}), 0);
    // With sfx=1 the destination receives an .exe carrying the same date prefix.
    QVERIFY(QFile::exists(e(u"0703Docs.exe"_s)));
    // update=0, so the work ZIP is not kept after the run.
    QVERIFY(!QFile::exists(m_home + u"/Sas_Zip/Docs.zip"_s));
    // No filter or exclusion is set, so all three files from makeData are present, b.tmp included.
    QCOMPARE(readArchive(e(u"0703Docs.exe"_s)).names,
             (QStringList{u"Data/Sub/c.txt"_s, u"Data/a.txt"_s, u"Data/b.tmp"_s}));
    const QString text = log();
    QVERIFY(text.contains(u"SFX Conversion : Docs.exe ["_s));
    QVERIFY(text.contains(u"   Creation of : 0703Docs.exe"_s));
}

void TestKestraveRuns::updateKeepsEntries()
{
    // update=1 and sfx=1: the first run must leave Docs.zip in the work folder for the second run
    // to update.
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nupdate=1\nsfx=1\n"_s);
    QCOMPARE(run({u"4"_s}), 0);
    // Update on: the work archive is kept (converted back to ZIP) and only updated next time,
    // so a file removed from the data folder stays in the archive.
    QVERIFY(QFile::exists(m_home + u"/Sas_Zip/Docs.zip"_s));
    QVERIFY(!QFile::exists(m_home + u"/Sas_Zip/Docs.exe"_s));
    // The data folder changes between runs: one file is removed and one is added.
    QVERIFY(QFile::remove(c(u"Data/b.tmp"_s)));
    writeText(c(u"Data/new.txt"_s), u"new"_s);
    // The first run's output is deleted so that the archive read next comes from the second run.
    QFile::remove(e(u"0703Docs.exe"_s));
    QCOMPARE(run({u"4"_s}), 0);
    // The updated archive still holds b.tmp from the kept work ZIP and gains new.txt.
    QCOMPARE(readArchive(e(u"0703Docs.exe"_s)).names,
             (QStringList{u"Data/Sub/c.txt"_s, u"Data/a.txt"_s, u"Data/b.tmp"_s, u"Data/new.txt"_s}));

    // Update off: built anew, the removed file is gone.
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nupdate=0\nsfx=1\n"_s);
    QFile::remove(e(u"0703Docs.exe"_s));
    QCOMPARE(run({u"4"_s}), 0);
    QCOMPARE(readArchive(e(u"0703Docs.exe"_s)).names,
             (QStringList{u"Data/Sub/c.txt"_s, u"Data/a.txt"_s, u"Data/new.txt"_s}));
}

// Columns: a stored permanent password, whether Ctrl is reported held, the scripted answers,
// whether the archive ends up encrypted, whether the password question appears, and the log lines
// expected.
void TestKestraveRuns::password_data()
{
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("logLines");
    // A stored permanent password encrypts the archive without any question being asked.
    QTest::newRow("permanent password") << true << false << QStringList{} << true << false << QString();
    // Holding Ctrl brings the question back despite the permanent password. Yes, followed by the
    // same text twice, gives an encrypted archive.
    QTest::newRow("Ctrl held: asked anyway")
        << true << true << QStringList{u"Yes"_s, u"text:secret"_s, u"text:secret"_s} << true << true
        << u" Type of a password by user\n"_s;
    // The two entries differ, so no password is set. The final OK acknowledges the error message.
    QTest::newRow("entries differ") << false << false
                                    << QStringList{u"Yes"_s, u"text:secret"_s, u"text:other"_s, u"OK"_s}
                                    << false << true
                                    << u" Type of a password by user\n Wrong password. Abandon...\n"_s;
    // Answering No leaves the archive unencrypted and writes no password lines to the log.
    QTest::newRow("no password wanted")
        << false << false << QStringList{u"No"_s} << false << true << QString();
}

void TestKestraveRuns::password()
{
    QFETCH(bool, permanent);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, script);
    QFETCH(bool, encrypted);
    QFETCH(bool, asked);
    QFETCH(QString, logLines);
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nupdate=0\npass=1\n"_s);
    if (permanent) {
        IniFile settings(m_home + u"/kestrave.ini"_s);
        // The permanent password is written into the same kestrave.ini before the run reads it.
        QVERIFY(PermanentPassword::store(settings, u"perm-pass"_s));
    }
    // A person answers at the window: an unattended run without a password builds nothing.
    QStringList env{u"KESTRAVE_UNATTENDED=0"_s};
    if (ctrl)
        env.append(u"KESTRAVE_CTRL=1"_s);
    QCOMPARE(run({u"4"_s}, script, env), 0);
    const ArchiveView archive = readArchive(e(u"0703Docs.zip"_s));
    // Whichever way the password goes, all three data files are archived.
    QCOMPARE(archive.names.size(), 3);
    QCOMPARE(archive.encrypted, encrypted);
    QCOMPARE(transcript().contains(u"ask|confirmation|Yes+No|Do you want a password for this archive ?|"_s),
             asked);
    // The password boxes carry their text in the caption only.
    QCOMPARE(transcript().count(u"ask|password|OK+Cancel||"_s), script.value(0) == u"Yes"_s ? 2 : 0);
    // An empty logLines column means the log must not mention a typed password at all.
    if (!logLines.isEmpty())
        QVERIFY2(log().contains(logLines), qPrintable(log()));
    else
        QVERIFY(!log().contains(u"Type of a password"_s));
    if (logLines.contains(u"Abandon"_s))
        QVERIFY(transcript().contains(u"Input different !! Password securisation canceled..."_s));
}

void TestKestraveRuns::purgeAtDestination_data()
{
    QTest::addColumn<int>("maxfile");
    QTest::addColumn<bool>("todayExists");
    QTest::addColumn<QStringList>("remaining");
    // Three old archives plus today's new one would make four against maxfile=3. Only the oldest,
    // 0103Docs.zip, is erased.
    QTest::newRow("maxfile reached") << 3 << false
                                     << QStringList{u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"0703Docs.zip"_s};
    // Today's name already exists, so the count is 3 old + 1 = 4 = maxfile. Nothing is erased and
    // today's file is replaced.
    QTest::newRow("maxfile reached with today's target")
        << 4 << true
        << QStringList{u"0103Docs.zip"_s, u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"0703Docs.zip"_s};
    // With maxfile=1 the oldest archive is still the only one erased: 0203 and 0303 remain,
    // although the count stays above one.
    QTest::newRow("maxfile 1") << 1 << false
                               << QStringList{u"0203Docs.zip"_s, u"0303Docs.zip"_s, u"0703Docs.zip"_s};
}

void TestKestraveRuns::purgeAtDestination()
{
    QFETCH(int, maxfile);
    QFETCH(bool, todayExists);
    QFETCH(QStringList, remaining);
    // File ages follow the names: 0103 gets the base time and each later name one more day, so
    // erasing the oldest by modification time removes 0103.
    const QDateTime base(QDate(2026, 3, 1), QTime(9, 0));
    const QStringList old{u"0103Docs.zip"_s, u"0203Docs.zip"_s, u"0303Docs.zip"_s};
    for (int i = 0; i < old.size(); ++i) {
        writeText(e(old.at(i)), u"old"_s);
        QFile f(e(old.at(i)));
        // QFileDevice::setFileTime needs an open file. Opening in append mode leaves the "old"
        // content in place.
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.setFileTime(base.addDays(i), QFileDevice::FileModificationTime));
    }
    if (todayExists)
        writeText(e(u"0703Docs.zip"_s), u"this morning"_s);
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\n"
              u"update=0\nmaxfile="_s +
                  QString::number(maxfile) + u"\n"_s);
    QCOMPARE(run({u"4"_s}), 0);
    // QDir::Files with QDir::Name returns only file names, sorted, which matches the order of the
    // remaining column.
    QCOMPARE(QDir(e(u""_s)).entryList(QDir::Files, QDir::Name), remaining);
    // Today's archive is the new one.
    QCOMPARE(readArchive(e(u"0703Docs.zip"_s)).names.size(), 3);
    const QString text = log();
    // Four characters are allowed for the date prefix before the archive name in the search
    // pattern.
    QVERIFY(text.contains(u"-Search old archive file :  [ %1 , E:\\ , ????Docs* ] "_s.arg(maxfile)));
    if (todayExists)
        QVERIFY(!text.contains(u"Erasure of"_s));
    else
        QVERIFY2(text.contains(u" Erasure of : E:\\0103Docs.zip ---> OK \n"_s), qPrintable(text));
}

void TestKestraveRuns::missingDataFolder_data()
{
    // The run starts in a folder full of other files (the test's folder): none of them may be
    // taken for the missing data.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("queryFile");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("archive");
    // A numbered query with paths not stored, pointing at a folder that does not exist.
    QTest::newRow("numbered query, paths not stored")
        << u"[general]\ntimeoutsec=1\n[12]\ndata=C:\\Gone\nfilter=*.*\narch=Docs\ndest=E:\\\n"
           u"storepath=0\nsubdir=1\nupdate=0\n"_s
        << QString() << u"12"_s << u"0703Docs.zip"_s;
    // A query file whose only entry points at the missing folder.
    QTest::newRow("query file entry, paths not stored")
        << u"[general]\ntimeoutsec=1\n"_s
        << u"[divers]\narch=Gone\ndest=E:\\\nupdate=0\nstorepath=1\nsubdir=1\n[add]\n1=C:\\Gone\\*.*<>01\n"_s
        << u"C:\\Jobs\\gone.ksv"_s << u"0703Gone.zip"_s;
}

void TestKestraveRuns::missingDataFolder()
{
    QFETCH(QString, settings);
    QFETCH(QString, queryFile);
    QFETCH(QString, argument);
    QFETCH(QString, archive);
    writeText(m_home + u"/kestrave.ini"_s, settings);
    // The query file is written only for the row that uses one.
    if (!queryFile.isEmpty())
        writeText(c(u"Jobs/gone.ksv"_s), queryFile);
    // Any exit code from zero up is accepted. The outcome is judged by the archive and the log.
    QVERIFY(run({argument}) >= 0);

    // The sandbox folder the run starts in holds other files, such as the script and the drive
    // table. The archive must contain none of them.
    QVERIFY2(readArchive(e(archive)).names.isEmpty(), qPrintable(readArchive(e(archive)).names.join(u',')));
    const QString text = log();
    QVERIFY2(text.contains(u"-DATA Saving uncomplet : Error(s) detected"_s), qPrintable(text));
    QVERIFY(!text.contains(u"-DATA saving finished : Ok"_s));
}

void TestKestraveRuns::scriptedApplicationChoice()
{
    // Answers come from a script and the run is not unattended: nobody clicks a folder in the
    // list, so the last folder found is kept and the run goes on.
    writeText(c(u"P1/tool"_s), u"1"_s);
    writeText(c(u"P2/tool"_s), u"2"_s);
    writeText(c(u"P1/conf.ini"_s), u"one"_s);
    writeText(c(u"P2/conf.ini"_s), u"two"_s);
    const QString ksv = c(u"Jobs/app.ksv"_s);
    // The query file gives NameExeKsv but no PatchExeKsv, so the folder has to be found by
    // searching.
    writeText(ksv, u"[divers]\narch=App\ndest=E:\\\nupdate=0\nstorepath=0\n[add]\n1=conf.ini\n"
                   u"[application]\nNameExeKsv=tool\n"_s);
    writeText(m_home + u"/kestrave.ini"_s, u"[general]\ntimeoutsec=1\n"_s);
    QCOMPARE(run({u"C:\\Jobs\\app.ksv"_s}, {u"OK"_s}, {u"KESTRAVE_UNATTENDED=0"_s}), 0);
    QVERIFY(transcript().contains(u"KESTRAVE find several paths for this application."_s));
    // The chosen folder is written back to the query file as PatchExeKsv. Either candidate is
    // accepted.
    const QString chosen = IniFile(ksv).readString(u"application"_s, u"PatchExeKsv"_s);
    QVERIFY2(chosen == u"C:\\P1"_s || chosen == u"C:\\P2"_s, qPrintable(chosen));
    // A single conf.ini is archived, the one from the chosen folder.
    QCOMPARE(readArchive(e(u"0703App.zip"_s)).names, QStringList{u"conf.ini"_s});
}

QTEST_GUILESS_MAIN(TestKestraveRuns)
#include "test_kestrave_runs.moc"
