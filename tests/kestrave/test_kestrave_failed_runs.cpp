// Runs of the real kestrave executable that go wrong: a full work folder, an archive too large
// for its medium, an update whose build fails, a password nobody gives, left-out files, several
// runs sharing one work folder, runs killed midway. Whatever happens, the dated archives already
// on the destination survive until a new complete archive is there, and the log says why a run
// failed.
#include "PermanentPassword.h"
#include "WorkFolderLocks.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

// Temporary files of the runner and its engine: "ZipTmp…" and the hidden ".NAME.PID.XXXXXX".
QStringList writerLeftovers(const QString& folder)
{
    // Hidden is needed because the engine's temporary names start with a dot. The second pattern
    // matches any dotted name whose last dot is followed by exactly six characters, such as
    // ".Docs.zip.1234.Ab12Cd".
    return QDir(folder).entryList({QStringLiteral("ZipTmp*"), QStringLiteral(".*.*.??????")},
                                  QDir::Files | QDir::Hidden);
}

// Entry names (sorted); empty when the file is missing or no readable archive. With `test`, every
// entry is also read back and checked, and a damaged archive gives an empty list.
QStringList archiveNames(const QString& path, bool test = false)
{
    // A missing path or a folder gives an empty list before ZipMaster is touched, so a comparison
    // with an expected list fails cleanly instead of erroring.
    if (!QFileInfo(path).isFile())
        return {};
    ZipMaster zip;
    zip.setFileName(path);
    // Test() is only called when asked for; any nonzero result counts as damage. Without `test`, a
    // listing that opens but has unreadable data still yields names.
    if (test && zip.Test() != 0)
        return {};
    QStringList names;
    for (const ZipEntry& e : zip.ZipContents())
        names.append(e.FileName);
    // Sorting makes the comparison independent of the order inside the archive. Sorting is case
    // sensitive, so "Sub/c.txt" comes before "a.txt" ('S' is below 'a'), which is why the expected
    // lists are written in that order.
    names.sort();
    return names;
}

bool isRoot()
{
    // The effective uid decides, so the tests that mount a tmpfs or change owners skip themselves
    // unless the suite runs as root.
    return ::geteuid() == 0;
}

// Each value names one row of faults_data and selects the setup branch in faults().
enum class Fault
{
    WorkFolderFull,
    TooLargeAbort,
    PurgeMakesRoom,
    UpdateBuildFails,
    UpdateArchiveDamaged,
    PasswordNobodyGives,
    PasswordKeyMissing,
    FileLeftOut,
    WorkFolderNotWritable,
};

} // namespace

// Registers Fault with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Fault)

class TestKestraveFailedRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void faults_data();
    void faults();
    void runsAtOnce();
    void sameArchiveWaits();
    void workFolderFillLevels();
    void killedRuns();

private:
    QProcess* start(const QStringList& args, const QString& now = u"2026-03-07T14:03:05"_s,
                    const QStringList& script = {}, const QStringList& extraEnv = {});
    int run(const QStringList& args, const QString& now = u"2026-03-07T14:03:05"_s,
            const QStringList& script = {}, const QStringList& extraEnv = {});
    static int finish(QProcess* p, int timeoutMs = 120000);
    QString c(const QString& rel) const { return m_dir->path(u"c/"_s + rel); }
    QString e(const QString& rel) const { return m_dir->path(u"e/"_s + rel); }
    QString work() const { return m_home + u"/Sas_Zip"_s; }
    QString log() const { return QString::fromUtf8(readFile(m_home + u"/kestrave.log"_s)); }
    // The drive table, with a capacity for E (0: none).
    void writeDrives(qint64 capacityE);
    // Two dated archives on E, 0503 older than 0603; returns their contents by name.
    QHash<QString, QByteArray> placeOldArchives(qsizetype olderSize = 40);
    // A small tmpfs over the work folder; false (and a skip) when it cannot be mounted.
    bool mountWorkFolder(const QString& size);

    // Runs the program as the plain user 65534 (root only): folders it must reach are opened.
    void runAsPlainUser();

    std::unique_ptr<Sandbox> m_dir;
    QString m_home;
    bool m_plainUser = false;
    QString m_mounted;
    QList<QProcess*> m_processes;
};

// Qt calls this before every test function and every data row, so each one starts from a fresh
// sandbox.
void TestKestraveFailedRuns::init()
{
    m_dir = std::make_unique<Sandbox>();
    QVERIFY(m_dir->isValid());
    m_home = m_dir->path(u"home"_s);
    QDir().mkpath(m_home);
    QDir().mkpath(c(u""_s));
    QDir().mkpath(e(u""_s));
    writeDrives(0);
    // a.txt and Sub/c.txt are the two entries that every archive built from C:\Data is expected to
    // hold.
    writeText(c(u"Data/a.txt"_s), u"alpha alpha alpha alpha"_s);
    writeText(c(u"Data/Sub/c.txt"_s), u"gamma"_s);
}

void TestKestraveFailedRuns::cleanup()
{
    // Every process from start() is owned by m_processes. A run still going after a failed check
    // is killed and reaped here, before the sandbox it writes into is removed.
    for (QProcess* p : std::as_const(m_processes)) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
        delete p;
    }
    m_processes.clear();
    m_plainUser = false;
    if (!m_mounted.isEmpty()) {
        // A lazy unmount detaches the tmpfs even if something still holds it open, so removing the
        // sandbox afterwards deletes real folders.
        QProcess::execute(u"umount"_s, {u"-l"_s, m_mounted});
        m_mounted.clear();
    }
    m_dir.reset();
}

void TestKestraveFailedRuns::writeDrives(qint64 capacityE)
{
    // E gets the capacity the test asks for; 0 leaves it without one. C and F are plain folders of
    // the sandbox.
    QVERIFY(m_dir->writeDrives(DriveTable()
                                   .fixed(u'C', c(u""_s))
                                   .fixed(u'E', e(u""_s), capacityE)
                                   .fixed(u'F', m_dir->path(u"f"_s))));
}

QHash<QString, QByteArray> TestKestraveFailedRuns::placeOldArchives(qsizetype olderSize)
{
    // The two archives get modification times one day apart (5 and 6 March, 09:00), so 0503 is
    // older by its date as well as by its name.
    const QDateTime base(QDate(2026, 3, 5), QTime(9, 0));
    QHash<QString, QByteArray> old;
    old.insert(u"0503Docs.zip"_s, randomBytes(olderSize, 5));
    old.insert(u"0603Docs.zip"_s, QByteArray("the archive of the sixth"));
    int day = 0;
    for (const QString& name : {u"0503Docs.zip"_s, u"0603Docs.zip"_s}) {
        writeFile(e(name), old.value(name));
        QFile f(e(name));
        // The file is opened for appending only because setFileTime needs an open file; nothing is
        // written, so the bytes stay as placed.
        if (f.open(QIODevice::Append))
            f.setFileTime(base.addDays(day), QFileDevice::FileModificationTime);
        ++day;
    }
    return old;
}

bool TestKestraveFailedRuns::mountWorkFolder(const QString& size)
{
    if (!isRoot())
        return false;
    // The mount point must exist before mount is called. m_mounted is set only after mount
    // succeeds, so cleanup never unmounts what was not mounted.
    QDir().mkpath(work());
    if (QProcess::execute(u"mount"_s,
                          {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size="_s + size, u"tmpfs"_s, work()}) != 0)
        return false;
    m_mounted = work();
    return true;
}

void TestKestraveFailedRuns::runAsPlainUser()
{
    m_plainUser = true;
    const QString own = m_dir->path(u"plain"_s);
    for (const QString& folder :
         QStringList{own, own + u"/run"_s, own + u"/.config"_s, own + u"/.local/share"_s}) {
        QDir().mkpath(folder);
        // The plain user's home, config, data and runtime folders belong to uid and gid 65534, so
        // the program can write its own state there.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    }
    // The XDG Base Directory specification expects the runtime folder to be owned by the user and
    // have mode 0700.
    QVERIFY(::chmod(QFile::encodeName(own + u"/run"_s).constData(), 0700) == 0);
    // The sandbox root, the program folder and E are opened to everyone. A work folder created
    // earlier by root keeps root's permissions.
    for (const QString& open : QStringList{m_dir->path(), m_home, e(u""_s)})
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
}

QProcess* TestKestraveFailedRuns::start(const QStringList& args, const QString& now,
                                        const QStringList& script, const QStringList& extraEnv)
{
    auto* p = new QProcess;
    m_processes.append(p);
    // extraEnv is applied after the script and the date, so a caller can override them. The
    // plain-user variables are set last and win over both.
    ProgramEnvironment env = m_dir->programEnvironment().home(m_home).now(now);
    if (!script.isEmpty()) {
        // The file number is the count of processes started so far, so two scripted runs in one
        // test never share a script file.
        const QString file = m_dir->path(u"script-%1.txt"_s.arg(m_processes.size()));
        writeText(file, script.join(u'\n') + u'\n');
        env.script(file);
    }
    env.set(extraEnv);
    const QString program = programPath(u"kestrave"_s);
    if (m_plainUser) {
        const QString own = m_dir->path(u"plain"_s);
        env.set(u"HOME"_s, own);
        env.set(u"XDG_CONFIG_HOME"_s, own + u"/.config"_s);
        env.set(u"XDG_DATA_HOME"_s, own + u"/.local/share"_s);
        env.set(u"XDG_RUNTIME_DIR"_s, own + u"/run"_s);
    }
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_dir->path());
    // The run's standard error goes straight to the test's own, so program messages appear in the
    // test output.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // setpriv drops to uid and gid 65534 and clears the supplementary groups before the program
    // starts.
    if (m_plainUser)
        p->start(u"setpriv"_s,
                 QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, program} + args);
    else
        p->start(program, args);
    return p;
}

int TestKestraveFailedRuns::finish(QProcess* p, int timeoutMs)
{
    // A run that does not start within 10 s, or does not end within the timeout, is killed and
    // reaped and gives -1.
    if (!p->waitForStarted(10000) || !p->waitForFinished(timeoutMs)) {
        p->kill();
        p->waitForFinished();
        return -1;
    }
    // A crash or kill also gives -1, so QCOMPARE(run(...), 0) fails unless the program exits
    // normally with code 0.
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
}

int TestKestraveFailedRuns::run(const QStringList& args, const QString& now, const QStringList& script,
                                const QStringList& extraEnv)
{
    return finish(start(args, now, script, extraEnv));
}

// ------------------------------------------------------------------------------------------

void TestKestraveFailedRuns::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("maxfile");
    // Lines fed to the program's dialogs through the script file, such as "Abort".
    QTest::addColumn<QStringList>("script");
    // What the destination holds afterwards; the old archives keep their bytes.
    QTest::addColumn<QStringList>("remaining");
    // Texts that must each appear somewhere in the log of the failing run.
    QTest::addColumn<QStringList>("logLines");

    const QStringList both{u"0503Docs.zip"_s, u"0603Docs.zip"_s};
    const QString notBuilt =
        u"-Archive Docs.zip NOT built: nothing is copied and the old archives are kept."_s;
    const QString noPassword = u"-This query asks for a password and none was given"_s;

    QTest::newRow("work folder full")
        << Fault::WorkFolderFull << 2 << QStringList{} << both
        << QStringList{u"Disk full: not enough free space to write"_s, notBuilt};
    // With maxfile 1, only one archive may stay, so the program weighs erasing the old ones and
    // then asks. "Abort" is the answer given.
    QTest::newRow("too large for the medium, maxfile 1, Abort")
        << Fault::TooLargeAbort << 1 << QStringList{u"Abort"_s} << both
        << QStringList{u"-Erasing old archives would not make room for the new archive: they are kept."_s};
    QTest::newRow("room of the oldest archive needed")
        << Fault::PurgeMakesRoom << 2 << QStringList{} << QStringList{u"0603Docs.zip"_s, u"0703Docs.zip"_s}
        << QStringList{
               u"-Not enough room for the new archive at the destination: old archive(s) erased first."_s,
               u" Erasure of : E:\\0503Docs.zip ---> OK "_s, u"-DATA saving finished : Ok"_s};
    QTest::newRow("update, build fails on a full work folder")
        << Fault::UpdateBuildFails << 2 << QStringList{} << both
        << QStringList{u"Disk full: not enough free space to write"_s, notBuilt};
    // The work archive starts with a zip local-header signature but holds no valid archive, so an
    // update from it cannot be built.
    QTest::newRow("update, work archive damaged")
        << Fault::UpdateArchiveDamaged << 2 << QStringList{} << both << QStringList{notBuilt};
    QTest::newRow("password nobody gives")
        << Fault::PasswordNobodyGives << 2 << QStringList{} << both << QStringList{noPassword};
    QTest::newRow("permanent password without its key")
        << Fault::PasswordKeyMissing << 2 << QStringList{} << both
        << QStringList{u" The permanent password cannot be deciphered on this computer."_s, noPassword};
    // The new archive is still made and the old one is erased under maxfile 2, but the unreadable
    // file is logged.
    QTest::newRow("file left out") << Fault::FileLeftOut << 2 << QStringList{}
                                   << QStringList{u"0603Docs.zip"_s, u"0703Docs.zip"_s}
                                   << QStringList{u"Cannot read the file C:\\Data\\gone.txt"_s};
    QTest::newRow("work folder not writable (plain user)")
        << Fault::WorkFolderNotWritable << 2 << QStringList{} << both
        << QStringList{u"(Permission denied)"_s};
}

void TestKestraveFailedRuns::faults()
{
    QFETCH(Fault, fault);
    QFETCH(int, maxfile);
    QFETCH(QStringList, script);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, logLines);

    // Only the two update rows set update=1 and only the two password rows set pass=1.
    const bool update = fault == Fault::UpdateBuildFails || fault == Fault::UpdateArchiveDamaged;
    const bool password = fault == Fault::PasswordNobodyGives || fault == Fault::PasswordKeyMissing;
    QString settings =
        u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nstorepath=0\nsubdir=1\n"
        u"maxfile=%1\nupdate=%2\npass=%3\n"_s.arg(maxfile)
            .arg(update ? 1 : 0)
            .arg(password ? 1 : 0);
    QHash<QString, QByteArray> old = placeOldArchives(fault == Fault::PurgeMakesRoom ? 30000 : 40);
    // With storepath=0 and subdir=1, entries have no "Data/" prefix, unlike sameArchiveWaits,
    // whose settings leave storepath out.
    QStringList entries{u"Sub/c.txt"_s, u"a.txt"_s};
    // Written now because the UpdateBuildFails branch runs the program before the final write. The
    // PasswordKeyMissing branch appends to `settings`, so it is written again below.
    writeText(m_home + u"/kestrave.ini"_s, settings);

    switch (fault) {
    case Fault::WorkFolderFull:
        if (!mountWorkFolder(u"128k"_s))
            QSKIP("needs root to mount a small tmpfs over the work folder");
        writeFile(c(u"Data/big.bin"_s), randomBytes(512 * 1024, 1));
        break;
    case Fault::TooLargeAbort:
        // 1000 bytes free; erasing the oldest archive would give 40 more.
        writeFile(c(u"Data/big.bin"_s), randomBytes(20000, 2));
        // Capacity 40 + 24 + 1000 = 1064. The two old archives take 64 bytes, 1000 stay free, and
        // 20000 random bytes do not fit even after the 40-byte archive is gone.
        writeDrives(40 + old.value(u"0603Docs.zip"_s).size() + 1000);
        break;
    case Fault::PurgeMakesRoom:
        // 5000 bytes free; erasing the oldest archive gives 30000 more, enough for the new one.
        writeFile(c(u"Data/big.bin"_s), randomBytes(20000, 3));
        // Capacity 30000 + 24 + 5000 = 35024. After the 30000-byte archive is erased, 35000 bytes
        // are free for an archive of about 20000 bytes.
        writeDrives(30000 + old.value(u"0603Docs.zip"_s).size() + 5000);
        entries.append(u"big.bin"_s);
        entries.sort();
        break;
    case Fault::UpdateBuildFails:
        if (!mountWorkFolder(u"128k"_s))
            QSKIP("needs root to mount a small tmpfs over the work folder");
        // Yesterday's run built the work archive and copied it; today's data no longer fits.
        QCOMPARE(run({u"4"_s}, u"2026-03-06T14:00:00"_s), 0);
        QVERIFY(QFile::exists(work() + u"/Docs.zip"_s));
        old.insert(u"0603Docs.zip"_s, readFile(e(u"0603Docs.zip"_s)));
        // 512 KiB of random bytes barely compresses, so today's update cannot fit in the 128 KiB
        // tmpfs.
        writeFile(c(u"Data/big.bin"_s), randomBytes(512 * 1024, 4));
        break;
    case Fault::UpdateArchiveDamaged:
        writeFile(work() + u"/Docs.zip"_s, QByteArray("PK\3\4 not an archive after all"));
        break;
    case Fault::PasswordNobodyGives:
        break;
    case Fault::PasswordKeyMissing: {
        // Stored with a key this run cannot see (another user's, or deleted since).
        const QString stored = PermanentPassword::encipher(u"perm-pass"_s, m_dir->path(u"elsewhere.key"_s));
        QVERIFY(!stored.isEmpty());
        settings += u"[div]\ndateinstall="_s + stored + u'\n';
        break;
    }
    case Fault::WorkFolderNotWritable:
        if (!isRoot())
            QSKIP("drops to the plain user 65534, which needs root");
        // The work folder belongs to root; the run is the plain user's.
        QDir().mkpath(work());
        runAsPlainUser();
        break;
    case Fault::FileLeftOut:
        // A link whose file is gone: listed, then unreadable.
        QVERIFY(QFile::link(c(u"Data/nowhere.txt"_s), c(u"Data/gone.txt"_s)));
        break;
    }
    writeText(m_home + u"/kestrave.ini"_s, settings);
    // The earlier run in the update case also logged, so only this run's lines are kept.
    QFile::remove(m_home + u"/kestrave.log"_s);

    // The exit code is 0 in every row, failed ones included: the failure shows only in the log and
    // on E.
    QCOMPARE(run({u"4"_s}, u"2026-03-07T14:03:05"_s, script), 0);

    // An exact match, so any stray file on E, such as a temporary one, fails the row.
    QCOMPARE(QDir(e(u""_s)).entryList(QDir::Files, QDir::Name), remaining);
    for (const QString& name : remaining) {
        if (old.contains(name))
            QCOMPARE(readFile(e(name)), old.value(name));
    }
    if (remaining.contains(u"0703Docs.zip"_s))
        QCOMPARE(archiveNames(e(u"0703Docs.zip"_s), true), entries);
    const QString text = log();
    for (const QString& line : logLines)
        QVERIFY2(text.contains(line), qPrintable(line + u"\n--- log:\n"_s + text));
    // Only PurgeMakesRoom logs the Ok line. FileLeftOut builds 0703Docs.zip yet must not report
    // Ok.
    const bool ok = text.contains(u"-DATA saving finished : Ok"_s);
    QCOMPARE(ok, fault == Fault::PurgeMakesRoom);
    if (fault == Fault::UpdateBuildFails)
        QVERIFY(!archiveNames(work() + u"/Docs.zip"_s, true).isEmpty()); // yesterday's work archive intact
}

// ------------------------------------------------------------------------------------------

void TestKestraveFailedRuns::runsAtOnce()
{
    // Three queries, three archives, one program folder. The second and third start while the
    // first is writing its temporary file in the work folder.
    writeFile(c(u"One/big.bin"_s), randomBytes(48 * 1024 * 1024, 21));
    // The three sizes make the first run last long enough for the other two to start during it.
    writeFile(c(u"Two/two.txt"_s), randomBytes(300000, 22));
    writeFile(c(u"Three/three.txt"_s), QByteArray("third line of text\n").repeated(400000));
    writeText(m_home + u"/kestrave.ini"_s, u"[general]\ntimeoutsec=1\n"
                                           u"[1]\ndata=C:\\One\narch=One\ndest=E:\\\nupdate=0\n"
                                           u"[2]\ndata=C:\\Two\narch=Two\ndest=E:\\\nupdate=0\n"
                                           u"[3]\ndata=C:\\Three\narch=Three\ndest=E:\\\nupdate=0\n"_s);
    // The work folder is created up front, so the poll below has a folder to list.
    QDir().mkpath(work());

    QProcess* first = start({u"1"_s});
    QVERIFY(first->waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    // The work archive is written to a hidden temporary file beside it (".One.zip.PID.XXXXXX").
    while (QDir(work()).entryList({u".One.zip.*"_s}, QDir::Files | QDir::Hidden).isEmpty() &&
           clock.elapsed() < 60000 && !ended)
        ended = first->waitForFinished(1);
    QVERIFY2(!ended, qPrintable(u"the first run ended before the others could start\n"_s + log()));
    QProcess* second = start({u"2"_s});
    QProcess* third = start({u"3"_s});
    QCOMPARE(finish(first), 0);
    QCOMPARE(finish(second), 0);
    QCOMPARE(finish(third), 0);

    // No storepath here, so each entry keeps its source folder name.
    QCOMPARE(archiveNames(e(u"0703One.zip"_s), true), QStringList{u"One/big.bin"_s});
    QCOMPARE(archiveNames(e(u"0703Two.zip"_s), true), QStringList{u"Two/two.txt"_s});
    QCOMPARE(archiveNames(e(u"0703Three.zip"_s), true), QStringList{u"Three/three.txt"_s});
}

void TestKestraveFailedRuns::sameArchiveWaits()
{
    // Another run holds the work archive "Docs": this run may not touch it until it is free.
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\nupdate=0\n"_s);
    QDir().mkpath(work());
    writeFile(work() + u"/Docs.zip"_s, QByteArray("the other run's archive in the making"));
    auto other = std::make_unique<WorkArchiveLock>();
    // The lock is held by this test process for "Docs" in the work folder, as another run would
    // hold it.
    QVERIFY(other->acquire(work(), u"Docs"_s, {}, {}, {}));

    QProcess* p = start({u"4"_s});
    QVERIFY(p->waitForStarted(10000));
    // Still running after 4 s shows the run is waiting rather than failing or overwriting.
    QVERIFY2(!p->waitForFinished(4000), "the run did not wait for the work archive");
    QCOMPARE(readFile(work() + u"/Docs.zip"_s), QByteArray("the other run's archive in the making"));
    QVERIFY(!QFile::exists(e(u"0703Docs.zip"_s)));

    // Releasing the lock must let the waiting run continue to a normal end.
    other.reset();
    QCOMPARE(finish(p), 0);
    QCOMPARE(archiveNames(e(u"0703Docs.zip"_s), true), (QStringList{u"Data/Sub/c.txt"_s, u"Data/a.txt"_s}));
    QVERIFY(log().contains(u"-Another run is building Docs in the work folder: waiting for it to end..."_s));
}

// ------------------------------------------------------------------------------------------

void TestKestraveFailedRuns::workFolderFillLevels()
{
    // A 1 MiB work folder filled to 30 levels; the new archive needs about 600 KiB. Whatever the
    // level, the old archives stay unless today's complete archive is on the destination.
    if (!mountWorkFolder(u"1m"_s))
        QSKIP("needs root to mount a small tmpfs over the work folder");
    // Random data keeps the archive near 600 KiB, against a 1 MiB tmpfs.
    writeFile(c(u"Data/big.bin"_s), randomBytes(600 * 1024, 7));
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\n"
              u"storepath=0\nsubdir=1\nmaxfile=2\nupdate=0\n"_s);
    const QStringList entries{u"Sub/c.txt"_s, u"a.txt"_s, u"big.bin"_s};
    int failed = 0;
    int built = 0;
    for (int level = 0; level < 30; ++level) {
        QDir(e(u""_s)).removeRecursively();
        QDir().mkpath(e(u""_s));
        const QHash<QString, QByteArray> old = placeOldArchives();
        QFile::remove(work() + u"/filler"_s);
        // Removed so that each level starts without a work archive from the last one.
        QFile::remove(work() + u"/Docs.zip"_s); // the last level's work archive
        QFile::remove(m_home + u"/kestrave.log"_s);
        // Filler is level × 1048576 / 30 bytes in integer arithmetic: level 15 gives 524288, level
        // 29 gives 1013623, so the later levels leave no room for the archive.
        writeFile(work() + u"/filler"_s, QByteArray(level * 1024 * 1024 / 30, 'f'));
        QCOMPARE(run({u"4"_s}), 0);

        const QString text = log();
        const QString where = u"level %1/30\n"_s.arg(level) + text;
        if (QFile::exists(e(u"0703Docs.zip"_s))) {
            ++built;
            QVERIFY2(archiveNames(e(u"0703Docs.zip"_s), true) == entries, qPrintable(where));
            QVERIFY2(text.contains(u"-DATA saving finished : Ok"_s), qPrintable(where));
            // In the built case, 0503 may have been erased under maxfile 2, but 0603 must keep its
            // bytes.
            QCOMPARE(readFile(e(u"0603Docs.zip"_s)), old.value(u"0603Docs.zip"_s));
        } else {
            ++failed;
            for (auto it = old.cbegin(); it != old.cend(); ++it)
                QVERIFY2(readFile(e(it.key())) == it.value(), qPrintable(it.key() + u" lost at "_s + where));
            QVERIFY2(text.contains(u"Disk full: not enough free space to write"_s), qPrintable(where));
            QVERIFY2(text.contains(u"NOT built: nothing is copied and the old archives are kept."_s),
                     qPrintable(where));
            QVERIFY2(!text.contains(u"-DATA saving finished : Ok"_s), qPrintable(where));
        }
        // Leftover temporary files are checked after both outcomes.
        QVERIFY2(writerLeftovers(work()).isEmpty(), qPrintable(where));
    }
    qInfo("fill levels: %d built, %d failed with the old archives intact", built, failed);
    // Both counts above zero show that the fill levels cover a successful build and a disk-full
    // failure.
    QVERIFY(built > 0);
    QVERIFY(failed > 0);
}

void TestKestraveFailedRuns::killedRuns()
{
    // Runs killed at 20 moments spread over a whole run: the destination never holds a partial
    // archive, the old archives survive unless today's complete one is there, and the next run
    // succeeds.
    writeFile(c(u"Data/big.txt"_s),
              QByteArray("a line of text that compresses well enough\n").repeated(400000));
    // The compressible text and the 4 MiB of random bytes make the run last long enough to be
    // killed at many moments.
    writeFile(c(u"Data/noise.bin"_s), randomBytes(4 * 1024 * 1024, 9));
    writeText(m_home + u"/kestrave.ini"_s,
              u"[general]\ntimeoutsec=1\n[4]\ndata=C:\\Data\narch=Docs\ndest=E:\\\n"
              u"storepath=0\nsubdir=1\nmaxfile=2\nupdate=1\n"_s);
    const QStringList entries{u"Sub/c.txt"_s, u"a.txt"_s, u"big.txt"_s, u"noise.bin"_s};

    QElapsedTimer clock;
    clock.start();
    // This timed run also leaves Docs.zip in the work folder, so every trial below is an update
    // from it.
    QCOMPARE(run({u"4"_s}, u"2026-03-06T14:00:00"_s), 0);
    const qint64 whole = clock.elapsed();
    QCOMPARE(archiveNames(e(u"0603Docs.zip"_s), true), entries);

    int intact = 0;
    for (int trial = 0; trial < 20; ++trial) {
        QDir(e(u""_s)).removeRecursively();
        QDir().mkpath(e(u""_s));
        // Each trial clears E and places the small old archives again; the work archive stays.
        const QHash<QString, QByteArray> old = placeOldArchives();
        // The data changes, so that the update has work to do.
        writeText(c(u"Data/a.txt"_s), u"alpha, trial %1"_s.arg(trial));

        QProcess* p = start({u"4"_s});
        QVERIFY(p->waitForStarted(10000));
        // The delay is 20 + whole × trial / 20 ms. With a 2000 ms run, trial 0 waits 20 ms, trial
        // 10 waits 1020 ms and trial 19 waits 1920 ms.
        QThread::msleep(quint64(20 + whole * trial / 20));
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished();

        const QString where = u"trial %1, killed after %2 ms"_s.arg(trial).arg(20 + whole * trial / 20);
        const bool today = QFile::exists(e(u"0703Docs.zip"_s));
        if (today)
            QVERIFY2(archiveNames(e(u"0703Docs.zip"_s), true) == entries, qPrintable(where));
        QVERIFY2(readFile(e(u"0603Docs.zip"_s)) == old.value(u"0603Docs.zip"_s), qPrintable(where));
        if (!today)
            QVERIFY2(readFile(e(u"0503Docs.zip"_s)) == old.value(u"0503Docs.zip"_s), qPrintable(where));
        else
            QVERIFY2(!QFile::exists(e(u"0503Docs.zip"_s)) ||
                         readFile(e(u"0503Docs.zip"_s)) == old.value(u"0503Docs.zip"_s),
                     qPrintable(where));
        // A killed run may leave ZipTmp files on E. Anything besides those and dated Docs archives
        // is a partial file under another name.
        for (const QString& name : QDir(e(u""_s)).entryList(QDir::Files))
            QVERIFY2(name.endsWith(u"Docs.zip"_s) || name.startsWith(u"ZipTmp"_s),
                     qPrintable(where + u' ' + name));

        QFile::remove(m_home + u"/kestrave.log"_s);
        // The following run must succeed despite what the killed run left behind.
        QCOMPARE(run({u"4"_s}), 0);
        QVERIFY2(archiveNames(e(u"0703Docs.zip"_s), true) == entries, qPrintable(where));
        QVERIFY2(log().contains(u"-DATA saving finished : Ok"_s), qPrintable(where + u'\n' + log()));
        // The next run's start and copy removed what the killed one left behind.
        QVERIFY2(writerLeftovers(work()).isEmpty(), qPrintable(where));
        QVERIFY2(writerLeftovers(e(u""_s)).isEmpty(), qPrintable(where));
        ++intact;
    }
    qInfo("kill -9 trials: %d of 20 with the old archives intact and the next run good", intact);
}

// This main runs the tests without a GUI application. The moc include that follows is needed
// because the class with Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestKestraveFailedRuns)
#include "test_kestrave_failed_runs.moc"
