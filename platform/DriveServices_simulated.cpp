/*
 * Simulates the drive table from an INI file. Each section named by a letter ("E" or "E:") that
 * has a "root" key becomes a drive, with its root taken relative to the INI file's folder. Each
 * query reads the file again, so edits made during a run take effect at once. Label, eject and
 * format write back to the file and record the action in the Transcript. A "capacity" key makes a
 * drive act as a medium of that size, whose free space is the capacity minus the bytes under its
 * root.
 */
#include "DriveServices_simulated.h"
#include "PlatformLogging.h"

#include "IniFile.h"
#include "Transcript.h"
#include "VolumeStats.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ksv {

namespace {

// Returns the upper-case letter of a one-ASCII-letter name with an optional colon. Any other
// section name gives nullopt and is ignored.
std::optional<QChar> letterOfSection(const QString& section)
{
    const QString name = section.trimmed();
    const bool shapeOk = name.size() == 1 || (name.size() == 2 && name.at(1) == QLatin1Char(':'));
    if (!shapeOk || !name.at(0).isLetter() || name.at(0).unicode() >= 128)
        return std::nullopt;
    return name.at(0).toUpper();
}

// Turns "e" into "E:" for transcript entries.
QString driveName(QChar letter)
{
    return QString(letter.toUpper()) + QLatin1Char(':');
}

} // namespace

SimulatedDriveServices::SimulatedDriveServices(QString drivesFile) : m_drivesFile(std::move(drivesFile)) {}

QList<DriveInfo> SimulatedDriveServices::drives() const
{
    QList<DriveInfo> result;
    // An empty file name means there are no drives at all.
    if (m_drivesFile.isEmpty())
        return result;
    const IniFile ini(m_drivesFile);
    const QDir base = QFileInfo(m_drivesFile).absoluteDir();
    for (const QString& section : ini.sections()) {
        const auto letter = letterOfSection(section);
        if (!letter)
            continue;
        const bool known = std::any_of(result.cbegin(), result.cend(),
                                       [&](const DriveInfo& d) { return d.letter == *letter; });
        const QString root = ini.readString(section, QStringLiteral("root")).trimmed();
        // The first section for a letter wins, so "E" after "e:" is skipped. A section without a
        // root is skipped too.
        if (known || root.isEmpty())
            continue;
        DriveInfo info;
        info.letter = *letter;
        // A relative root resolves against the INI folder: with the file at /t/drives.ini, root
        // "disk" becomes /t/disk.
        info.root = QDir::cleanPath(base.absoluteFilePath(root));
        info.type =
            driveTypeFromName(ini.readString(section, QStringLiteral("type"), QStringLiteral("fixed")))
                .value_or(DriveType::Fixed);
        result << info;
    }
    std::sort(result.begin(), result.end(),
              [](const DriveInfo& a, const DriveInfo& b) { return a.letter < b.letter; });
    if (lcDrives().isDebugEnabled()) {
        for (const DriveInfo& d : result)
            qCDebug(lcDrives) << "simulated drive" << d.letter << "type" << driveTypeName(d.type) << "root"
                              << d.root;
    }
    return result;
}

// Returns the first section whose name maps to the letter, spelt as in the file, so later reads
// and writes address it exactly.
QString SimulatedDriveServices::sectionOf(QChar letter) const
{
    if (m_drivesFile.isEmpty())
        return {};
    const QChar wanted = letter.toUpper();
    for (const QString& section : IniFile(m_drivesFile).sections()) {
        // A nullopt from letterOfSection never compares equal, so names that are not letters are
        // passed over.
        if (letterOfSection(section) == wanted)
            return section;
    }
    return {};
}

QString SimulatedDriveServices::value(QChar letter, const QString& key) const
{
    const QString section = sectionOf(letter);
    return section.isEmpty() ? QString() : IniFile(m_drivesFile).readString(section, key);
}

bool SimulatedDriveServices::mediumPresent(QChar letter) const
{
    const QString section = sectionOf(letter);
    if (section.isEmpty() || !drive(letter))
        return false;
    // "present" defaults to true, so a drive counts as holding a medium unless the file says
    // otherwise.
    return IniFile(m_drivesFile).readBool(section, QStringLiteral("present"), true);
}

qint64 SimulatedDriveServices::freeSpace(QChar letter) const
{
    if (!mediumPresent(letter))
        return -1;
    const auto info = drive(letter);
    bool ok = false;
    const qint64 cap = value(letter, QStringLiteral("capacity")).trimmed().toLongLong(&ok);
    // A capacity of 1000000 with 300000 bytes under the root gives 700000 free. The result is
    // clamped at 0 when the content is larger than the capacity.
    if (ok)
        return std::max<qint64>(0, cap - folderContentSize(info->root));
    // Without a parsable capacity, the real file system's free space at the root is used.
    const auto stats = VolumeStats::of(info->root);
    return stats ? stats->available : -1;
}

qint64 SimulatedDriveServices::capacity(QChar letter) const
{
    if (!mediumPresent(letter))
        return -1;
    bool ok = false;
    const qint64 cap = value(letter, QStringLiteral("capacity")).trimmed().toLongLong(&ok);
    if (ok)
        return cap;
    const auto stats = VolumeStats::of(drive(letter)->root);
    return stats ? stats->total : -1;
}

bool SimulatedDriveServices::readOnly(QChar letter) const
{
    const QString section = sectionOf(letter);
    // Unlike the Linux backend, an unknown letter is not read-only here. "readonly" defaults to
    // false.
    return !section.isEmpty() && IniFile(m_drivesFile).readBool(section, QStringLiteral("readonly"), false);
}

// The longest root containing the path wins: with roots /t/c and /t/c/sub, the path /t/c/sub/x
// maps to the letter of sub. Adding "/" before the prefix test keeps /t/cd out of /t/c. The result
// is a null QChar when no root contains the path.
QChar SimulatedDriveServices::letterHolding(const QString& nativePath) const
{
    const QString path = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    QChar best;
    qsizetype bestLength = -1;
    for (const DriveInfo& info : drives()) {
        const QString root = QDir::cleanPath(info.root);
        const bool inside =
            path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (inside && root.size() > bestLength) {
            best = info.letter;
            bestLength = root.size();
        }
    }
    return best;
}

qint64 SimulatedDriveServices::folderFreeSpace(const QString& nativePath) const
{
    // A drive with a capacity is one medium of that size, whatever folder of it is asked about.
    if (const QChar letter = letterHolding(nativePath); !letter.isNull()) {
        if (!mediumPresent(letter))
            return -1;
        // Only a drive with a parsable capacity is simulated; otherwise the check falls through to
        // the real folder.
        bool ok = false;
        const qint64 cap = value(letter, QStringLiteral("capacity")).trimmed().toLongLong(&ok);
        if (ok)
            return std::max<qint64>(0, cap - folderContentSize(drive(letter)->root));
    }
    // Paths outside every drive, and drives without a capacity, are measured on the real file
    // system.
    const auto stats = VolumeStats::of(nearestExistingFolder(nativePath));
    return stats ? stats->available : -1;
}

bool SimulatedDriveServices::folderReadOnly(const QString& nativePath) const
{
    if (const QChar letter = letterHolding(nativePath); !letter.isNull()) {
        // Every folder of a read-only or empty drive reports read-only, even though the real
        // folder behind it is writable.
        if (!mediumPresent(letter) || readOnly(letter))
            return true;
    }
    const QString folder = nearestExistingFolder(nativePath);
    return folder.isEmpty() || folderRefusesWrites(folder);
}

QString SimulatedDriveServices::volumeLabel(QChar letter) const
{
    if (!mediumPresent(letter))
        return {};
    return value(letter, QStringLiteral("label"));
}

bool SimulatedDriveServices::setVolumeLabel(QChar letter, const QString& label)
{
    if (!mediumPresent(letter) || readOnly(letter)) {
        qCDebug(lcDrives) << "label of" << letter << "refused: no medium or read-only";
        return false;
    }
    // When the write fails, false is returned and nothing goes to the Transcript.
    if (!IniFile(m_drivesFile).writeString(sectionOf(letter), QStringLiteral("label"), label))
        return false;
    qCDebug(lcDrives) << "label of" << letter << "set to" << label;
    Transcript::recordAction(QStringLiteral("label"), driveName(letter) + QLatin1Char(' ') + label);
    return true;
}

bool SimulatedDriveServices::eject(QChar letter)
{
    const DriveType type = driveType(letter);
    if (!mediumPresent(letter) || (type != DriveType::Removable && type != DriveType::CdRom))
        return false;
    // Writing present=0 makes the medium absent for every later query until the file is edited
    // again.
    if (!IniFile(m_drivesFile).writeString(sectionOf(letter), QStringLiteral("present"), QStringLiteral("0")))
        return false;
    Transcript::recordAction(QStringLiteral("eject"), driveName(letter));
    return true;
}

int SimulatedDriveServices::format(QChar letter)
{
    int result = FormatOk;
    if (driveType(letter) != DriveType::Removable || !mediumPresent(letter)) {
        result = FormatNotPossible;
    } else {
        bool ok = false;
        // A scripted "formatresult" takes precedence over the read-only check. For example, -2
        // simulates a cancel and deletes nothing, while a scripted 0 wipes even a read-only drive.
        const int scripted = value(letter, QStringLiteral("formatresult")).trimmed().toInt(&ok);
        if (ok)
            result = scripted;
        else if (readOnly(letter))
            result = FormatError;
    }
    if (result == FormatOk) {
        QDir root(drive(letter)->root);
        const auto entries =
            root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            // Links to folders are removed as links and not followed. One failed removal gives
            // FormatError, but the remaining entries are still tried.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.filePath()).removeRecursively()
                                     : QFile::remove(entry.filePath());
            if (!removed)
                result = FormatError;
        }
        // The label is cleared only when every entry was removed.
        if (result == FormatOk)
            IniFile(m_drivesFile).writeString(sectionOf(letter), QStringLiteral("label"), QString());
    }
    // Every outcome is recorded, including FormatNotPossible.
    Transcript::recordAction(QStringLiteral("format"),
                             driveName(letter) + QLatin1Char(' ') + QString::number(result));
    return result;
}

} // namespace ksv
