// The quick folder backup without its window: a recording view watches the runs, scripted answers
// stand for the user, the simulated drives for the media.
#include "Drives.h"
#include "ExplPaths.h"
#include "IniFile.h"
#include "PermanentPassword.h"
#include "QuickBackup.h"
#include "QuickBackupTexts.h"
#include "QuickBackupView.h"
#include "Settings.h"
#include "ZipMaster.h"

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;
namespace T = ksv::QuickBackupTexts;

namespace {

// Stands in for the backup window: it keeps the last text of each field and lists of the lines
// added, so the tests can check what would be shown. Progress and per-file updates are ignored.
class RecordingView : public QuickBackupView
{
public:
    QString caption;
    QString windowHint;
    QString source;
    QString finalArchive;
    QString finalInfos;
    QString shownTarget;
    QStringList errors;
    QStringList inUse;
    QStringList processed;
    QStringList pictures;
    // Starts at 300 so the tests can see a successful run change it to 330.
    int clientHeight = 300;
    bool wide = false;
    // Counts requests to quit instead of quitting, so autoClose can compare the number.
    int quitRequests = 0;
    // Runs when the first processed files are shown (the engine is at work).
    std::function<void()> duringRun;

    void setCaption(const QString& text) override { caption = text; }
    void setWindowHint(const QString& hint) override { windowHint = hint; }
    void setSourceSpecification(const QString& text) override { source = text; }
    void setFinalArchive(const QString& text) override { finalArchive = text; }
    void setFinalInfos(const QString& text) override { finalInfos = text; }
    void setZippedFile(const QString&) override {}
    void setFileCount(const QString&) override {}
    void setProgress(int) override {}
    void showProgress(bool) override {}
    void showTarget(const QString& target) override { shownTarget = target; }
    void clearLists() override
    {
        errors.clear();
        inUse.clear();
        processed.clear();
    }
    void addErrorLine(const QString& line) override { errors << line; }
    int errorCount() const override { return int(errors.size()); }
    void addInUseLine(const QString& path) override { inUse << path; }
    int inUseCount() const override { return int(inUse.size()); }
    // The hook is moved out and cleared before it is called, so it runs only once even if it leads
    // to more processed files being added while it is still running.
    void addProcessedFiles(const QStringList& names) override
    {
        processed << names;
        if (duringRun) {
            auto once = std::move(duringRun);
            duringRun = nullptr;
            once();
        }
    }
    void sortProcessedFiles() override { processed.sort(); }
    void showPicture(const QString& fileName, bool running) override
    {
        // Each picture is recorded with " on" or " off" for its running flag, which lets autoClose
        // look for the error picture shown while running.
        pictures << fileName + (running ? u" on"_s : u" off"_s);
    }
    void setClientHeight(int height) override { clientHeight = height; }
    void widen() override { wide = true; }
    void quitAsQuitButton() override { ++quitRequests; }
};

// Lists an archive's entry names, sorted, with forward slashes. Folder entries end in '/', as the
// password test relies on.
QStringList entriesOf(const QString& archive)
{
    ZipMaster zip;
    zip.setFileName(archive);
    QStringList names;
    for (const ZipEntry& e : zip.ZipContents())
        names << e.FileName;
    names.sort();
    return names;
}

} // namespace

class TestQuickBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startRefusals_data();
    void startRefusals();
    void namesFollowOptions_data();
    void namesFollowOptions();
    void storesFolderNamesOrNot_data();
    void storesFolderNamesOrNot();
    void selfExtracting();
    void updateKeepsWorkArchive_data();
    void updateKeepsWorkArchive();
    void noMediumThenCancel();
    void tooLittleFreeSpace();
    void copyRefusedKeepsOlderArchive();
    void nothingToZip();
    void autoClose_data();
    void autoClose();
    void cancelDuringRun();
    void password_data();
    void password();
    void settingsAndLogAtQuit();

private:
    // A quick backup of argument, started and ready (the window's part done by hand).
    std::unique_ptr<QuickBackup> started(const QString& argument, const QString& target = u"E:\\Backups"_s);
    QString native(const QString& relative) const { return m_box->path(relative); }

    std::unique_ptr<Sandbox> m_box;
    // A member reused across test functions, which is why init assigns a fresh one.
    RecordingView m_view;
};

void TestQuickBackup::init()
{
    m_box = std::make_unique<Sandbox>();
    QVERIFY(m_box->isValid());
    // C and E are fixed drives and A is removable, each mapped onto a sandbox folder. a and e are
    // created so the drives have something behind them.
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .fixed(u'E', native(u"e"_s))
                .removable(u'A', native(u"a"_s))
                .install(m_box->drivesFile()));
    QDir().mkpath(native(u"a"_s));
    QDir().mkpath(native(u"e"_s));
    // The home under C puts the work folder at c/Kestrave/Sas_Zip. The fixed date makes the
    // day-first stamp 0503, and the empty Ctrl value means Ctrl is not held until the password
    // test sets it.
    setEnv("KESTRAVE_HOME", native(u"c/Kestrave"_s));
    setEnv("KESTRAVE_NOW", u"2026-03-05T10:00:00"_s);
    setEnv("KESTRAVE_CTRL", QString());
    // Questions are recorded in a transcript, and each test starts with no scripted answers unless
    // it sets some.
    m_box->useTranscript();
    m_box->useScript({});
    QVERIFY(writeText(native(u"c/Data/a.txt"_s), u"alpha alpha alpha"_s));
    QVERIFY(writeText(native(u"c/Data/sub/b.txt"_s), u"beta"_s));
    m_view = RecordingView{};
}

void TestQuickBackup::cleanup()
{
    // Returns the current folder to the application folder before the sandbox is deleted, so the
    // process is never left pointing into a folder that is being removed.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_box.reset();
}

std::unique_ptr<QuickBackup> TestQuickBackup::started(const QString& argument, const QString& target)
{
    // FormCreate must accept the argument before anything else. Any start other than Show yields a
    // null pointer, which the callers' QVERIFY(backup) catches.
    auto backup = std::make_unique<QuickBackup>(m_view, argument);
    if (backup->FormCreate() != QuickBackup::Start::Show)
        return {};
    // The target is set before start, the order the window would use.
    backup->setTarget(target);
    backup->start();
    return backup;
}

void TestQuickBackup::startRefusals_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("message");
    QTest::newRow("drive root") << u"-#C:\\"_s << int(QuickBackup::Start::RootRefused) << T::rootRefusal();
    // '@' is replaced below by the sandbox root plus '/', so "-#@c" names the host folder behind
    // drive C: its root.
    QTest::newRow("drive root, native")
        << u"-#@c"_s << int(QuickBackup::Start::RootRefused) << T::rootRefusal();
    QTest::newRow("missing folder") << u"-#C:\\Nowhere"_s << int(QuickBackup::Start::FolderMissing)
                                    << T::folderMissing(u"C:\\Nowhere"_s);
    QTest::newRow("outside the drives") << u"-#/proc/self"_s << int(QuickBackup::Start::OutsideDrives)
                                        << DosPath::outsideDrivesMessage(u"/proc/self"_s);
    QTest::newRow("a folder") << u"-#C:\\Data"_s << int(QuickBackup::Start::Show) << QString();
    QTest::newRow("a folder, native, trailing slash")
        << u"-#@c/Data/"_s << int(QuickBackup::Start::Show) << QString();
}

void TestQuickBackup::startRefusals()
{
    QFETCH(QString, argument);
    QFETCH(int, start);
    QFETCH(QString, message);
    // A row with an empty message is an accepted start, and only accepted starts go on to start().
    argument.replace(u"@"_s, m_box->path() + u"/"_s);
    QuickBackup backup(m_view, argument);
    QCOMPARE(int(backup.FormCreate()), start);
    const QStringList asked = questionsIn(m_box->transcript());
    if (message.isEmpty()) {
        QCOMPARE(asked, QStringList());
        backup.start();
        // The native form with a trailing slash ends up as the same "C:\Data" as the DOS form, and
        // the archive is named after the folder.
        QCOMPARE(backup.sourceFolder(), u"C:\\Data"_s);
        QCOMPARE(backup.archiveName(), u"Data"_s);
        // The window's start made the work folder.
        QVERIFY(QFileInfo(native(u"c/Kestrave/Sas_Zip"_s)).isDir());
    } else {
        // Each refusal shows one information box with a single OK button.
        QCOMPARE(asked, QStringList{askLine(u"information"_s, u"OK"_s, message, u"OK"_s)});
    }
}

void TestQuickBackup::namesFollowOptions_data()
{
    QTest::addColumn<bool>("dayFirst");
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("sfx");
    QTest::addColumn<QString>("finalArchive");
    // With 5 March, day first gives 0503 and month first gives 0305. Without the date only the
    // folder name is left, and sfx changes the extension to .Exe.
    QTest::newRow("day first") << true << true << false << u"E:\\Backups\\0503Data.Zip"_s;
    QTest::newRow("month first") << false << true << false << u"E:\\Backups\\0305Data.Zip"_s;
    QTest::newRow("no date") << true << false << false << u"E:\\Backups\\Data.Zip"_s;
    QTest::newRow("self-extracting") << true << true << true << u"E:\\Backups\\0503Data.Exe"_s;
}

void TestQuickBackup::namesFollowOptions()
{
    QFETCH(bool, dayFirst);
    QFETCH(bool, date);
    QFETCH(bool, sfx);
    QFETCH(QString, finalArchive);
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    // The options change after start, so UpdateDestination must run again for the names to follow
    // them.
    backup->dayFirst = dayFirst;
    backup->options.date = date;
    backup->options.sfx = sfx;
    backup->UpdateDestination();
    QCOMPARE(backup->finalArchive(), finalArchive);
    QCOMPARE(m_view.finalArchive, finalArchive);
    QCOMPARE(m_view.source, u"C:\\Data\\*.*"_s);
    // The work archive stays a lowercase .zip in the work folder whatever the final form is.
    QCOMPARE(backup->workArchive(), u"C:\\Kestrave\\Sas_Zip\\Data.zip"_s);

    // The run makes the dated archive on the target, and the work archive goes.
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList());
    // section(-1) keeps the part after the last backslash, for example "0503Data.Zip", and places
    // it under the real E:\Backups folder.
    const QString made = native(u"e/Backups/"_s) + finalArchive.section(u'\\', -1);
    QVERIFY2(QFileInfo::exists(made), qPrintable(made));
    QCOMPARE(QDir(native(u"c/Kestrave/Sas_Zip"_s)).entryList(QDir::Files), QStringList());
    QCOMPARE(m_view.caption, T::endCaption());
    // After a run, the shown name gains a size part that starts with two spaces and "[ ".
    QVERIFY(m_view.finalArchive.startsWith(finalArchive + u"  [ "_s));
    QCOMPARE(m_view.clientHeight, 330);
}

void TestQuickBackup::storesFolderNamesOrNot_data()
{
    QTest::addColumn<bool>("storepath");
    QTest::addColumn<bool>("subdir");
    QTest::addColumn<QStringList>("entries");
    // storepath keeps the "Data/" prefix on each entry, and subdir decides whether sub/b.txt is
    // included.
    QTest::newRow("folder names, sub-folders")
        << true << true << QStringList{u"Data/a.txt"_s, u"Data/sub/b.txt"_s};
    QTest::newRow("no folder names, sub-folders") << false << true << QStringList{u"a.txt"_s, u"sub/b.txt"_s};
    QTest::newRow("no folder names, no sub-folders") << false << false << QStringList{u"a.txt"_s};
}

void TestQuickBackup::storesFolderNamesOrNot()
{
    QFETCH(bool, storepath);
    QFETCH(bool, subdir);
    QFETCH(QStringList, entries);
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->options.storepath = storepath;
    backup->options.subdir = subdir;
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList());
    QCOMPARE(entriesOf(native(u"e/Backups/0503Data.Zip"_s)), entries);
    // The processed list shows full paths with folder names, else the file names.
    QCOMPARE(m_view.processed.first(), storepath ? u"C:\\Data\\a.txt"_s : u"a.txt"_s);
}

void TestQuickBackup::selfExtracting()
{
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->options.sfx = true;
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList());
    const QString exe = native(u"e/Backups/0503Data.Exe"_s);
    QVERIFY(QFileInfo::exists(exe));
    // The self-extracting file still opens as a ZIP, with the folder names stored by default.
    QCOMPARE(entriesOf(exe), (QStringList{u"Data/a.txt"_s, u"Data/sub/b.txt"_s}));
    const QStringList log = backup->log().lines();
    QVERIFY(std::any_of(log.begin(), log.end(),
                        [](const QString& l) { return l.startsWith(u"SFX Conversion : Data.exe ["_s); }));
    QVERIFY(log.contains(u"   Creation of : 0503Data.Exe ["_s + QString::number(QFileInfo(exe).size()) +
                         u"]  ---> OK "_s));
}

void TestQuickBackup::updateKeepsWorkArchive_data()
{
    QTest::addColumn<bool>("sfx");
    QTest::newRow("zip") << false;
    QTest::newRow("self-extracting") << true;
}

void TestQuickBackup::updateKeepsWorkArchive()
{
    QFETCH(bool, sfx);
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    // With update on, the work archive is kept after the run instead of being deleted.
    backup->options.update = true;
    backup->options.sfx = sfx;
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList());
    // The work archive stays for the next run, in its ZIP form.
    const QString work = native(u"c/Kestrave/Sas_Zip/Data.zip"_s);
    QVERIFY(QFileInfo::exists(work));
    // After conversion, no .exe stays in the work folder.
    QVERIFY(!QFileInfo::exists(native(u"c/Kestrave/Sas_Zip/Data.exe"_s)));

    // The second run finds it and only adds what is new.
    QVERIFY(writeText(native(u"c/Data/c.txt"_s), u"gamma"_s));
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList());
    // Only c.txt is new, so the second run adds exactly 1 file.
    QCOMPARE(backup->filesAdded(), 1);
    QCOMPARE(entriesOf(work), (QStringList{u"Data/a.txt"_s, u"Data/c.txt"_s, u"Data/sub/b.txt"_s}));
    // The copy on the target matches the work archive entry for entry.
    QCOMPARE(entriesOf(native(sfx ? u"e/Backups/0503Data.Exe"_s : u"e/Backups/0503Data.Zip"_s)),
             entriesOf(work));
}

void TestQuickBackup::noMediumThenCancel()
{
    // This table has no drive E, and removable A reports no medium.
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .removable(u'A', native(u"a"_s))
                .present(false)
                .install(m_box->drivesFile()));
    // The first medium prompt is answered OK and the repeated prompt Cancel.
    m_box->useScript({u"OK"_s, u"Cancel"_s});
    auto backup = started(u"-#C:\\Data"_s, u"A:\\"_s);
    QVERIFY(backup);
    backup->ZipButGo();
    const QString prompt = askLine(u"information"_s, u"OK+Cancel"_s, T::insertDisk(), u"OK"_s);
    const QString cancelled = askLine(u"information"_s, u"OK+Cancel"_s, T::insertDisk(), u"Cancel"_s);
    QCOMPARE(questionsIn(m_box->transcript()), (QStringList{prompt, cancelled}));
    // After the cancel the target falls back to C:\, and the archive is written there.
    QCOMPARE(backup->target(), u"C:\\"_s);
    QCOMPARE(m_view.shownTarget, u"C:\\"_s);
    QVERIFY(QFileInfo::exists(native(u"c/0503Data.Zip"_s)));
    QCOMPARE(m_view.errors, QStringList());
    // Drive C is no removable medium: no warning about one.
    QCOMPARE(m_view.finalInfos, T::endOfProcess());
}

void TestQuickBackup::tooLittleFreeSpace()
{
    // 64 KiB of random bytes barely compress, so the archive cannot fit the 10 KiB free on E.
    QVERIFY(writeFile(native(u"c/Data/big.bin"_s), randomBytes(64 * 1024)));
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .fixed(u'E', native(u"e"_s), 10 * 1024)
                .install(m_box->drivesFile()));
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->ZipButGo();
    QCOMPARE(questionsIn(m_box->transcript()),
             QStringList{askLine(u"information"_s, u"OK"_s, T::notEnoughSpace(), u"OK"_s)});
    // No copy, and the run is a failure, not a success.
    QCOMPARE(folderEntries(native(u"e"_s)), QStringList{u"Backups"_s});
    // No visible or hidden partial file is left on the target.
    QCOMPARE(QDir(native(u"e/Backups"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(m_view.errors, QStringList{T::notEnoughSpaceLog()});
    QCOMPARE(m_view.caption, T::failureCaption());
    QCOMPARE(m_view.finalInfos, T::nonexistentArchive());
    QVERIFY(m_view.wide);
    const QStringList log = backup->log().lines();
    QVERIFY(log.contains(T::notEnoughSpaceLog()));
    QVERIFY(!log.contains(T::dataSavingOk()));
    // The work archive is removed after the failure as well.
    QVERIFY(!QFileInfo::exists(native(u"c/Kestrave/Sas_Zip/Data.zip"_s)));
}

void TestQuickBackup::copyRefusedKeepsOlderArchive()
{
    // Today's archive from an earlier run is on the target, which now refuses writes.
    QVERIFY(writeText(native(u"e/Backups/0503Data.Zip"_s), u"earlier"_s));
    QVERIFY(DriveTable()
                .fixed(u'C', native(u"c"_s))
                .fixed(u'E', native(u"e"_s))
                .readOnly()
                .install(m_box->drivesFile()));
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->ZipButGo();
    // The earlier file keeps its content, so the copy never overwrote it.
    QCOMPARE(readText(native(u"e/Backups/0503Data.Zip"_s)), u"earlier"_s);
    // Said as a failure naming the file, never as this run's copy.
    QCOMPARE(m_view.errors.size(), 1);
    QVERIFY2(m_view.errors.first().startsWith(u"Error copy on medium. : -1 (E:\\Backups\\0503Data.Zip : "_s),
             qPrintable(m_view.errors.first()));
    QCOMPARE(m_view.caption, T::failureCaption());
    const QStringList log = backup->log().lines();
    QVERIFY(log.contains(m_view.errors.first()));
    // 7 is the byte count of "earlier", so this creation line describes the file already on the
    // target.
    QVERIFY(log.contains(T::creationOf(u"0503Data.Zip"_s, 7, false)));
    QVERIFY(!log.contains(T::dataSavingOk()));
}

void TestQuickBackup::nothingToZip()
{
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    // A filter that matches no file leaves nothing to archive.
    backup->setFilter(u"*.none"_s);
    backup->ZipButGo();
    QCOMPARE(m_view.errors, QStringList{T::archiveNotCreated()});
    QCOMPARE(m_view.finalArchive, T::nothingness());
    QCOMPARE(m_view.finalInfos, T::nonexistentArchive());
    QCOMPARE(QDir(native(u"e/Backups"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The log marks the work archive's name with errors.
    QVERIFY(backup->log().lines().contains(u"Data.zip ---> ERRORS !"_s));
}

void TestQuickBackup::autoClose_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("fileInUse");
    QTest::addColumn<int>("quits");
    // The window closes by itself only when auto close is on and the run is clean. A file in use
    // stops it.
    QTest::newRow("auto close, clean run") << true << false << 1;
    QTest::newRow("auto close, file in use") << true << true << 0;
    QTest::newRow("no auto close") << false << false << 0;
}

void TestQuickBackup::autoClose()
{
    QFETCH(bool, close);
    QFETCH(bool, fileInUse);
    QFETCH(int, quits);
    int held = -1;
    if (fileInUse) {
        // flock takes an advisory lock, which makes the file count as in use while plain reads
        // still succeed, so a.txt still gets archived.
        held = ::open(QFile::encodeName(native(u"c/Data/a.txt"_s)).constData(), O_RDONLY);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
    }
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->options.close = close;
    backup->ZipButGo();
    // The lock is released once the run is over.
    if (held >= 0)
        ::close(held);
    QCOMPARE(m_view.quitRequests, quits);
    if (fileInUse) {
        // Listed as in use, yet archived and copied: a warning, not a missing archive.
        QCOMPARE(m_view.inUse, QStringList{u"C:\\Data\\a.txt"_s});
        QCOMPARE(m_view.caption, T::failureCaption());
        QCOMPARE(m_view.finalInfos, T::filesInUse());
        QVERIFY(entriesOf(native(u"e/Backups/0503Data.Zip"_s)).contains(u"Data/a.txt"_s));
        QVERIFY(m_view.pictures.contains(T::errorPicture() + u" on"_s));
    } else {
        QCOMPARE(m_view.caption, T::endCaption());
        QCOMPARE(m_view.finalInfos, T::endOfProcess());
    }
}

void TestQuickBackup::cancelDuringRun()
{
    // 40 files of 256 KiB of random data, 10 MiB in all, keep compression busy long enough for the
    // first processed batch to arrive mid-run.
    for (int i = 0; i < 40; ++i)
        QVERIFY(writeFile(native(u"c/Data/many/f%1.bin"_s.arg(i)), randomBytes(256 * 1024, quint32(i))));
    m_box->useScript({u"Yes"_s});
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    bool busyWhenAsked = false;
    // Runs on the first processed files: it records whether the engine was busy and asks to
    // cancel, which the script answers Yes.
    m_view.duringRun = [&] {
        busyWhenAsked = backup->busy();
        backup->askCancel();
    };
    backup->ZipButGo();
    QVERIFY(busyWhenAsked);
    QCOMPARE(questionsIn(m_box->transcript()),
             QStringList{askLine(u"warning"_s, u"Yes+No"_s, T::cancelCompression(), u"Yes"_s)});
    QVERIFY(backup->cancelled());
    QCOMPARE(m_view.errors, QStringList{T::prematureCancel()});
    QCOMPARE(m_view.finalInfos, T::prematureCancel());
    // Nothing reached the target and nothing half-written stays in the work folder.
    QCOMPARE(QDir(native(u"e/Backups"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
    // No visible files are left in the work folder. The next check also looks at hidden files
    // starting with ".Data.zip".
    QCOMPARE(QDir(native(u"c/Kestrave/Sas_Zip"_s)).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList());
    const QStringList hidden = QDir(native(u"c/Kestrave/Sas_Zip"_s)).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(std::none_of(hidden.begin(), hidden.end(),
                          [](const QString& n) { return n.startsWith(u".Data.zip"_s); }),
             qPrintable(hidden.join(u", "_s)));
    QVERIFY(backup->log().lines().contains(T::prematureCancel()));
}

void TestQuickBackup::password_data()
{
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("encrypted");
    // A stored password encrypts without asking. Ctrl held forces the question, and No means no
    // encryption. Typing the same password twice encrypts, a mismatch ends with OK and no
    // encryption, and declining encrypts nothing.
    QTest::newRow("permanent password") << true << false << QStringList() << false << true;
    QTest::newRow("permanent password, Ctrl held") << true << true << QStringList{u"No"_s} << true << false;
    QTest::newRow("typed") << false << false << QStringList{u"Yes"_s, u"text:secret"_s, u"text:secret"_s}
                           << true << true;
    QTest::newRow("typed twice differently")
        << false << false << QStringList{u"Yes"_s, u"text:secret"_s, u"text:other"_s, u"OK"_s} << true
        << false;
    QTest::newRow("declined") << false << false << QStringList{u"No"_s} << true << false;
}

void TestQuickBackup::password()
{
    QFETCH(bool, permanent);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, script);
    QFETCH(bool, asked);
    QFETCH(bool, encrypted);
    m_box->useScript(script);
    // "1" makes the run see Ctrl held, and the empty value set in init means not held.
    setEnv("KESTRAVE_CTRL", ctrl ? u"1"_s : QString());
    if (permanent) {
        // The password goes into the settings file that the backup itself uses, found from the
        // program folder.
        IniFile settings(ExplPaths::fromProgramFolder().settingsFile);
        QVERIFY(PermanentPassword::store(settings, u"stored"_s));
    }
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->options.pass = true;
    backup->ZipButGo();
    const QStringList questions = questionsIn(m_box->transcript());
    const QString question =
        asked ? askLine(u"confirmation"_s, u"Yes+No"_s, T::askPassword(), script.first()) : QString();
    // Only the first question is compared, and it is empty when nothing should be asked.
    QCOMPARE(questions.isEmpty() ? QString() : questions.first(), question);
    ZipMaster zip;
    zip.setFileName(native(u"e/Backups/0503Data.Zip"_s));
    // The archive must have entries even when nothing is encrypted, so the loop below checks
    // something.
    QVERIFY(zip.Count() > 0);
    for (const ZipEntry& e : zip.ZipContents()) {
        // Folder entries end in '/' and are skipped, so only files are checked for the encryption
        // flag.
        if (!e.FileName.endsWith(u'/'))
            QCOMPARE(e.Encrypted, encrypted);
    }
}

void TestQuickBackup::settingsAndLogAtQuit()
{
    const ExplPaths paths = ExplPaths::fromProgramFolder();
    // Without a shared settings file the add-on keeps its own.
    QCOMPARE(QFileInfo(paths.settingsFile).fileName(), u"KSV_EXPL.INI"_s);
    auto backup = started(u"-#C:\\Data"_s);
    QVERIFY(backup);
    backup->options.level = 7;
    backup->options.update = true;
    backup->options.close = true;
    backup->ZipButGo();
    // A run writes no option: only the Quit command does.
    QVERIFY(!IniFile(paths.settingsFile).sectionExists(u"explo"_s));
    // The log file is not written before Quit either.
    QVERIFY(!QFileInfo::exists(paths.logFile));
    QVERIFY(backup->saveAtQuit());
    const ExploSettings saved = ExploSettings::load(IniFile(paths.settingsFile));
    QCOMPARE(saved.level, 7);
    QVERIFY(saved.update);
    QVERIFY(saved.close);
    // Options the test left untouched keep their defaults: these three on, the next three off.
    QVERIFY(saved.subdir && saved.storepath && saved.date);
    QVERIFY(!saved.sfx && !saved.pass && !saved.eject);
    // Only the quick backup's keys: the archive manager's stay unwritten.
    QVERIFY(!IniFile(paths.settingsFile).keyExists(u"explo"_s, u"width"_s));

    // The log needs more than four lines, enough to hold both banners and the run's lines between
    // them.
    const QStringList log = readLines(paths.logFile);
    QVERIFY(log.size() > 4);
    // The second line, not the first, carries the Open banner with its padding.
    QVERIFY2(log.at(1).startsWith(u"------------         "_s) &&
                 log.at(1).endsWith(u"         Open KSV_EXPLO         ------------"_s),
             qPrintable(log.at(1)));
    QVERIFY(log.last().endsWith(u"         Close KSV_EXPLO         ------------"_s));
    QVERIFY(log.contains(T::inclusionFilter(u"C:\\Data\\*.*"_s)));
    QVERIFY(log.contains(T::dataSavingOk()));
}

QTEST_GUILESS_MAIN(TestQuickBackup)
#include "test_quick_backup.moc"
