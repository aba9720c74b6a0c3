/*
 * Carries out the archive manager's operations on a ZipMaster engine. Each operation checks its
 * preconditions and asks its questions on the interface thread, then sets the engine's specs and
 * options. It hands the engine call to runEngine, which blocks until the worker ends and fills
 * m_outcome from the engine's state and the collected messages. The operation then picks one
 * message from m_outcome. m_busy refuses a second operation while one runs. m_basePath, set by
 * open, anchors both conversions, while archivePath follows the engine's current file name.
 */
#include "ArchiveManager.h"

#include "ManagerPaths.h"
#include "ManagerTexts.h"

#include "PackageLaunchers.h"
#include "PackageTime.h"

#include "Clock.h"
#include "Dialogs.h"
#include "InterfaceThread.h"
#include "WorkerJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QSet>

namespace ksv {

namespace {

// How many of the engine's messages a failure shows; the rest are counted.
constexpr int ShownProblems = 12;

// Every message has only an OK button; the caption is empty unless given.
void tell(const QString& text, MessageKind kind = MessageKind::Plain, const QString& caption = {})
{
    dialogs().message(kind, text, {Button::Ok}, caption);
}

// Any answer other than Yes counts as a refusal.
bool confirmed(const QString& text, MessageKind kind = MessageKind::Confirmation)
{
    return dialogs().message(kind, text, {Button::Yes, Button::No}) == Button::Yes;
}

// Runs work on a worker thread and returns once it has ended, the interface thread serving its
// events meanwhile (the windows stay painted and take Esc and Quit). Where no interface thread
// runs an event loop (no application object) the work runs at once.
void runOffInterface(const std::function<void()>& work)
{
    // Called from a thread other than the interface thread, the work also runs inline on that
    // thread.
    if (!QCoreApplication::instance() || !InterfaceThread::isCurrent()) {
        work();
        return;
    }
    // Capturing work by reference is enough because exec returns only after the job has ended.
    WorkerJob job([&work](WorkerJob&) { work(); });
    job.exec();
}

bool isFolderEntry(const QString& name)
{
    // An empty name counts as a folder entry, and both separators are accepted; such entries are
    // left out of m_fileCount.
    return name.isEmpty() || name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

} // namespace

ArchiveManager::ArchiveManager(QObject* parent) : QObject(parent)
{
    // Progress reaches the interface thread queued; messages are collected where they are
    // sent, so that all of them are there when the work returns.
    connect(&m_zip, &ZipMaster::OnProgress, this,
            [this](int kind, const QString&, qint64 size) { onProgress(kind, size); });
    // DirectConnection runs the slot on the emitting worker thread, hence the mutex. A queued
    // delivery could arrive after runEngine had already copied the list. Info messages are not
    // treated as problems.
    connect(
        &m_zip, &ZipMaster::OnMessage, this,
        [this](int code, const QString& text) {
            if (code == ZipCode::Info)
                return;
            QMutexLocker lock(&m_problemsLock);
            m_problems.append(text);
        },
        Qt::DirectConnection);
    // The work waits at its next check while the window asks whether to stop it.
    m_zip.setIdleHandler([this] { m_stopHold.waitWhileHeld(); });
}

ArchiveManager::~ArchiveManager() = default;

void ArchiveManager::open(const QString& path)
{
    // Only open sets the base path; setArchivePath changes just the engine's file, as the
    // conversions need.
    m_basePath = path;
    m_zip.setFileName(path);
    readContents();
    emit archivePathChanged(path);
}

void ArchiveManager::setArchivePath(const QString& path)
{
    m_zip.setFileName(path);
    readContents();
    emit archivePathChanged(path);
}

void ArchiveManager::readContents()
{
    m_contents = m_zip.ZipContents();
    m_comment = m_zip.ZipComment();
    m_fileCount = 0;
    // Folder entries are listed in m_contents but not counted, so an archive holding only folders
    // has nothing to extract, delete or test.
    for (const ZipEntry& entry : std::as_const(m_contents)) {
        if (!isFolderEntry(entry.FileName))
            ++m_fileCount;
    }
    emit contentsChanged();
}

void ArchiveManager::requestStop()
{
    // Ignored when no operation runs.
    if (m_busy)
        m_zip.setCancel(true);
}

QString ArchiveManager::twin(const QString& path, const QString& extension)
{
    const QString asGiven = ManagerPaths::changeExtension(path, extension);
    // For C:\A\PACK.ZIP and ".EXE", the candidates are PACK.EXE, PACK.exe and PACK.EXE. The first
    // that exists wins; if none exists, PACK.EXE is returned anyway.
    for (const QString& candidate : {asGiven, ManagerPaths::changeExtension(path, extension.toLower()),
                                     ManagerPaths::changeExtension(path, extension.toUpper())}) {
        if (ManagerPaths::fileExists(candidate))
            return candidate;
    }
    return asGiven;
}

bool ArchiveManager::runEngine(const std::function<int()>& work)
{
    // Refused while busy; nothing is reset and the callers read the refusal as nothing done.
    if (m_busy)
        return false;
    m_busy = true;
    m_outcome = Outcome();
    {
        QMutexLocker lock(&m_problemsLock);
        m_problems.clear();
    }
    // All counters restart for this run.
    m_totalBytes = m_doneBytes = m_totalFiles = m_doneFiles = 0;
    // -1 makes the first computed percentage be emitted even when it is 0.
    m_lastPercent = -1;
    emit busyChanged(true);
    emit progress(0);
    int result = 0;
    // Blocks here until the work ends while the interface keeps being served.
    runOffInterface([&] { result = work(); });
    m_outcome.ran = true;
    // A zero return still counts as a failure when the engine holds an error code.
    m_outcome.failed = result != 0 || m_zip.ErrCode() != 0;
    m_outcome.cancelled = m_zip.Cancel();
    m_outcome.successCount = m_zip.SuccessCnt();
    {
        QMutexLocker lock(&m_problemsLock);
        // The lock pairs with the direct-connected message slot that appends to m_problems.
        m_outcome.problems = m_problems;
    }
    m_busy = false;
    emit busyChanged(false);
    return true;
}

void ArchiveManager::onProgress(int kind, qint64 size)
{
    switch (kind) {
    case ZipMaster::TotalFiles2Process:
        m_totalFiles = size;
        break;
    case ZipMaster::TotalSize2Process:
        m_totalBytes = size;
        break;
    case ZipMaster::NewFile:
        ++m_doneFiles;
        break;
    case ZipMaster::ProgressUpdate:
        m_doneBytes += size;
        break;
    // Other progress kinds change no counter and emit nothing.
    default:
        return;
    }
    int percent = 0;
    // Bytes take precedence over file counts: 150 of 600 bytes gives 25. The result is capped at
    // 100 and stays 0 when neither total is known.
    if (m_totalBytes > 0)
        percent = static_cast<int>(std::min<qint64>(100, m_doneBytes * 100 / m_totalBytes));
    else if (m_totalFiles > 0)
        percent = static_cast<int>(std::min<qint64>(100, m_doneFiles * 100 / m_totalFiles));
    // Emitted only on change, so many small updates within one percent cost a single signal.
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        emit progress(percent);
    }
}

QString ArchiveManager::problemsText() const
{
    // With 15 problems, the first 12 are shown and a 13th line reads "... (3 more)"; lines are
    // separated by carriage returns.
    QStringList shown = m_outcome.problems.mid(0, ShownProblems);
    if (m_outcome.problems.size() > ShownProblems)
        shown.append(QStringLiteral("... (%1 more)").arg(m_outcome.problems.size() - ShownProblems));
    return shown.join(QLatin1Char('\r'));
}

bool ArchiveManager::askPasswordFor(const QStringList& names, QStringList* leftOut)
{
    // A password already set on the engine is reused without asking again.
    if (!m_zip.Password().isEmpty())
        return true;
    const QSet<QString> wanted(names.cbegin(), names.cend());
    QStringList encrypted;
    for (const ZipEntry& entry : std::as_const(m_contents)) {
        // Empty names means every encrypted entry is considered.
        if (entry.Encrypted && (wanted.isEmpty() || wanted.contains(entry.FileName)))
            encrypted.append(entry.FileName);
    }
    if (encrypted.isEmpty())
        return true;
    const auto password =
        dialogs().password(ZipTexts::passwordCaption(), ZipTexts::extractPasswordPrompt(encrypted.first()));
    if (password && !password->isEmpty()) {
        m_zip.setPassword(*password);
        return true;
    }
    *leftOut = encrypted;
    return false;
}

// -------------------------------------------------------------------------------- Extract

void ArchiveManager::Extract(const ExtractRequest& request)
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    const QString destination = request.destination;
    // Creation is offered only for paths longer than three characters, so a drive root such as
    // "C:\" is never created. A No or a failed mkpath ends with the invalid-target message.
    if (!destination.isEmpty() && !ManagerPaths::folderExists(destination) && destination.size() > 3) {
        if (dialogs().message(MessageKind::Warning, ManagerTexts::createFolderQuestion(destination),
                              {Button::Yes, Button::No}) != Button::Yes) {
            tell(ManagerTexts::invalidTarget(), MessageKind::Plain, ManagerTexts::attentionCaption());
            return;
        }
        const QString native = ManagerPaths::native(destination);
        if (native.isEmpty() || !QDir().mkpath(native)) {
            tell(ManagerTexts::invalidTarget(), MessageKind::Plain, ManagerTexts::attentionCaption());
            return;
        }
    }
    if (!ManagerPaths::fileExists(archivePath())) {
        tell(ManagerTexts::archiveNotFound(archivePath()));
        return;
    }
    // An empty destination ends silently, and only after the archive check.
    if (destination.isEmpty())
        return;
    if (m_fileCount == 0) {
        tell(ManagerTexts::noFilesToExtract());
        return;
    }
    QStringList names;
    if (request.selectedOnly) {
        names = request.names;
        if (names.isEmpty()) {
            tell(ManagerTexts::noFilesSelected());
            return;
        }
    }
    // A folder that is not there (a drive root that does not exist) is never replaced by the
    // current folder: nothing is extracted.
    if (!ManagerPaths::folderExists(destination)) {
        tell(ManagerTexts::invalidTarget(), MessageKind::Plain, ManagerTexts::attentionCaption());
        return;
    }
    QStringList withoutPassword;
    // names is still empty here unless only selected entries are extracted.
    if (!askPasswordFor(names, &withoutPassword)) {
        // Nobody gave the password: the other entries are extracted, these are reported.
        const QSet<QString> skipped(withoutPassword.cbegin(), withoutPassword.cend());
        // With no selection, the full entry list is built first so that the skipped entries can be
        // taken out; the rest are then named exactly.
        if (names.isEmpty()) {
            for (const ZipEntry& entry : std::as_const(m_contents))
                names.append(entry.FileName);
        }
        names.removeIf([&](const QString& name) { return skipped.contains(name); });
    }

    m_zip.setFSpecArgs(names);
    m_zip.setExtrBaseDir(destination);
    unsigned options = 0;
    if (request.restorePaths)
        options |= ZipMaster::ExtrDirNames;
    if (request.overwrite)
        options |= ZipMaster::ExtrOverWrite;
    // Selected entries are named exactly, so that a name holding "*" or "?" selects itself only.
    if (!names.isEmpty())
        options |= ZipMaster::ExtrExactNames;
    m_zip.setExtrOptions(options);
    // names empty while entries were skipped means every chosen entry was skipped. The engine is
    // not called and ran stays false.
    if (!withoutPassword.isEmpty() && names.isEmpty()) {
        // Every chosen entry needs the password nobody gave.
        m_outcome = Outcome();
    } else {
        runEngine([this] { return m_zip.Extract(); });
    }
    // Each skipped entry becomes a problem and marks the outcome failed, so the failure message
    // lists them even after a good run.
    for (const QString& name : std::as_const(withoutPassword)) {
        m_outcome.problems.append(ZipTexts::wrongPassword(name));
        m_outcome.failed = true;
    }
    // A stop wins over a failure; the end message appears only when nothing went wrong and the
    // request asks for it.
    if (m_outcome.cancelled)
        tell(ManagerTexts::stopped(), MessageKind::Information);
    else if (m_outcome.failed)
        tell(ManagerTexts::extractFailures(m_outcome.successCount, problemsText()), MessageKind::Warning);
    else if (request.endMessage)
        tell(ManagerTexts::filesExtracted(m_outcome.successCount));
    // Runs whatever the outcome, a stop or failure included.
    if (request.openExplorer) {
        WinExecAndWait32(ManagerTexts::explorerCommand(destination), 3, false);
        emit minimiseRequested();
    }
}

// ------------------------------------------------------------------------------------ Add

void ArchiveManager::ZipAdd(const AddRequest& request)
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    if (archivePath().isEmpty()) {
        tell(ManagerTexts::noArchiveOpen());
        return;
    }
    if (request.confirm && !confirmed(ManagerTexts::compressQuestion(request.spec)))
        return;
    m_zip.setAddCompLevel(request.level);
    // Hidden files are always added; AddUpdate applies only when the archive file already exists.
    unsigned options = ZipMaster::AddHiddenFiles;
    if (request.recurse)
        options |= ZipMaster::AddRecurseDirs;
    if (request.pathNames)
        options |= ZipMaster::AddDirNames;
    if (ManagerPaths::fileExists(archivePath()))
        options |= ZipMaster::AddUpdate;
    m_zip.setAddOptions(options);
    m_zip.setFSpecArgs({request.spec});
    runEngine([this] { return m_zip.Add(); });
    // Contents are read again after a stop or failure as well, so the list matches the file.
    readContents();
    if (m_outcome.cancelled)
        tell(ManagerTexts::stopped(), MessageKind::Information);
    else if (m_outcome.failed || !m_outcome.problems.isEmpty())
        tell(ManagerTexts::addFailed(request.spec, problemsText()), MessageKind::Error);
}

// --------------------------------------------------------------------------------- Delete

void ArchiveManager::Delete(const QStringList& names, bool confirm)
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    // An empty archive is reported before the question, an empty selection only after Yes.
    if (m_fileCount == 0) {
        tell(ManagerTexts::noFilesToDelete());
        return;
    }
    if (confirm && !confirmed(ManagerTexts::deleteQuestion()))
        return;
    if (names.isEmpty()) {
        tell(ManagerTexts::noFilesSelected());
        return;
    }
    m_zip.setFSpecArgs(names);
    // Replaces the whole extract option set with exact naming, so a name holding "*" or "?"
    // deletes only itself.
    m_zip.setExtrOptions(ZipMaster::ExtrExactNames);
    // The ticks bracket only the engine run, so the time shown leaves out the question and
    // messages.
    const qint64 start = Clock::ticks();
    runEngine([this] { return m_zip.Delete(); });
    const qint64 end = Clock::ticks();
    readContents();
    if (m_outcome.cancelled)
        tell(ManagerTexts::stopped(), MessageKind::Information);
    else if (m_outcome.failed)
        tell(ManagerTexts::deleteFailed(problemsText()), MessageKind::Error);
    else
        tell(ManagerTexts::filesDeleted(m_outcome.successCount, ShowLTime(start, end)));
}

// ----------------------------------------------------------------------------------- Test

void ArchiveManager::Test()
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    if (m_fileCount == 0) {
        tell(ManagerTexts::nothingToTest());
        return;
    }
    if (archivePath().isEmpty())
        return;
    QStringList withoutPassword;
    QStringList names;
    // Empty names asks about every encrypted entry.
    if (!askPasswordFor({}, &withoutPassword)) {
        const QSet<QString> skipped(withoutPassword.cbegin(), withoutPassword.cend());
        for (const ZipEntry& entry : std::as_const(m_contents)) {
            if (!skipped.contains(entry.FileName))
                names.append(entry.FileName);
        }
    }
    // Every entry, or every entry but those nobody gave the password for (named exactly); the
    // exact names of an earlier extraction or deletion must not stay.
    unsigned options = m_zip.ExtrOptions() & ~ZipMaster::ExtrExactNames;
    if (names.isEmpty()) {
        m_zip.setFSpecArgs({QStringLiteral("*.*")});
    } else {
        m_zip.setFSpecArgs(names);
        options |= ZipMaster::ExtrExactNames;
    }
    m_zip.setExtrOptions(options);
    // Counts every entry in contents, folder entries included, for comparison with the engine's
    // success count.
    const int entries = static_cast<int>(m_contents.size());
    const qint64 start = Clock::ticks();
    // When every entry was skipped, the engine is not called and the success count stays 0.
    if (withoutPassword.size() < entries)
        runEngine([this] { return m_zip.Test(); });
    else
        m_outcome = Outcome();
    const qint64 end = Clock::ticks();
    if (m_outcome.cancelled)
        tell(ManagerTexts::stopped(), MessageKind::Information);
    else if (m_outcome.successCount == entries)
        tell(ManagerTexts::allGood(ShowLTime(start, end)));
    else
        tell(ManagerTexts::corrupted(entries - m_outcome.successCount));
}

// ---------------------------------------------------------------------------- Conversions

void ArchiveManager::ClicBtn3dEXE(const SelfExtractorChoices& choices)
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    // The overwrite question concerns the lower-case .exe beside the current archive path.
    const QString program = ManagerPaths::changeExtension(archivePath(), QStringLiteral(".exe"));
    if (ManagerPaths::fileExists(program) && !confirmed(ManagerTexts::overwriteQuestion(program)))
        return;
    const Step step = ZipToExe(choices);
    // Only a failure is reported; a stop returns quietly.
    if (step == Step::Failed)
        tell(ManagerTexts::conversionFailed(problemsText()), MessageKind::Error);
    if (step != Step::Done)
        return;
    // The new file is looked up from the base path, not from the current archive path.
    setArchivePath(twin(m_basePath, QStringLiteral(".EXE")));
    if (!confirmed(ManagerTexts::testNowQuestion()))
        return;
    emit minimiseRequested();
    // Quoted so that a path with spaces stays one command.
    const QString command = QLatin1Char('"') + archivePath() + QLatin1Char('"');
    // The window stays minimised while the program runs and is restored once it ends.
    runOffInterface([&] { WinExecAndWait32(command, 1, true); });
    emit restoreRequested();
}

ArchiveManager::Step ArchiveManager::ZipToExe(const SelfExtractorChoices& choices)
{
    const auto ended = [this] {
        // Failure takes precedence over a stop.
        return m_outcome.failed ? Step::Failed : m_outcome.cancelled ? Step::Stopped : Step::Done;
    };
    // A name holding ".EXE" in upper case is first converted back to ZIP, and the archive switched
    // to its ZIP twin, before the self-extractor is built.
    if (ManagerPaths::fileNamePart(archivePath()).contains(QLatin1String(".EXE"))) {
        // A refusal by runEngine reads as Stopped, so no failure message follows.
        if (!runEngine([this] { return m_zip.ConvertZIP(); }))
            return Step::Stopped;
        if (ended() != Step::Done)
            return ended();
        setArchivePath(twin(archivePath(), QStringLiteral(".ZIP")));
    }
    const SfxSettings settings = choices.settings();
    m_zip.setSFXOptions(0);
    m_zip.setSFXCaption(settings.caption);
    m_zip.setSFXOptions(settings.options);
    m_zip.setSFXIcon(settings.icon);
    m_zip.setSFXMessage(settings.message);
    m_zip.setSFXDefaultDir(settings.defaultFolder);
    m_zip.setSFXCommandLine(settings.commandLine);
    m_zip.setSFXOverWriteMode(settings.overwriteMode);
    if (!runEngine([this] { return m_zip.ConvertSFX(); }))
        return Step::Stopped;
    return ended();
}

void ArchiveManager::ClicBtn3dZIP()
{
    if (m_busy)
        return; // one operation at a time
    m_outcome = Outcome();
    const QString previous = archivePath();
    // The engine is pointed at the base path before the question, so the No branch must restore
    // the previous name.
    m_zip.setFileName(m_basePath);
    const QString zipPath = ManagerPaths::changeExtension(m_basePath, QStringLiteral(".zip"));
    if (ManagerPaths::fileExists(zipPath) && !confirmed(ManagerTexts::overwriteQuestion(zipPath))) {
        m_zip.setFileName(previous);
        return;
    }
    runEngine([this] { return m_zip.ConvertZIP(); });
    if (m_outcome.failed || m_outcome.cancelled) {
        // The archive stays the file that exists.
        setArchivePath(ManagerPaths::fileExists(m_basePath) ? m_basePath : previous);
        if (m_outcome.failed)
            tell(ManagerTexts::conversionFailed(problemsText()), MessageKind::Error);
        return;
    }
    // On success the ZIP twin of the base path becomes the archive, whatever case its extension
    // has on disk.
    setArchivePath(twin(m_basePath, QStringLiteral(".ZIP")));
    tell(ManagerTexts::zipRestored(), MessageKind::Information);
}

} // namespace ksv
