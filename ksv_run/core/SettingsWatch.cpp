/*
 * Reads the settings file between two stat calls and keeps the bytes only when device, inode, size
 * and modification time agree both times, and the bytes read match the size. The signature of an
 * accepted read is stored for the caller, which compares it later to notice changes.
 */
#include "SettingsWatch.h"

#include <QFile>

#include <sys/stat.h>

namespace ksv {

FileSignature FileSignature::of(const QString& nativePath)
{
    FileSignature s;
    struct stat st
    {
    };
    // When stat fails, for instance on a missing file, the signature keeps exists false and all
    // zeros, so two looks at a missing file compare equal.
    if (::stat(QFile::encodeName(nativePath).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Seconds times 10^9 plus nanoseconds, so a rewrite within the same second still changes the
    // signature.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

std::optional<IniDocument> readStableSettings(const QString& nativePath, FileSignature* signature)
{
    const FileSignature before = FileSignature::of(nativePath);
    QByteArray bytes;
    if (before.exists) {
        QFile file(nativePath);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
    }
    const FileSignature after = FileSignature::of(nativePath);
    // A missing file before and after passes with no bytes and gives an empty document.
    if (!(before == after) || (after.exists && bytes.size() != after.size))
        return std::nullopt;
    if (signature)
        *signature = after;
    return IniDocument::fromBytes(bytes);
}

} // namespace ksv
