#include "QuickBackup.h"

#include "ArchiveStatistics.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DiskEject.h"
#include "DiskSpaceKludge.h"
#include "Drives.h"
#include "ExplStart.h"
#include "IniFile.h"
#include "InterfaceThread.h"
#include "NativePath.h"
#include "PackageFiles.h"
#include "PackageLaunchers.h"
#include "PackagePaths.h"
#include "PackageSystem.h"
#include "PackageTime.h"
#include "PermanentPassword.h"
#include "QuickBackupTexts.h"
#include "QuickBackupView.h"
#include "SettingsKeys.h"
#include "SfxFormat.h"
#include "SystemActions.h"
#include "WorkFolderLocks.h"
#include "WorkerJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ksv {

namespace T = QuickBackupTexts;

namespace {

QString fileNamePart(const QString& path)
{
    const qsizetype at = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(at + 1);
}

QString folderPart(const QString& path)
{
    const qsizetype at = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.left(at + 1);
}

bool nativeExists(const QString& path)
{
    const QString native = NativePath::of(path);
    return !native.isEmpty() && QFileInfo::exists(native);
}

// Moves a finished archive onto the target when both lie on one file system and the target is
// a plain file or absent (a link is followed by the copy instead). The archive's data was synced
// when it was written; the rename is made durable by syncing the target's folder. False, with
// nothing changed, when the move is not possible: the caller copies.
bool moveArchive(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QFileInfo target(to);
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return false;
    struct stat source;
    struct stat folder;
    if (::stat(QFile::encodeName(from).constData(), &source) != 0 || !S_ISREG(source.st_mode) ||
        ::stat(QFile::encodeName(target.absolutePath()).constData(), &folder) != 0 ||
        source.st_dev != folder.st_dev)
        return false;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    const int dir =
        ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Why a copy to `final` (DOS form) failed, in words, from the engine's result code and a look at
// the target's folder.
QString copyFailureReason(int result, const QString& final)
{
    const QString target = NativePath::of(final);
    const QString folder = QFileInfo(target).absolutePath();
    if (result == CopyResult::InvalidSource)
        return QStringLiteral("the work archive is missing or damaged");
    if (target.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("the folder does not exist");
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (result == CopyResult::ReadWriteError) {
        const qint64 free = FreeSpaceAt(final);
        return free >= 0 ? QStringLiteral("read or write error, %1 bytes free on the medium").arg(free)
                         : QStringLiteral("read or write error");
    }
    if (result == CopyResult::CannotCreate)
        return QStringLiteral("the file cannot be created there");
    return QStringLiteral("the copy was stopped");
}

bool isDriveRoot(const QString& folder)
{
    return folder.size() <= 3 && folder.contains(QLatin1String(":\\"));
}

// The drive letter of a DOS path, upper case; a null character without one.
QChar letterOf(const QString& path)
{
    return DosPath::driveLetter(path);
}

} // namespace

QuickBackup::QuickBackup(QuickBackupView& view, QString argument, const ExplPaths& paths, QObject* parent)
    : QObject(parent), m_view(view), m_argument(std::move(argument)), m_paths(paths)
{
    // The engine reports from the threads that do the work. Its messages are few and come here
    // one by one; its progress (several events per file) is gathered there and taken in batches
    // by the drain timer, in the order it was sent.
    connect(
        &m_zip, &ZipMaster::OnProgress, this,
        [this](int kind, const QString& name, qint64 size) {
            m_mailbox.post(kind, name, size, ZipMaster::ProgressUpdate);
        },
        Qt::DirectConnection);
    connect(&m_zip, &ZipMaster::OnMessage, this, &QuickBackup::ZipMaster1Message);
    m_drainTimer.setInterval(RepaintIntervalMs);
    connect(&m_drainTimer, &QTimer::timeout, this, &QuickBackup::drainProgress);
    // While the window asks whether to stop, the engine waits at its next check, as it did when
    // it ran on the window's own thread.
    m_zip.setIdleHandler([this] { m_hold.waitWhileHeld(); });
    m_zip.setSFXPath(QStringLiteral("ZipSFX.bin"));
    m_repaintClock.start();
}

QuickBackup::~QuickBackup() = default;

void QuickBackup::appendLog(const QString& text)
{
    m_log.append(text);
}

// ------------------------------------------------------------------------------------------
// Start

QuickBackup::Start QuickBackup::FormCreate()
{
    // 4. The source folder: the argument after its prefix, in its long (DOS) form. A relative
    // folder is taken from the current folder.
    QString folder = ExplArgument::pathOf(m_argument);
    if (!folder.isEmpty() && !DosPath::isDosAbsolute(folder) && !folder.startsWith(QLatin1Char('/')))
        folder = QDir::current().absoluteFilePath(folder);
    folder = GetShellPathName(folder);
    if (folder.size() > 3)
        folder = RemoveSlash(folder);
    m_sourceFolder = folder;
    if (folder.startsWith(QLatin1Char('/'))) {
        dialogs().message(MessageKind::Information, DosPath::outsideDrivesMessage(folder), {Button::Ok});
        return Start::OutsideDrives;
    }
    const QString native = NativePath::of(folder);
    const bool exists = !folder.isEmpty() && !native.isEmpty() && QFileInfo(native).isDir();
    if (exists && isDriveRoot(folder)) {
        dialogs().message(MessageKind::Information, T::rootRefusal(), {Button::Ok});
        return Start::RootRefused;
    }
    if (!exists) {
        // Nothing would ever show the window: the user learns why nothing happens.
        dialogs().message(MessageKind::Information, T::folderMissing(folder.isEmpty() ? m_argument : folder),
                          {Button::Ok});
        return Start::FolderMissing;
    }

    // 5. The work folder.
    QDir().mkpath(m_paths.workFolder);
    // This program builds in the work folder too: a runner starting meanwhile keeps its files.
    WorkFolderPresence::joinAlone(m_paths.workFolder);

    // 6. The settings.
    IniFile settings(m_paths.settingsFile);
    const IniDocument snapshot = settings.snapshot();
    options = ExploSettings::load(snapshot);
    options.level = qBound(1, options.level, 9);
    const GeneralSettings general = GeneralSettings::load(snapshot);
    dayFirst = general.dm;
    showHints = general.vhint;

    // 8. The log.
    m_log.load(m_paths.logFile);
    qsizetype characters = 0;
    for (const QString& line : m_log.lines())
        characters += line.size() + 2;
    if (characters > LogResetCharacters)
        m_log.clear();
    appendLog(T::logHeader(RunLog::dateTimeText(Clock::now()), T::openTitle()));
    return Start::Show;
}

void QuickBackup::start()
{
    // 7. The archive name from the folder (prefix included, as the verb gave it), then the names.
    m_archiveName = MakeArchName(ExplArgument::FolderPrefix + m_sourceFolder, false, false);
    UpdateDestination();
}

void QuickBackup::setFilter(const QString& filter)
{
    m_filter = filter;
    UpdateDestination();
}

void QuickBackup::setTarget(const QString& comboText)
{
    m_target = comboText;
    UpdateDestination();
}

void QuickBackup::setArchiveName(const QString& name)
{
    m_archiveName = name;
    UpdateDestination();
}

QString QuickBackup::datePrefix() const
{
    return Jour(dayFirst, options.date);
}

QString QuickBackup::extension() const
{
    return options.sfx ? QStringLiteral(".Exe") : QStringLiteral(".Zip");
}

QString QuickBackup::sourceSpecification() const
{
    return AppendSlash(m_sourceFolder) + m_filter;
}

QString QuickBackup::workArchive() const
{
    return m_paths.workFolderDos + m_archiveName +
           (m_converted ? QStringLiteral(".exe") : QStringLiteral(".zip"));
}

QString QuickBackup::finalArchive() const
{
    return AppendSlash(m_target) + datePrefix() + m_archiveName + extension();
}

void QuickBackup::UpdateDestination()
{
    m_view.setSourceSpecification(sourceSpecification());
    m_view.setFinalArchive(finalArchive());
}

void QuickBackup::setDayFirst(bool first)
{
    dayFirst = first;
    IniFile settings(m_paths.settingsFile);
    settings.writeBool(SettingsKeys::General, SettingsKeys::general::dm, first);
    UpdateDestination();
}

void QuickBackup::setShowHints(bool show)
{
    showHints = show;
    IniFile settings(m_paths.settingsFile);
    settings.writeBool(SettingsKeys::General, SettingsKeys::general::vhint, show);
}

void QuickBackup::openExplorer(const QString& comboText)
{
    WinExecAndWait32(T::explorerCommand(comboText), 3, false);
    appendLog(T::openExplorer(comboText));
}

// ------------------------------------------------------------------------------------------
// A run

void QuickBackup::ZipButGo()
{
    if (m_running)
        return;
    m_running = true;
    m_cancelled = false;
    prepareRun();
    checkMedium();
    m_view.setClientHeight(330);

    // A runner building an archive of the same name in the work folder would write over this
    // one's work archive: the two take turns.
    // The wait runs off the interface thread: Quit can stop it.
    WorkArchiveLock lock;
    bool reserved = false;
    const QString baseName = m_archiveName;
    runEngineWork([this, &lock, &reserved, baseName] {
        reserved = lock.acquire(
            m_paths.workFolder, baseName, [this] { return !m_cancelled; },
            [this, baseName] {
                InterfaceThread::post(
                    [this, baseName] { appendLog(WorkArchiveLock::waitingText(baseName)); });
            },
            [] { QThread::msleep(200); });
    });
    if (reserved) {
        // The statistics are taken in Zippage, right after the add.
        Zippage();
        m_workArchiveSize = qMax<qint64>(TailleFichier(workArchive()), 0);
        if (m_buildOk && !m_cancelled)
            CopieSupport();
    } else if (m_cancelled) {
        m_view.addErrorLine(T::prematureCancel());
        appendLog(T::prematureCancel());
    } else {
        const QString line = WorkArchiveLock::notReservedText(m_archiveName, lock.errorText());
        m_view.addErrorLine(line);
        appendLog(line);
    }

    // The work archive goes unless "Update" keeps it for the next run; a converted one goes back
    // to its ZIP form, which the next update needs.
    if (!options.update) {
        QFile::remove(NativePath::of(workArchive()));
    } else if (m_converted && nativeExists(workArchive())) {
        const QString exe = workArchive();
        runEngineWork([this, exe] {
            m_zip.setFileName(exe);
            m_zip.ConvertZIP();
        });
    }
    m_converted = false;
    lock.release();

    m_view.setCaption(T::endCaption());
    m_view.setFinalArchive(T::targetWithSize(finalArchive(), sTailleFichier(finalArchive())));
    InfosErreurs();
    m_running = false;
}

void QuickBackup::prepareRun()
{
    // 1. Counters, labels and lists of the previous run.
    m_processed = 0;
    m_added = 0;
    m_toProcess = 0;
    m_lastMessageCode = 0;
    m_summary.clear();
    m_currentFile.clear();
    m_pendingFiles.clear();
    m_converted = false;
    m_copied = false;
    m_workArchiveSize = 0;
    m_view.setZippedFile(QString());
    m_view.setFinalInfos(QString());
    m_view.setFileCount(T::processedFiles());
    m_view.clearLists();
    // 2. The window's hint: today.
    m_view.setWindowHint(T::dateHint(QLocale::system().toString(Clock::today(), QLocale::ShortFormat)));
    // 3.
    UpdateDestination();
    // 4. A missing target folder is made.
    const QString target = AppendSlash(m_target);
    if (target.size() > 3 && !nativeExists(target)) {
        const QString native = NativePath::of(target);
        const bool made = !native.isEmpty() && DosPath::writable(target) && QDir().mkpath(native);
        appendLog(T::createDir(target, made));
    }
    // 5.
    const QChar letter = letterOf(target);
    m_removable = !letter.isNull() && driveServices().driveType(letter) == DriveType::Removable;
}

void QuickBackup::checkMedium()
{
    // 6. No readable disk in the target's drive: the prompt, again after each OK; Cancel moves
    // the target to drive C.
    int prompts = 0;
    while (CheckForDisk(QString(letterOf(AppendSlash(m_target)))) == 0) {
        const bool again =
            ++prompts <= MaxDiskPrompts && dialogs().message(MessageKind::Information, T::insertDisk(),
                                                             {Button::Ok, Button::Cancel}) == Button::Ok;
        if (!again) {
            m_target = T::driveC();
            // The warning about removable media follows the target the archive goes to.
            m_removable = driveServices().driveType(QLatin1Char('C')) == DriveType::Removable;
            m_view.showTarget(m_target);
            UpdateDestination();
            break;
        }
        delay(DiskPromptPauseMs);
    }
}

void QuickBackup::runEngineWork(const std::function<void()>& work)
{
    m_busy = true;
    m_drainTimer.start();
    WorkerJob job([&work](WorkerJob&) { work(); });
    job.exec();
    m_drainTimer.stop();
    drainProgress();
    m_busy = false;
}

void QuickBackup::drainProgress()
{
    const QList<ProgressMailbox::Event> events = m_mailbox.take();
    for (const ProgressMailbox::Event& e : events)
        ZipMaster1Progress(e.kind, e.name, e.size);
    if (!events.isEmpty())
        flushProgress(true);
}

void QuickBackup::Zippage()
{
    m_buildOk = false;
    // 1.
    m_zip.setFSpecArgs({});
    m_zip.setFileName(workArchive());
    // 2. Without folder names the folder becomes the current one and only the filter is given,
    // so the archive holds paths relative to it.
    QStringList specs;
    if (!options.storepath && QDir::setCurrent(NativePath::of(m_sourceFolder)))
        specs << m_filter;
    else
        specs << sourceSpecification();
    appendLog(T::inclusionFilter(sourceSpecification()));
    // 3. The self-extractor's settings.
    m_zip.setSFXCaption(T::sfxCaption());
    m_zip.setSFXDefaultDir(T::driveC());
    m_zip.setSFXCommandLine(QString());
    m_zip.setSFXMessage(QString());
    m_zip.setSFXOverWriteMode(SfxOverwriteMode::Confirm);
    m_zip.setSFXOptions(SfxOption::ConfirmCommandLine | SfxOption::AllowChanges | SfxOption::AutoRunWithBang);
    // 4. Level and add options.
    m_zip.setAddCompLevel(options.level);
    unsigned addOptions = ZipMaster::AddDirNames | ZipMaster::AddHiddenFiles;
    if (options.subdir)
        addOptions |= ZipMaster::AddRecurseDirs;
    if (nativeExists(workArchive()))
        addOptions |= ZipMaster::AddUpdate;
    m_zip.setAddOptions(addOptions);
    // 5.
    m_zip.setPassword(QString());
    if (options.pass)
        AskPassword();
    // 6.
    m_zip.setFSpecArgs(specs);

    // 7. The add, off the interface thread.
    m_view.showPicture(T::runPicture(), true);
    m_startTick = Clock::ticks();
    int result = 0;
    runEngineWork([this, &result] { result = m_zip.Add(); });
    m_endTick = Clock::ticks();
    m_added = m_zip.SuccessCnt();
    m_view.showPicture(T::runPicture(), false);
    flushProgress(true);

    // 8., 9.
    appendLog(T::archiveCreation(m_paths.workFolderDos));
    const QString name = fileNamePart(workArchive());
    // A cancelled or failed add leaves the previous work archive (with "Update") as it was: it
    // is not today's archive and is not reported as built.
    m_buildOk = !m_cancelled &&
                (result == 0 || result == ZipCode::FileNotFound || result == ZipCode::ReadError ||
                 result == ZipCode::NameClash) &&
                nativeExists(workArchive());
    const QString summary = RatioFilesStatusBar();
    if (m_buildOk)
        appendLog(T::archiveOk(name, TailleFichier(workArchive()), summary));
    else
        appendLog(T::archiveFailed(name));
    if (m_cancelled) {
        m_view.addErrorLine(T::prematureCancel());
        appendLog(T::prematureCancel());
        return;
    }

    // 10. The self-extracting form.
    if (options.sfx && m_buildOk) {
        const QString zipPath = workArchive();
        int converted = -1;
        runEngineWork([this, zipPath, &converted] {
            m_zip.setFileName(zipPath);
            converted = m_zip.ConvertSFX();
        });
        m_converted = true;
        const QString exeName = fileNamePart(workArchive());
        if (converted == 0 && !m_cancelled)
            appendLog(T::sfxConversionOk(exeName, TailleFichier(workArchive())));
        if (!nativeExists(workArchive())) {
            appendLog(T::sfxConversionFailed(exeName));
            m_buildOk = false;
        }
        if (m_cancelled) {
            m_buildOk = false;
            m_view.addErrorLine(T::prematureCancel());
            appendLog(T::prematureCancel());
        }
    }
}

void QuickBackup::AskPassword()
{
    IniFile settings(m_paths.settingsFile);
    const QString stored = Settings::storedPermanentPassword(settings);
    if (!stored.isEmpty() && !TestCTRL_LR()) {
        const QString permanent = Encryption(stored, 0, 0);
        // A stored password this computer cannot decipher counts as none: the user is asked.
        if (!permanent.isEmpty()) {
            m_zip.setPassword(permanent);
            m_zip.setAddOptions(m_zip.AddOptions() | ZipMaster::AddEncrypt);
            return;
        }
        appendLog(T::permanentPasswordUnreadable());
    }
    if (dialogs().message(MessageKind::Confirmation, T::askPassword(), {Button::Yes, Button::No}) !=
        Button::Yes)
        return;
    const QString typed = m_zip.GetAddPassword();
    appendLog(T::passwordTyped());
    if (typed.isEmpty()) {
        // No password came (cancelled, or the two entries differ): the archive is made without
        // one rather than with an empty one.
        appendLog(T::passwordAbandon());
        return;
    }
    m_zip.setAddOptions(m_zip.AddOptions() | ZipMaster::AddEncrypt);
}

QString QuickBackup::RatioFilesStatusBar()
{
    const ArchiveStatistics sums = ArchiveStatistics::of(m_zip.ZipContents());
    const int reduction = sums.reduction();
    const QString elapsed = ShowLTime(m_startTick, m_endTick);
    const QString today = QLocale::system().toString(Clock::today(), QLocale::ShortFormat);
    m_view.setWindowHint(ArchiveStatistics::hintText(today, m_added, reduction, elapsed));
    m_summary = ArchiveStatistics::summaryText(m_added, reduction, elapsed);
    return m_summary;
}

void QuickBackup::CopieSupport()
{
    const QString target = AppendSlash(m_target);
    const QString work = workArchive();
    const QString final = finalArchive();
    // 1., 2. The room where the archive goes (its folder's own file system).
    const qint64 size = TailleFichier(work);
    const qint64 free = FreeSpaceAt(final);
    appendLog(T::endCopyOnMedium(target));
    appendLog(T::freeSpaceOnDisk(free));
    // 3. Too little room: no copy. Nothing reached the target, so the run is a failure.
    if (free < size) {
        dialogs().message(MessageKind::Information, T::notEnoughSpace(), {Button::Ok});
        appendLog(T::notEnoughSpaceLog());
        appendLog(T::notEnoughSpaceDetail(final, size, free));
        m_view.addErrorLine(T::notEnoughSpaceLog());
        return;
    }
    // 4. The copy, off the interface thread. A work archive that goes after the run anyway and
    // lies on the target's file system is moved there instead: the same archive arrives, without
    // writing its bytes a second time.
    m_view.setCaption(T::copyCaption());
    int result = 0;
    // A medium that refuses writes gets the copy, which says so.
    const bool move = !options.update && DosPath::writable(target);
    runEngineWork([this, work, final, move, &result] {
        if (!move || !moveArchive(NativePath::of(work), NativePath::of(final)))
            result = m_zip.CopyFile(work, final);
    });
    // 5., 6.
    if (result == CopyResult::InvalidSource)
        appendLog(T::invalidArchive(fileNamePart(work)));
    if (result != 0 && m_cancelled) {
        // Stopped on request: the copy left nothing on the target.
        m_view.addErrorLine(T::prematureCancel());
        appendLog(T::prematureCancel());
    } else if (result != 0) {
        const QString line = T::copyError(result, final, copyFailureReason(result, final));
        m_view.addErrorLine(line);
        appendLog(line);
        m_view.setFinalInfos(T::storageError());
    } else {
        m_copied = true;
        m_view.setFinalInfos(T::endOfProcess());
        m_view.setCaption(T::endOfCopyCaption());
    }
    // 7. An archive of the same name from an earlier run is not this run's copy.
    appendLog(T::creationOf(fileNamePart(final), qMax<qint64>(TailleFichier(final), 0),
                            m_copied && nativeExists(final)));
}

void QuickBackup::InfosErreurs()
{
    if (m_view.errorCount() == 0 && m_view.inUseCount() == 0)
        InfosPASErreurs();
    else
        InfosDES_Erreurs();
}

void QuickBackup::InfosPASErreurs()
{
    m_view.setCaption(T::endCaption());
    // On a floppy the size of the copy is not read back: the work archive's is shown (taken
    // before the work archive was removed).
    const QString final = finalArchive();
    const QChar letter = letterOf(final);
    const bool floppy = letter == QLatin1Char('A') || letter == QLatin1Char('B');
    const QString size = floppy ? sizeText(m_workArchiveSize) : sTailleFichier(final);
    m_view.setFinalArchive(T::targetWithSize(final, size));
    if (m_removable)
        m_view.setFinalInfos(T::removableWarning());
    appendLog(T::infoZip(m_summary));
    appendLog(T::dataSavingOk());
    if (options.close)
        m_view.quitAsQuitButton();
}

void QuickBackup::InfosDES_Erreurs()
{
    m_view.setCaption(T::failureCaption());
    m_view.widen();
    m_view.showPicture(T::errorPicture(), true);
    if (m_view.inUseCount() > 0)
        m_view.setFinalInfos(T::filesInUse());
    if (m_cancelled) {
        m_view.setFinalInfos(T::prematureCancel());
        return;
    }
    // The archive is said to be missing only when it is: errors with an archive on the target
    // (a file left out, say) mean an incomplete one.
    const bool missing = !m_copied || !nativeExists(finalArchive());
    if (m_lastMessageCode == ZipCode::NothingToDo || (m_view.errorCount() > 0 && missing)) {
        m_view.setFinalArchive(T::nothingness());
        m_view.setFinalInfos(T::nonexistentArchive());
    } else if (m_view.errorCount() > 0) {
        m_view.setFinalInfos(T::incompleteArchive());
    }
}

// ------------------------------------------------------------------------------------------
// The engine's events

QString QuickBackup::nativeOfFile(const QString& fileName)
{
    // Files arrive folder by folder: each folder's native form is worked out once.
    const QString folder = folderPart(fileName);
    if (folder.isEmpty() || fileName.startsWith(QLatin1Char('/')))
        return NativePath::of(fileName);
    if (folder != m_lastFolderDos) {
        m_lastFolderDos = folder;
        m_lastFolderNative = NativePath::of(folder);
        if (!m_lastFolderNative.isEmpty() && !m_lastFolderNative.endsWith(QLatin1Char('/')))
            m_lastFolderNative += QLatin1Char('/');
    }
    if (m_lastFolderNative.isEmpty())
        return NativePath::of(fileName);
    return m_lastFolderNative + fileName.mid(folder.size());
}

void QuickBackup::flushProgress(bool force)
{
    if (!force && (!m_labelsDirty || m_repaintClock.elapsed() < RepaintIntervalMs))
        return;
    m_repaintClock.restart();
    m_labelsDirty = false;
    if (!m_pendingFiles.isEmpty()) {
        m_view.addProcessedFiles(m_pendingFiles);
        m_pendingFiles.clear();
    }
    m_view.setFileCount(T::processedFiles(m_processed, m_toProcess));
    if (!m_currentFile.isEmpty())
        m_view.setZippedFile(m_currentFile);
    const int percent =
        m_currentSize > 0 ? int(qBound(qint64(0), m_currentDone * 100 / m_currentSize, qint64(100))) : 0;
    m_view.setProgress(percent);
}

void QuickBackup::ZipMaster1Progress(int kind, const QString& fileName, qint64 size)
{
    switch (kind) {
    case ZipMaster::TotalFiles2Process:
        m_view.showProgress(true);
        m_toProcess = int(size);
        break;
    case ZipMaster::TotalSize2Process:
        m_view.showProgress(true);
        m_view.setProgress(0);
        break;
    case ZipMaster::NewFile:
        m_view.showProgress(true);
        ++m_processed;
        m_currentFile = fileName;
        m_pendingFiles << (options.storepath ? fileName : fileNamePart(fileName));
        // Another program holding the file: it is still archived, and listed as in use.
        if (fileInUse(nativeOfFile(fileName)))
            m_view.addInUseLine(fileName);
        m_currentSize = size;
        m_currentDone = 0;
        m_labelsDirty = true;
        break;
    case ZipMaster::ProgressUpdate:
        m_currentDone += size;
        m_labelsDirty = true;
        break;
    case ZipMaster::EndOfBatch:
        flushProgress(true);
        m_view.sortProcessedFiles();
        m_currentFile.clear();
        m_view.setZippedFile(QString());
        m_view.setProgress(0);
        m_view.showProgress(false);
        break;
    default:
        break;
    }
}

void QuickBackup::ZipMaster1Message(int code, const QString& message)
{
    m_lastMessageCode = code;
    if (code == ZipCode::Info)
        return;
    if (code == ZipCode::FileNotFound) {
        const QString line = message.mid(15) + T::nonexistentSuffix();
        m_view.addErrorLine(line);
        appendLog(line);
    } else if (code == ZipCode::NothingToDo) {
        m_view.addErrorLine(T::archiveNotCreated());
        appendLog(T::archiveNotCreated());
    } else {
        // Each file left out and the cause of a failed write are named in the log as well.
        const QString line = T::engineError(code, message);
        m_view.addErrorLine(line);
        appendLog(line);
    }
}

// ------------------------------------------------------------------------------------------
// Quit

bool QuickBackup::askCancel()
{
    // The engine holds still while the question is open: a Yes given when the work would have
    // ended meanwhile still stops the run.
    const HoldGate::Scope paused(m_hold);
    if (dialogs().message(MessageKind::Warning, T::cancelCompression(), {Button::Yes, Button::No}) !=
        Button::Yes)
        return false;
    m_cancelled = true;
    m_zip.setCancel(true);
    return true;
}

void QuickBackup::EjectClose()
{
    if (!options.eject)
        return;
    const QChar letter = letterOf(AppendSlash(m_target));
    if (letter.isNull() || driveServices().driveType(letter) != DriveType::Removable)
        return;
    TDiskEject eject;
    eject.Drive = letter;
    eject.Eject();
}

bool QuickBackup::saveAtQuit()
{
    namespace x = SettingsKeys::explo;
    IniFile settings(m_paths.settingsFile);
    const bool settingsSaved = settings.update([this](IniDocument& doc) {
        const QLatin1String s = SettingsKeys::Explo;
        const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
        doc.setValue(s, x::level, QString::number(options.level));
        doc.setValue(s, x::sfx, b(options.sfx));
        doc.setValue(s, x::subdir, b(options.subdir));
        doc.setValue(s, x::storepath, b(options.storepath));
        doc.setValue(s, x::pass, b(options.pass));
        doc.setValue(s, x::update, b(options.update));
        doc.setValue(s, x::date, b(options.date));
        doc.setValue(s, x::eject, b(options.eject));
        doc.setValue(s, x::close, b(options.close));
    });
    appendLog(T::logHeader(RunLog::dateTimeText(Clock::now()), T::closeTitle()));
    const bool logSaved = m_log.save(m_paths.logFile).isOk();
    return settingsSaved && logSaved;
}

} // namespace ksv
