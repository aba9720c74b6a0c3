/*
 * Converts paths between the DOS form the programs use and native paths, reduces specification
 * folders to stored-name form, matches stored names against specifications, and asks the drive
 * table how much room a destination has. Each function is stateless. toDisplay, driveOf and
 * roomFor all go through the absolute DOS form of a path, so a path outside every drive has no
 * drive letter, is shown natively and gets an unknown DriveRoom.
 */
#include "ZipPaths.h"

#include "DosMask.h"
#include "Drives.h"

#include <QDir>
#include <QFileInfo>

namespace ksv::ZipPaths {

QString toNative(const QString& anyPath)
{
    if (anyPath.isEmpty())
        return {};
    if (DosPath::isDosAbsolute(anyPath))
        return DosPath::toNative(anyPath);
    // An absolute native path is returned unchanged; a relative one only has its backslashes
    // turned to slashes, e.g. "sub\a.txt" becomes "sub/a.txt".
    if (anyPath.startsWith(QLatin1Char('/')))
        return anyPath;
    QString path = anyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString toDisplay(const QString& nativePath)
{
    const QString absolute = QFileInfo(nativePath).absoluteFilePath();
    if (const auto dos = DosPath::fromNative(absolute))
        return *dos;
    return nativePath;
}

std::optional<QChar> driveOf(const QString& nativePath)
{
    const auto dos = DosPath::fromNative(QFileInfo(nativePath).absoluteFilePath());
    if (!dos || dos->size() < 2 || (*dos)[1] != QLatin1Char(':'))
        return std::nullopt;
    return (*dos)[0].toUpper();
}

QString storedFolder(const QString& folderPart)
{
    QString path = folderPart;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive prefix is dropped and ".." is discarded rather than resolved: "C:\Data\..\x\"
    // becomes "/Data/../x/", then "Data/x".
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path = path.mid(2);
    QStringList kept;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}

QString normalisedEntryName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

bool entryMatches(const QStringList& specifications, bool exactNames, const QString& name)
{
    if (specifications.isEmpty())
        return true;
    // Exact names are compared literally and case-sensitively, without trimming or separator
    // normalising.
    if (exactNames)
        return specifications.contains(name);
    const QString fileName = name.section(QLatin1Char('/'), -1);
    for (const QString& raw : specifications) {
        const QString spec = normalisedEntryName(raw.trimmed());
        if (spec.isEmpty())
            continue;
        const DosMask mask(spec);
        if (mask.matches(name))
            return true;
        // A mask without a folder also tries the last name component, so "*.txt" takes
        // "docs/a.txt" through "a.txt".
        if (!spec.contains(QLatin1Char('/')) && mask.matches(fileName))
            return true;
    }
    return false;
}

DriveRoom roomFor(const QString& nativePath)
{
    DriveRoom room;
    // Without a drive letter the drive table is not asked, so free stays -1 and readOnly false.
    if (driveOf(nativePath)) {
        room.free = driveServices().folderFreeSpace(nativePath);
        room.readOnly = driveServices().folderReadOnly(nativePath);
    }
    return room;
}

} // namespace ksv::ZipPaths
