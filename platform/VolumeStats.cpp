/*
 * Reads volume sizes and the read-only flag through statvfs, and answers folder questions built on
 * them. These are which existing folder a path falls under, whether a folder takes new files, and
 * how many bytes a folder tree holds.
 */
#include "VolumeStats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

namespace ksv {

std::optional<VolumeStats> VolumeStats::of(const QString& nativeFolder)
{
    struct statvfs st
    {
    };
    if (nativeFolder.isEmpty() || ::statvfs(QFile::encodeName(nativeFolder).constData(), &st) != 0)
        return std::nullopt;
    VolumeStats stats;
    // Counts are in fragment units; a zero fragment size falls back to the block size, so 1000
    // available blocks of 4096 bytes give 4096000 bytes.
    const auto unit = static_cast<qint64>(st.f_frsize ? st.f_frsize : st.f_bsize);
    // f_bavail is the free space open to unprivileged users, not the raw free count.
    stats.available = static_cast<qint64>(st.f_bavail) * unit;
    stats.total = static_cast<qint64>(st.f_blocks) * unit;
    stats.readOnlyMount = (st.f_flag & ST_RDONLY) != 0;
    return stats;
}

QString nearestExistingFolder(const QString& nativePath)
{
    // Relative paths are refused because climbing them would never reach a root.
    if (nativePath.isEmpty() || QFileInfo(nativePath).isRelative())
        return {};
    QString current = QDir::cleanPath(nativePath);
    while (!QFileInfo(current).isDir()) {
        const QString parent = QFileInfo(current).path();
        // At the root the parent equals the path; a root that is not a directory ends with an
        // empty result.
        if (parent == current)
            return {};
        current = parent;
    }
    return current;
}

bool folderRefusesWrites(const QString& nativeFolder)
{
    const auto stats = VolumeStats::of(nativeFolder);
    // A folder that cannot be stat'ed, sits on a read-only mount, or lacks write or search
    // permission for this process refuses writes; creating entries needs both permissions.
    return !stats || stats->readOnlyMount ||
           ::access(QFile::encodeName(nativeFolder).constData(), W_OK | X_OK) != 0;
}

qint64 folderContentSize(const QString& nativeFolder)
{
    qint64 total = 0;
    // Hidden and system files are counted, but symlinks are neither followed nor counted, so
    // linked trees add nothing.
    QDirIterator it(nativeFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace ksv
