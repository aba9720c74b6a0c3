/*
 * Measures, lists, deletes and copies files named by the suite's paths, which NativePath::of maps
 * to local paths; an empty mapping means the path cannot be used. Folder work goes through
 * matchingFiles, which applies a DosMask to the plain files of one folder, hidden and system files
 * included. Results are byte counts, with -1 or 0 for nothing found, or a Status whose numbered
 * codes tell which step failed.
 */
#include "PackageFiles.h"

#include "AtomicFile.h"
#include "DosMask.h"
#include "Drives.h"
#include "NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ksv {

namespace {

QFileInfoList matchingFiles(const QString& dir, const QString& mask)
{
    const QString native = NativePath::of(dir);
    // An unmappable path or a missing folder gives no files, so TailleRepertoire then returns 0.
    if (native.isEmpty())
        return {};
    const QDir d(native);
    if (!d.exists())
        return {};
    // The system's masks: case ignored, "*.*" is every file, "ZipTmp*.*" also matches "ZipTmp2".
    const DosMask matcher(mask.isEmpty() ? QStringLiteral("*") : mask);
    QFileInfoList found =
        d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    found.removeIf([&matcher](const QFileInfo& info) { return !matcher.matches(info.fileName()); });
    return found;
}

QString withGroups(qint64 n)
{
    QString digits = QString::number(n);
    // Inserts a comma every three digits from the right: "1234567" gets one at 4, then at 1,
    // giving "1,234,567"; getkb only passes counts of zero or more.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

qint64 TailleFichier(const QString& F)
{
    const QFileInfo info(NativePath::of(F));
    // -1 marks an empty name, a missing file or a folder, so it cannot be confused with the 0 of
    // an empty file.
    if (F.isEmpty() || !info.exists() || info.isDir())
        return -1;
    return info.size();
}

QString sizeText(qint64 bytes)
{
    if (bytes < 0)
        bytes = 0;
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Stops at TB, so larger sizes show as thousands of TB; 1536 bytes give "1.5 KB" and 1048576
    // give "1.0 MB".
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString sTailleFichier(const QString& F)
{
    return sizeText(TailleFichier(F));
}

qint64 TailleRepertoire(const QString& Dir, const QString& Mask)
{
    qint64 total = 0;
    for (const QFileInfo& info : matchingFiles(Dir, Mask))
        total += info.size();
    return total;
}

QString getkb(qint64 N)
{
    // Rounds up to whole kilobytes: 1 byte and 1024 bytes are both 1 KB, 1025 bytes are 2 KB, and
    // 0 or less is 0 KB.
    const qint64 kb = N <= 0 ? 0 : (N + 1023) / 1024;
    return withGroups(kb) + QStringLiteral(" KB");
}

Status DelAllFile(const QString& Dir, const QString& Mask)
{
    const QString native = NativePath::of(Dir);
    if (native.isEmpty() || !QFileInfo(native).isDir())
        return Status::failure(1, QStringLiteral("Folder not found: %1").arg(Dir));
    QString firstFailure;
    for (const QFileInfo& info : matchingFiles(Dir, Mask)) {
        // Keeps deleting after a failure and reports only the first file that could not be
        // deleted.
        if (!QFile::remove(info.absoluteFilePath()) && firstFailure.isEmpty())
            firstFailure = info.fileName();
    }
    if (!firstFailure.isEmpty())
        return Status::failure(2, QStringLiteral("Cannot delete %1").arg(firstFailure));
    return Status::ok();
}

Status CopyFiles32(const QString& Src, const QString& Dst)
{
    const QString from = NativePath::of(Src);
    const QString to = NativePath::of(Dst);
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return Status::failure(1, QStringLiteral("File not found: %1").arg(Src));
    if (to.isEmpty())
        return Status::failure(2, QStringLiteral("Unknown drive: %1").arg(Dst));
    // Write protection is checked only for DOS-style absolute destinations.
    if (DosPath::isDosAbsolute(Dst) && !DosPath::writable(Dst))
        return Status::failure(3, QStringLiteral("The medium is write-protected: %1").arg(Dst));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(4, QStringLiteral("Cannot read %1").arg(Src));
    AtomicFile out(to);
    if (!out.open())
        return Status::failure(5, QStringLiteral("Cannot write %1").arg(Dst));
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        // An empty read with no error is not a failure; a read error leaves the loop and is
        // reported as code 4 below.
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (!out.write(buffer))
            return Status::failure(5, QStringLiteral("Cannot write %1").arg(Dst));
    }
    if (in.error() != QFileDevice::NoError)
        return Status::failure(4, QStringLiteral("Cannot read %1").arg(Src));
    if (!out.commit())
        return Status::failure(5, QStringLiteral("Cannot write %1").arg(Dst));
    // Permissions are copied only after commit, and a failure to set them does not change the
    // result.
    QFile::setPermissions(to, in.permissions());
    return Status::ok();
}

} // namespace ksv
