/*
 * Reads the Linux mount table and turns the media mounted in it into drive letters. parse splits
 * mountinfo text into MountEntry records, and current feeds it the process's own table.
 * removableMedia keeps the entries under the user's desktop mount folders or /mnt and classifies
 * each with classify, using a caller-supplied removability test such as sysfsRemovable.
 * assignLetters then hands those media letters, and mountOf finds the entry that holds a path. No
 * state is kept between calls; the order of the entries, which is mount order, decides which of
 * two mounts on one folder counts.
 */
#include "MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ksv::MountTable {

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
QString unescapeOctal(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash followed by three octal digits becomes one character, so "\040" gives a
        // space; the bound check makes sure all three digits exist. When they do not parse as
        // octal, the backslash is copied as it stands.
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                // This skips the three digits; the loop's ++i then moves past the last of them.
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return out;
}

bool isUnder(const QString& path, const QString& folder)
{
    // The appended slash keeps "/mnt" from matching "/mntx", while a folder still counts as under
    // itself.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

const QSet<QString>& remoteFileSystems()
{
    // This is built once, on the first call, and shared by every later call.
    static const QSet<QString> names{
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"),        QStringLiteral("smbfs"), QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"),  QStringLiteral("9p"),    QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs2"), QStringLiteral("afs"),   QStringLiteral("ncpfs")};
    return names;
}

} // namespace

QList<MountEntry> parse(const QString& mountinfoText)
{
    QList<MountEntry> entries;
    for (const QString& line : mountinfoText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The number of optional fields varies, so the "-" separator is searched for rather than
        // taken at a fixed index. Fields 4 and 5 are the mount point and the per-mount options.
        // For "25 1 8:17 / /mnt/usb rw,nosuid shared:3 - vfat /dev/sdb1 rw", dash is 7, fsType is
        // "vfat" and source is "/dev/sdb1".
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        // A line is skipped when the separator is missing or comes before index 6, or when the
        // file system type and source do not both follow it.
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size())
            continue;
        MountEntry entry;
        entry.mountPoint = unescapeOctal(fields.at(4));
        // Only an exact "ro" among the comma-separated mount options counts as read-only.
        entry.readOnly = fields.at(5).split(QLatin1Char(',')).contains(QStringLiteral("ro"));
        entry.fsType = fields.at(dash + 1);
        entry.source = unescapeOctal(fields.at(dash + 2));
        entries << entry;
    }
    return entries;
}

QList<MountEntry> current()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable table yields an empty list rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

DriveType classify(const MountEntry& entry, bool deviceRemovable)
{
    // This is the last path component of the source, for example "sr0" for "/dev/sr0".
    const QString deviceName = QFileInfo(entry.source).fileName();
    if (entry.fsType == QLatin1String("iso9660") || entry.fsType == QLatin1String("udf") ||
        (entry.source.startsWith(QLatin1String("/dev/")) && deviceName.startsWith(QLatin1String("sr"))))
        return DriveType::CdRom;
    // The optical test runs first, so an iso9660 or udf mount is CdRom even when the device is
    // removable; remote and RAM file systems are then decided before deviceRemovable is consulted.
    if (remoteFileSystems().contains(entry.fsType))
        return DriveType::Remote;
    if (entry.fsType == QLatin1String("tmpfs") || entry.fsType == QLatin1String("ramfs"))
        return DriveType::RamDisk;
    return deviceRemovable ? DriveType::Removable : DriveType::Fixed;
}

QList<MountedMedium> removableMedia(const QList<MountEntry>& entries, const QString& userName,
                                    const std::function<bool(const QString&)>& deviceRemovable,
                                    const std::function<qint64(const QString&)>& totalBytes)
{
    const QString media = QStringLiteral("/media/") + userName;
    const QString runMedia = QStringLiteral("/run/media/") + userName;
    QList<MountedMedium> result;
    for (const MountEntry& entry : entries) {
        // Only folders strictly below /media/<user> or /run/media/<user> count, not those folders
        // themselves, and an empty user name disables both. Under /mnt, /mnt itself is accepted
        // too.
        const bool desktopMount =
            !userName.isEmpty() && ((isUnder(entry.mountPoint, media) && entry.mountPoint != media) ||
                                    (isUnder(entry.mountPoint, runMedia) && entry.mountPoint != runMedia));
        if (!desktopMount && !isUnder(entry.mountPoint, QStringLiteral("/mnt")))
            continue;
        const bool isDevice = entry.source.startsWith(QLatin1String("/dev/"));
        // Desktop mounts count as removable without asking. deviceRemovable is called only for
        // sources under /dev/, so a non-device mount under /mnt classifies as Fixed unless it is
        // optical, remote or a RAM disk.
        const DriveType type = classify(entry, desktopMount || (isDevice && deviceRemovable(entry.source)));
        if (type != DriveType::Removable && type != DriveType::CdRom)
            continue;
        // A folder mounted twice (a later mount hides the earlier one) is one medium.
        for (qsizetype i = 0; i < result.size(); ++i) {
            // removeAt(i--) keeps the index on the element that moved into the freed slot. The
            // later mount then replaces the earlier one at the end of the list.
            if (result.at(i).root == entry.mountPoint)
                result.removeAt(i--);
        }
        // A non-device source leaves device empty; totalBytes is called only for media that are
        // kept.
        result << MountedMedium{entry.mountPoint, type, isDevice ? entry.source : QString(),
                                totalBytes(entry.mountPoint)};
    }
    return result;
}

QList<DriveInfo> assignLetters(const QList<MountedMedium>& media, const QSet<QChar>& taken)
{
    QList<DriveInfo> result;
    QSet<QChar> used = taken;
    qsizetype floppy = -1;
    // The search runs only when A is free. It picks the first Removable medium whose size is known
    // (not negative) and at most kFloppyMaxBytes; a CdRom never takes A.
    if (!used.contains(QLatin1Char('A'))) {
        for (qsizetype i = 0; i < media.size(); ++i) {
            if (media.at(i).type == DriveType::Removable && media.at(i).totalBytes >= 0 &&
                media.at(i).totalBytes <= kFloppyMaxBytes) {
                floppy = i;
                break;
            }
        }
    }
    const auto makeDrive = [](QChar letter, const MountedMedium& medium) {
        return DriveInfo{letter, medium.root, medium.type, medium.device};
    };
    if (floppy >= 0) {
        used.insert(QLatin1Char('A'));
        result << makeDrive(QLatin1Char('A'), media.at(floppy));
    }
    // C and D are never handed out: the order is B followed by E to Z.
    QString order = QStringLiteral("B");
    for (char c = 'E'; c <= 'Z'; ++c)
        order += QLatin1Char(c);
    qsizetype next = 0;
    for (qsizetype i = 0; i < media.size(); ++i) {
        if (i == floppy)
            continue;
        // next never moves back. A letter just given is skipped through used, so with taken {B, E}
        // and three media the letters are F, G and H. Once Z is passed, the remaining media get no
        // entry.
        while (next < order.size() && used.contains(order.at(next)))
            ++next;
        if (next >= order.size())
            break;
        used.insert(order.at(next));
        result << makeDrive(order.at(next), media.at(i));
    }
    return result;
}

const MountEntry* mountOf(const QList<MountEntry>& entries, const QString& nativePath)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : entries) {
        // "/" holds every path; other mount points must equal the path or be a folder above it.
        const bool inside = entry.mountPoint == QLatin1String("/") || isUnder(nativePath, entry.mountPoint);
        // The later of two mounts on one folder is the visible one.
        if (inside && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    return best;
}

bool sysfsRemovable(const QString& device)
{
    // Resolving symlinks turns a name such as a by-label link into the real node, for example
    // "sdb1". A device that does not exist gives an empty name.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    // The sysfs entry is a symlink to the device's folder; a partition's folder sits inside its
    // disk's folder.
    const QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysPath.isEmpty())
        return false;
    const QStringList candidates{sysPath + QStringLiteral("/removable"),
                                 sysPath + QStringLiteral("/../removable")};
    for (const QString& candidate : candidates) {
        QFile file(candidate);
        // The first readable file decides: the device's own flag, else, through "/..", the parent
        // disk's flag. A value of "1" means removable.
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace ksv::MountTable
