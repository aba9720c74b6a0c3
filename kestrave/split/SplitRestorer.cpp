/*
 * Restores a split file from its first piece through the TBackupFile engine. It can list the first
 * pieces in a folder, build a source path from a folder and a name, run the engine in restore-all
 * mode, log the outcome and offer to start the restored file. The constructor hooks two engine
 * callbacks: the disk request goes to needDisk, and each restored file name is stored in the
 * shared run state as lastTarget, which Restaurer later offers to run. The caller sets the run
 * state's source and destination before calling Restaurer. Window captions go through setCaption,
 * which hands them to the interface thread.
 */
#include "SplitRestorer.h"
#include "InterfaceThread.h"
#include "SplitLogging.h"

#include "SplitTexts.h"
#include "TBackupFile.h"

#include "Dialogs.h"
#include "Drives.h"
#include "NativePath.h"
#include "PackageLaunchers.h"
#include "PackagePaths.h"
#include "PackageTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace ksv {

namespace {

bool isFile(const QString& path)
{
    // An empty result from NativePath is treated as "no file" without touching the disk.
    const QString native = NativePath::of(path);
    return !native.isEmpty() && QFileInfo(native).isFile();
}

} // namespace

SplitRestorer::SplitRestorer(TBackupFile& engine, RestoreRunState& state, const RunnerContext& context)
    : m_engine(engine), m_state(state), m_context(context)
{
    // Both handlers capture this, so the restorer must outlive any engine run that can call them.
    m_engine.setOnNeedDisk(
        [this](TBackupFile*, quint16 DiskID, bool& Continue) { needDisk(DiskID, Continue); });
    // Each reported name overwrites the previous one, so after a run lastTarget holds the last
    // file the engine restored.
    m_engine.setOnRestoreFile(
        [this](TBackupFile*, QString& Filename, qint32, bool&) { m_state.lastTarget = Filename; });
}

// Does nothing until setCaptionHandler has given a handler; the posted call carries its own copies
// of the handler and the text.
void SplitRestorer::setCaption(const QString& text)
{
    // The caption belongs to a window: it is set on the interface thread.
    if (m_caption)
        InterfaceThread::post([f = m_caption, text] { f(text); });
}

QStringList SplitRestorer::RechSplit00X(const QString& folder)
{
    QStringList found;
    // NativePath is not called for an empty folder; both an empty folder and a path that is not a
    // directory give an empty list.
    const QString native = folder.isEmpty() ? QString() : NativePath::of(folder);
    if (native.isEmpty() || !QFileInfo(native).isDir())
        return found;
    // Hidden and system files are listed too; directories are not, even when their names match the
    // pattern.
    QDirIterator it(native, {SplitTexts::firstPiecePattern()}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        found.append(it.fileName());
    }
    // The comparison ignores case, so "b.001" and "A.001" come out as "A.001", "b.001".
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return found;
}

QString SplitRestorer::sourceOf(const QString& folder, const QString& name)
{
    // An empty folder stays empty, so that a name alone never means the current folder.
    if (folder.trimmed().isEmpty())
        return name.isEmpty() ? QString() : name;
    return AppendSlash(folder) + name;
}

SplitRestorer::Outcome SplitRestorer::Restaurer(bool offerToRun)
{
    // 1. Only an existing first piece (not the folder alone) is restored.
    if (m_engine.Busy() || !isFile(m_state.source))
        return Outcome::NotStarted;

    // 2. Everything, side by side in the destination.
    m_engine.setRestoreMode(TRestoreMode::rmAll);
    // Without full paths, every restored file lands directly in the destination folder.
    m_engine.setRestoreFullPath(false);

    // 3. The run.
    qCInfo(lcSplit) << "restore" << m_state.source << "into" << m_state.destination;
    // Cleared first so that a name from an earlier run is never offered after this one.
    m_state.lastTarget.clear();
    setCaption(SplitTexts::copyOnMediumWait());
    // Blocks until the engine finishes; needDisk and the restore-file handler are called during
    // this call.
    m_state.outcome = m_engine.Restore(m_state.source, m_state.destination);
    setCaption(SplitTexts::endOfCopyProcess());
    // A raised failure overrides a true result from Restore: the caption changes to the error text
    // and the run counts as failed.
    if (m_engine.LastFailureRaised()) {
        setCaption(SplitTexts::errorCopyOnMedium());
        m_state.outcome = false;
    }

    qCInfo(lcSplit) << "restore" << (m_state.outcome ? "done" : "failed") << "engine status"
                    << m_engine.LastStatus().code() << m_engine.LastStatus().message();

    // 4. The log line.
    m_context.log(m_state.outcome ? SplitTexts::restorationOk() : SplitTexts::restorationFailed());

    // 5. The offer to start the restored file.
    if (m_state.outcome && offerToRun && !m_state.lastTarget.isEmpty()) {
        // The offer appears only when the run succeeded, the caller asked for it and the engine
        // reported at least one restored file.
        if (dialogs().message(MessageKind::Information, SplitTexts::openRestoredQuestion(m_state.lastTarget),
                              {Button::Ok, Button::Cancel}) == Button::Ok) {
            // A startProgram handler in the context takes precedence over WinExecAndWait32.
            if (m_context.startProgram)
                m_context.startProgram(m_state.lastTarget);
            else
                WinExecAndWait32(m_state.lastTarget, 1, false);
            // The run line is logged only when the user chose Ok.
            m_context.log(SplitTexts::runLine(m_state.lastTarget));
        }
    }
    return m_state.outcome ? Outcome::Succeeded : Outcome::Failed;
}

void SplitRestorer::needDisk(quint16 piece, bool& Continue)
{
    // For piece 3 the tag is "( N°: 3 )".
    const QString tag = SplitTexts::diskTag(piece);
    const QChar letter = DosPath::driveLetter(m_state.source);
    // A path without a drive letter counts as not removable.
    const bool removable = !letter.isNull() && driveServices().driveType(letter) == DriveType::Removable;
    // On a fixed drive where the next piece already exists, the engine continues without a prompt
    // and without the delay below.
    if (!removable && isFile(TBackupFile::VolumeName(m_state.source, piece))) {
        Continue = true;
        return;
    }
    // A removable drive, or a piece missing on another drive: the user brings it or stops.
    if (dialogs().message(MessageKind::Information, SplitTexts::insertNextDisk(tag),
                          {Button::Ok, Button::Cancel}) == Button::Ok) {
        Continue = true;
    } else {
        // For piece 3 this logs " Cancel : no medium insertion( N°: 3 )", because the tag is
        // appended directly.
        m_context.log(SplitTexts::noMediumInsertion() + tag);
        Continue = false;
    }
    // Reached after either answer to the prompt.
    delay(300);
}

} // namespace ksv
