/*
 * Builds the Linux drive table and answers volume questions about it. drives() reads the current
 * mount table on every call. It maps C to the home folder and D to "/", then applies the [drives]
 * section of kestrave.ini in the program folder, which can remap or remove letters. Letters that
 * are still free go to mounted removable media through MountTable::assignLetters. The per-letter
 * queries look the drive up with drive(letter) and measure its root with VolumeStats. Label, eject
 * and format go to m_udisks with the device that driveFor recorded.
 */
#include "DriveServices_linux.h"
#include "PlatformLogging.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "MountTable.h"
#include "PlatformTexts.h"
#include "ProgramFolder.h"
#include "VolumeStats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace ksv {

namespace {

// Takes $USER first, then the password entry of the real user id. The result is empty when neither
// gives a name.
QString userName()
{
    const QString fromEnv = qEnvironmentVariable("USER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString expandFolder(const QString& folder)
{
    QString path = folder.trimmed();
    // Only "~" alone or a leading "~/" is expanded; "~other" stays as written.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // Relative folders resolve against the home folder, so "Data/../Disk" becomes "<home>/Disk".
    return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(path));
}

DriveInfo driveFor(QChar letter, const QString& root, const QList<MountEntry>& mounts)
{
    // A root that lies under no known mount stays Fixed and has no device.
    DriveInfo info{letter, root, DriveType::Fixed, {}};
    if (const MountEntry* mount = MountTable::mountOf(mounts, root)) {
        const bool isDevice = mount->source.startsWith(QLatin1String("/dev/"));
        // Sources outside /dev, such as tmpfs or network shares, never count as removable here.
        info.type = MountTable::classify(*mount, isDevice && MountTable::sysfsRemovable(mount->source));
        // The device is kept only when the root is itself the mount point. The home folder inside
        // the "/" mount therefore gets none, and label, eject and format refuse it.
        if (isDevice && mount->mountPoint == root)
            info.device = mount->source;
    }
    return info;
}

// The volume label from /dev/disk/by-label, for when udisks2 is not there.
QString labelFromDeviceLinks(const QString& device)
{
    // The canonical path follows symlinks, so a device given through another link still matches.
    // It is empty when the node does not exist.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    QDirIterator it(QStringLiteral("/dev/disk/by-label"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Entries in by-label are symlinks to device nodes, so they are compared by target rather
        // than by name.
        if (it.fileInfo().canonicalFilePath() == target)
            return it.fileName().replace(QLatin1String("\\x20"), QLatin1String(" "));
    }
    return {};
}

} // namespace

QList<DriveInfo> LinuxDriveServices::drives() const
{
    const QList<MountEntry> mounts = MountTable::current();
    QList<DriveInfo> result;
    result << driveFor(QLatin1Char('C'), QDir::cleanPath(QDir::homePath()), mounts);
    result << driveFor(QLatin1Char('D'), QStringLiteral("/"), mounts);

    // Any existing entry for the letter is removed first. An empty root then adds nothing, which
    // is how an empty [drives] value hides C or D.
    const auto setLetter = [&result](const DriveInfo& info) {
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const DriveInfo& d) { return d.letter == info.letter; }),
                     result.end());
        if (!info.root.isEmpty())
            result << info;
    };

    QSet<QChar> overridden;
    const IniFile settings(ProgramFolder::native() + QStringLiteral("kestrave.ini"));
    for (const auto& [key, value] : settings.sectionLines(QStringLiteral("drives"))) {
        const QString name = key.trimmed();
        // Keys must be one ASCII letter, with or without a colon ("e" or "E:"); other keys are
        // skipped.
        if (name.isEmpty() || name.size() > 2 || !name.at(0).isLetter() || name.at(0).unicode() >= 128 ||
            (name.size() == 2 && name.at(1) != QLatin1Char(':')))
            continue;
        const QChar letter = name.at(0).toUpper();
        overridden.insert(letter);
        // A repeated key replaces the earlier one, because setLetter drops the previous entry.
        setLetter(value.trimmed().isEmpty() ? DriveInfo{letter, {}, DriveType::Fixed, {}}
                                            : driveFor(letter, expandFolder(value), mounts));
    }

    // Overridden letters stay reserved even when the override removed them, so media never take a
    // letter that the user blanked.
    QSet<QChar> taken = overridden;
    taken.insert(QLatin1Char('C'));
    taken.insert(QLatin1Char('D'));
    QList<MountedMedium> media =
        MountTable::removableMedia(mounts, userName(), MountTable::sysfsRemovable, [](const QString& root) {
            const auto stats = VolumeStats::of(root);
            // The size callback reports -1 for a root that cannot be measured.
            return stats ? stats->total : qint64(-1);
        });
    // Media whose root is already a drive root, for example one named in [drives], are dropped so
    // that no root appears under two letters.
    media.erase(std::remove_if(media.begin(), media.end(),
                               [&](const MountedMedium& m) {
                                   return std::any_of(result.cbegin(), result.cend(),
                                                      [&](const DriveInfo& d) { return d.root == m.root; });
                               }),
                media.end());
    for (const DriveInfo& info : MountTable::assignLetters(media, taken))
        result << info;

    std::sort(result.begin(), result.end(),
              [](const DriveInfo& a, const DriveInfo& b) { return a.letter < b.letter; });
    if (lcDrives().isDebugEnabled()) {
        for (const DriveInfo& d : result)
            qCDebug(lcDrives) << "drive" << d.letter << "type" << driveTypeName(d.type) << "root" << d.root
                              << "device" << d.device;
    }
    return result;
}

bool LinuxDriveServices::mediumPresent(QChar letter) const
{
    const auto info = drive(letter);
    // The root must be an existing folder that VolumeStats can measure.
    return info && QFileInfo(info->root).isDir() && VolumeStats::of(info->root).has_value();
}

qint64 LinuxDriveServices::freeSpace(QChar letter) const
{
    const auto info = drive(letter);
    const auto stats = info ? VolumeStats::of(info->root) : std::nullopt;
    return stats ? stats->available : -1;
}

qint64 LinuxDriveServices::capacity(QChar letter) const
{
    const auto info = drive(letter);
    const auto stats = info ? VolumeStats::of(info->root) : std::nullopt;
    return stats ? stats->total : -1;
}

bool LinuxDriveServices::readOnly(QChar letter) const
{
    const auto info = drive(letter);
    if (!info)
        return true;
    const auto stats = VolumeStats::of(info->root);
    // An unknown letter counts as read-only. So does a root that cannot be measured, a mount
    // flagged read-only, or a root the process has no write permission on.
    return !stats || stats->readOnlyMount || ::access(QFile::encodeName(info->root).constData(), W_OK) != 0;
}

qint64 LinuxDriveServices::folderFreeSpace(const QString& nativePath) const
{
    // The path is measured at its nearest existing folder, so a file that is not yet created
    // answers for its parent's mount.
    const auto stats = VolumeStats::of(nearestExistingFolder(nativePath));
    return stats ? stats->available : -1;
}

bool LinuxDriveServices::folderReadOnly(const QString& nativePath) const
{
    const QString folder = nearestExistingFolder(nativePath);
    return folder.isEmpty() || folderRefusesWrites(folder);
}

QString LinuxDriveServices::volumeLabel(QChar letter) const
{
    const auto info = drive(letter);
    // A label needs a device and a medium. udisks2 is asked first and the by-label links are the
    // fallback.
    if (!info || info->device.isEmpty() || !mediumPresent(letter))
        return {};
    if (const auto label = m_udisks.label(info->device))
        return *label;
    return labelFromDeviceLinks(info->device);
}

bool LinuxDriveServices::setVolumeLabel(QChar letter, const QString& label)
{
    const auto info = drive(letter);
    // Relabelling is refused for drives without a device and for read-only drives.
    if (!info || info->device.isEmpty() || readOnly(letter))
        return false;
    const bool done = m_udisks.setLabel(info->device, label);
    qCDebug(lcDrives) << "label of" << letter << "set to" << label << (done ? "done" : "refused");
    return done;
}

bool LinuxDriveServices::eject(QChar letter)
{
    const auto info = drive(letter);
    // Only Removable and CdRom drives with a device can be ejected.
    if (!info || info->device.isEmpty() ||
        (info->type != DriveType::Removable && info->type != DriveType::CdRom))
        return false;
    const bool done = m_udisks.eject(info->device);
    qCDebug(lcDrives) << "eject" << letter << info->device << (done ? "done" : "refused");
    return done;
}

int LinuxDriveServices::format(QChar letter)
{
    const auto info = drive(letter);
    // The checks run in order: a non-removable drive or a missing medium gives FormatNotPossible.
    // A removable medium with no recorded device then gives FormatError.
    if (!info || info->type != DriveType::Removable || !mediumPresent(letter))
        return FormatNotPossible;
    if (info->device.isEmpty())
        return FormatError;
    // The desktop has no format dialog of its own to confirm with: ask here.
    const Button answer =
        dialogs().message(MessageKind::Confirmation,
                          PlatformTexts::formatQuestion(info->letter, volumeLabel(letter), info->device),
                          {Button::Yes, Button::No}, PlatformTexts::formatCaption());
    if (answer != Button::Yes)
        return FormatCancelled;
    // FAT, the file system every removable medium of the system's world carries.
    if (!m_udisks.format(info->device, QStringLiteral("vfat")))
        return FormatError;
    // The medium is remounted after formatting. The mount result is not checked, so FormatOk is
    // returned either way.
    m_udisks.mount(info->device);
    return FormatOk;
}

} // namespace ksv
