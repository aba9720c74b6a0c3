/*
 * Runs the medium check before an archive is built and the copy of the finished archive
 * afterwards, reporting every step through the MediumCopyHost. VerifPresenceDskSinonDD loops over
 * mediumPasses and AskForDisk until a suitable medium is in a removable drive, else falls back to
 * C:\. CopieSupport compares size with free space and either copies through copyToTarget, which
 * writes the next rotation label first, or offers four options, one handing the archive to
 * SpanFile and the host's cutting window. m_label holds the last label read, set by mediumPasses
 * and again by copyToTarget.
 */
#include "MediumCopy.h"
#include "MediaLogging.h"

#include "Clock.h"
#include "Dialogs.h"
#include "DiskSpaceKludge.h"
#include "Drives.h"
#include "MediaTexts.h"
#include "PackageFiles.h"
#include "PackagePaths.h"
#include "PackageStrings.h"
#include "PackageSystem.h"
#include "PackageTime.h"
#include "ZipMaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <utility>

namespace ksv {

namespace {

// Pause after OK in the disk prompt before the drive is checked again.
constexpr int PromptPauseMs = 200;

QString rootOf(QChar letter)
{
    // For example, 'A' gives "A:\".
    return QString(letter) + QStringLiteral(":\\");
}

// The file name of a DOS or native path: the text after its last separator.
QString fileNameOf(const QString& path)
{
    // qMax takes whichever separator comes last, so mixed paths work: "E:\BACKUP\x.zip" gives
    // "x.zip", and a path with no separator gives -1 + 1 = 0, the whole path.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // The separator stays on the folder: "E:\BACKUP\x.zip" gives "E:\BACKUP\", so a name can be
    // appended directly; no separator gives an empty folder.
    return cut < 0 ? QString() : path.left(cut + 1);
}

// A decimal field of a label: digits only, within int.
bool labelNumber(const QString& text, int* value)
{
    // The text must pass IsStringNumber; toInt's ok flag then refuses values too large for int,
    // and the label counts as new.
    if (!IsStringNumber(text))
        return false;
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

bool fileExists(const QString& dosPath)
{
    const QString native = DosPath::toNative(dosPath);
    // A path that does not convert to a native one counts as absent.
    return !native.isEmpty() && QFileInfo(native).isFile();
}

} // namespace

MediumCopyHost::~MediumCopyHost() = default;

int MediumCopyHost::copyFile(const QString& sourceDos, const QString& targetDos)
{
    // Each call uses a fresh ZipMaster, so no engine state carries over between copies.
    ZipMaster zip;
    return zip.CopyFile(sourceDos, targetDos);
}

MediumCopy::MediumCopy(MediumCopyHost& host) : m_host(host) {}

// Qt's numbers map through % 7 + 1: Monday 1 gives 2, Saturday 6 gives 7, Sunday 7 gives 0 + 1 =
// 1.
int MediumCopy::todayWeekday()
{
    // Qt counts 1 = Monday .. 7 = Sunday; the system counts 1 = Sunday .. 7 = Saturday.
    return Clock::today().dayOfWeek() % 7 + 1;
}

bool MediumCopy::isRemovableDestination(const QString& destination)
{
    const QChar letter = DosPath::driveLetter(destination);
    // A path without a drive letter is never removable, so it skips the check and the label.
    return !letter.isNull() && driveServices().driveType(letter) == DriveType::Removable;
}

void MediumCopy::log(const QString& line) const
{
    m_host.addLine(MediumCopyHost::Line::Log, line);
}

// ---------------------------------------------------------------------------------------------
// The medium check

QString MediumCopy::VerifPresenceDskSinonDD(const QString& destination)
{
    // A destination whose drive is not removable passes untouched, without any prompt.
    if (!isRemovableDestination(destination))
        return destination;
    const QChar letter = DosPath::driveLetter(destination);
    for (int prompts = 0;;) {
        if (mediumPasses(letter))
            return destination;
        if (++prompts > MaxDiskPrompts || AskForDisk(letter) == Prompt::Cancelled)
            return moveToDriveC();
    }
}

bool MediumCopy::mediumPasses(QChar letter)
{
    // Presence comes first, then the write test, then the label, so m_label changes only for a
    // medium that is present and writable.
    if (CheckForDisk(QString(letter)) == 0) {
        qCDebug(lcMedia) << "drive" << letter << ": no medium";
        return false;
    }
    if (IsDiskReadOnly(letter)) {
        qCDebug(lcMedia) << "drive" << letter << ": medium refuses writes";
        return false;
    }
    m_label = ReadVolLabel(rootOf(letter));
    qCDebug(lcMedia) << "drive" << letter << "label" << m_label.label << "writes" << m_label.writeCount
                     << "weekday" << m_label.weekday << "today" << todayWeekday() << "rotating set"
                     << rotatingSet;
    // ReadVolLabel sets the weekday to today when the set is not rotating or the label is unknown,
    // so only a labelled medium of another weekday fails here.
    return todayWeekday() == m_label.weekday;
}

MediumCopy::Prompt MediumCopy::AskForDisk(QChar letter)
{
    // Only a rotating set names today's disk; otherwise any medium is asked for.
    const QString what = rotatingSet ? MediaTexts::diskOfWeekday(MediaTexts::weekdayName(todayWeekday()))
                                     : MediaTexts::anyMedium();
    const Button answer = dialogs().message(MessageKind::Information, MediaTexts::putMedium(what, letter),
                                            {Button::Ok, Button::Cancel});
    qCDebug(lcMedia) << "disk prompt for" << letter << "->" << buttonName(answer);
    // Any answer but OK, closing the box included, ends the prompting.
    if (answer != Button::Ok)
        return Prompt::Cancelled;
    delay(PromptPauseMs);
    return Prompt::Again;
}

QString MediumCopy::moveToDriveC()
{
    const QString destination = MediaTexts::driveC();
    // The host shows the new destination, and the caller also gets it as the return value.
    m_host.destinationChanged(destination);
    log(MediaTexts::noFloppyInsertion());
    return destination;
}

bool MediumCopy::IsDiskReadOnly(QChar letter)
{
    const QString root = rootOf(letter.toUpper());
    // The simulated platform keeps a read-only medium in a writable folder: the drive's own
    // answer comes first.
    if (!DosPath::writable(root))
        return true;
    // The test file must not replace a file of the user's that happens to bear its name.
    QString native = DosPath::toNative(root + QStringLiteral("a.dat"));
    // Tries a.dat, a1.dat, a2.dat and so on until a name is free; a root that does not convert to
    // a native path stops the loop with an empty name, which counts as read-only.
    for (int n = 1; !native.isEmpty() && QFileInfo::exists(native); ++n)
        native = DosPath::toNative(root + QStringLiteral("a") + QString::number(n) + QStringLiteral(".dat"));
    if (native.isEmpty())
        return true;
    QFile test(native);
    // NewOnly refuses a file that appeared meanwhile instead of truncating it; failing to create
    // the file counts as read-only.
    if (!test.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        return true;
    // Both bytes must be written and flushed for the medium to count as writable.
    const bool written = test.write("a\n") == 2 && test.flush();
    test.close();
    // A file gone right after closing counts as refused; otherwise it is removed whether or not
    // the write succeeded.
    if (!QFileInfo::exists(native))
        return true;
    QFile::remove(native);
    return !written;
}

MediumCopy::VolumeLabelInfo MediumCopy::ReadVolLabel(const QString& root) const
{
    VolumeLabelInfo info;
    info.label = GetVolInfo(root);
    const int today = todayWeekday();
    bool known = false;
    // The mark is compared in upper case, so "ksv-3-2" counts as well.
    if (info.label.toUpper().contains(MediaTexts::labelMark())) {
        // For "KSV-3-2", first = 3, second = 5 and last = 5: the count is "3", the weekday "2" and
        // the next label "KSV-4-2"; a label with one dash fails second > first and counts as new.
        const qsizetype first = info.label.indexOf(QLatin1Char('-'));
        const qsizetype second = info.label.indexOf(QLatin1Char('-'), first + 1);
        const qsizetype last = info.label.lastIndexOf(QLatin1Char('-'));
        int count = 0;
        int weekday = 0;
        // The program never writes a label whose fields are not numbers, nor a weekday beyond
        // Saturday; such a medium counts as new.
        if (second > first && labelNumber(info.label.mid(first + 1, second - first - 1), &count) &&
            labelNumber(info.label.mid(last + 1), &weekday) && weekday <= 7 && count < INT_MAX) {
            // count < INT_MAX keeps count + 1 from overflowing in the next label.
            known = true;
            info.writeCount = count;
            info.weekday = weekday;
            info.nextLabel = MediaTexts::rotationLabel(count + 1, weekday);
        }
    }
    if (!known) {
        // A new medium starts at write count 1 on today's weekday, and its first label is "KSV-1-"
        // followed by today's number.
        info.writeCount = 1;
        info.weekday = today;
        info.nextLabel = MediaTexts::rotationLabel(1, today);
    }
    // A weekday of 0 from the label, or any medium outside a rotating set, takes today's number so
    // mediumPasses accepts it; the next label keeps the field as read.
    if (info.weekday == 0 || !rotatingSet)
        info.weekday = today;
    return info;
}

QString MediumCopy::VolumeWritesHint(const QString& root)
{
    const QChar letter = DosPath::driveLetter(root);
    // Drives that are not removable get no hint.
    if (letter.isNull() || driveServices().driveType(letter) != DriveType::Removable)
        return {};
    const QString label = GetVolInfo(root);
    // Unlike ReadVolLabel, the mark is matched with its case as read.
    if (!label.contains(MediaTexts::labelMark()))
        return {};
    const qsizetype first = label.indexOf(QLatin1Char('-'));
    const qsizetype second = label.indexOf(QLatin1Char('-'), first + 1);
    // The count is the text between the first two dashes, or everything after the first when there
    // is only one: "KSV-3-2" gives "3", "KSV-7" gives "7".
    const QString count = second < 0 ? label.mid(first + 1) : label.mid(first + 1, second - first - 1);
    return MediaTexts::writingsOnUnit(count);
}

// ---------------------------------------------------------------------------------------------
// The copy

MediumCopy::Placement MediumCopy::CopieSupport(const QString& workArchive, const QString& destinationIn,
                                               const QString& targetPathIn)
{
    QString destination = destinationIn;
    QString targetPath = targetPathIn;
    // Size and free space are measured again each round because Retry may bring another medium and
    // Cancel moves the destination to C:\.
    for (int round = 1;; ++round) {
        const qint64 size = TailleFichier(workArchive);
        // Measured where the archive will land: the target's folder may be another mount.
        const qint64 free = FreeSpaceAt(targetPath.isEmpty() ? destination : folderOf(targetPath));
        log(MediaTexts::endCopyOnMedium(destination));
        qCDebug(lcMedia) << "copy round" << round << workArchive << "size" << size << "to" << targetPath
                         << "free" << free;
        // An archive exactly as large as the free space still counts as fitting.
        if (free >= size) {
            m_host.setText(MediumCopyHost::Text::Caption, MediaTexts::copyOnMediumWait());
            m_host.addLine(MediumCopyHost::Line::Process, MediaTexts::copyingOnMedium());
            m_host.setText(MediumCopyHost::Text::Info, MediaTexts::copyingOnMediumWait());
            log(MediaTexts::freeSpaceOnDisk(free));
            return {copyToTarget(workArchive, destination, targetPath), destination, targetPath};
        }
        log(MediaTexts::freeSpaceInsufficient());
        // Abort stands when the dialog is not shown: a scripted run asks in rounds 1 to 10, then
        // in round 11 falls to the default branch and is abandoned with result 1.
        Button answer = Button::Abort;
        // The bound keeps a run nobody answers from asking for ever; a person at the window
        // may retry as often as they like.
        if (round <= MaxFourOptionRounds || !dialogsAreScripted())
            answer =
                dialogs().message(MessageKind::Warning, MediaTexts::fourOptions(sTailleFichier(workArchive)),
                                  {Button::Yes, Button::Cancel, Button::Abort, Button::Retry});
        qCDebug(lcMedia) << "four options ->" << buttonName(answer);
        switch (answer) {
        case Button::Yes:
            // SpanFile takes over the copy; its result is 1 and its destination may differ.
            return SpanFile(workArchive, destination, targetPath);
        case Button::Cancel:
            // Only the drive letter changes: E:\BACKUP\x.zip is copied to C:\BACKUP\x.zip.
            destination = MediaTexts::driveC();
            if (!targetPath.isEmpty())
                targetPath[0] = QLatin1Char('C');
            m_host.destinationChanged(destination);
            break;
        case Button::Retry:
            break; // another disk is in the drive: look again
        // Abort, and any other answer such as closing the box, abandons the copy with result 1.
        default:
            m_host.addLine(MediumCopyHost::Line::Error, MediaTexts::splitRejection());
            log(MediaTexts::noMediumInsertion());
            return {1, destination, targetPath};
        }
    }
}

int MediumCopy::copyToTarget(const QString& workArchive, const QString& destination,
                             const QString& targetPath)
{
    // Taken up front for the write-count hint shown after a successful copy.
    const QChar letter = DosPath::driveLetter(destination);
    if (isRemovableDestination(destination)) {
        // The label of the medium now in the drive: after a Retry it is not the one checked
        // before the archive was built. A medium that refuses the label keeps its old one.
        m_label = ReadVolLabel(rootOf(letter));
        // The next label goes on before the copy, so the write count rises even when the copy then
        // fails.
        driveServices().setVolumeLabel(letter, m_label.nextLabel);
    }

    // After a Cancel in the four-options dialog the target's folder is on drive C, where
    // nobody has made it yet.
    const QString targetFolder = DosPath::toNative(folderOf(targetPath));
    // The folder is made only when it is missing and its DOS form is writable.
    if (!targetFolder.isEmpty() && !QFileInfo(targetFolder).isDir() &&
        DosPath::writable(folderOf(targetPath)))
        QDir().mkpath(targetFolder);

    // A thrown exception becomes -9, the general error, so no exception leaves the copy step.
    int result = -9;
    try {
        result = m_host.copyFile(workArchive, targetPath);
    } catch (...) {
        result = -9;
    }

    qCInfo(lcMedia) << "copy" << workArchive << "to" << targetPath << "result" << result;
    // A code other than -1, -2, -3 or -9 gets an empty text from copyResultText, so empty lines
    // are added.
    if (result != 0) {
        const QString text = copyResultText(result, workArchive, targetPath);
        log(text);
        m_host.addLine(MediumCopyHost::Line::Error, text);
        m_host.addLine(MediumCopyHost::Line::Process, text);
        m_host.setText(MediumCopyHost::Text::FinalInfos, MediaTexts::errorOnStorageUnit());
    } else {
        m_host.setText(MediumCopyHost::Text::FinalInfos, MediaTexts::endOfProcess());
        m_host.setText(MediumCopyHost::Text::Caption, MediaTexts::endOfCopyProcess());
        // The hint reads the label now on the medium, after the new label was set.
        m_host.setText(MediumCopyHost::Text::ExploHint,
                       letter.isNull() ? QString() : VolumeWritesHint(rootOf(letter)));
    }

    // A negative size is taken as a missing target: it shows as 0 with ERRORS, while any size from
    // 0 up counts as created.
    const qint64 targetSize = TailleFichier(targetPath);
    log(MediaTexts::creationOf(fileNameOf(targetPath), qMax<qint64>(targetSize, 0), targetSize >= 0));
    return result;
}

QString MediumCopy::copyResultText(int result, const QString& workArchive, const QString& targetPath)
{
    switch (result) {
    case -1:
        return MediaTexts::fileCreationError(fileNameOf(targetPath));
    case -2:
        return MediaTexts::readWriteError();
    case -3:
        return MediaTexts::invalidArchive(fileNameOf(workArchive));
    case -9:
        return MediaTexts::generalError();
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Cutting over several disks

MediumCopy::Placement MediumCopy::SpanFile(const QString& workArchive, const QString& destinationIn,
                                           const QString& targetPath)
{
    QString destination = destinationIn;
    const QString name = fileNameOf(targetPath);
    QString copy;
    QString spanFolder;
    // A staging copy is made only when there is a work archive of measurable size and the target
    // has a file name; otherwise the window opens with an empty source.
    if (!workArchive.isEmpty() && !name.isEmpty() && TailleFichier(workArchive) >= 0) {
        copy = MediaTexts::driveC() + name;
        // For example, with "C:\x.zip" already present and work archive "D:\TMP\w.zip", the copy
        // goes to "D:\TMP\Span\x.zip".
        if (fileExists(copy)) {
            // A file of that name on C:\ is the user's: it is neither replaced nor deleted; the
            // copy goes to a folder of its own beside the work archive.
            spanFolder = folderOf(workArchive) + QStringLiteral("Span\\");
            const QString nativeFolder = DosPath::toNative(spanFolder);
            if (!nativeFolder.isEmpty())
                QDir().mkpath(nativeFolder);
            copy = spanFolder + name;
        }
        int result = -9;
        try {
            result = m_host.copyFile(workArchive, copy);
        } catch (...) {
            result = -9;
        }
        // A failed copy is only reported; its path is still handed to the cutting window.
        if (result < 0)
            m_host.addLine(MediumCopyHost::Line::Error, MediaTexts::spanFileError(result));
    }

    qCDebug(lcMedia) << "cut handed to the cutting window:" << copy << "destination" << destination;
    const QString chosen = m_host.spanFile(copy, destination);
    qCDebug(lcMedia) << "cutting window chose" << chosen;
    // A blank or whitespace-only answer keeps the current destination.
    if (!chosen.trimmed().isEmpty())
        destination = chosen;
    // The host is told even when the destination did not change.
    m_host.destinationChanged(destination);

    if (!copy.isEmpty()) {
        const QString native = DosPath::toNative(copy);
        // The staging copy is deleted only after the modal window has returned, since the window
        // works on it.
        if (!native.isEmpty() && QFileInfo(native).isFile())
            QFile::remove(native);
        if (!spanFolder.isEmpty()) {
            const QString nativeFolder = DosPath::toNative(spanFolder);
            if (!nativeFolder.isEmpty())
                QDir().rmdir(nativeFolder); // only when empty
        }
    }
    // The result is always 1; the new target is the destination after AppendSlash with the file
    // name added, or the old target when it had no file name.
    return {1, destination, name.isEmpty() ? targetPath : AppendSlash(destination) + name};
}

} // namespace ksv
