#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace ksv::ZipPaths {

// A path given to the engine in DOS form ("C:\Data\a.zip") or as a native path, as a native
// path (relative paths stay relative). Empty when a DOS path names an unknown drive.
QString toNative(const QString& anyPath);
// How a native path is shown in messages and events: its DOS form when a drive holds it.
QString toDisplay(const QString& nativePath);
// The drive letter holding a native path, when one does.
std::optional<QChar> driveOf(const QString& nativePath);
// The stored-name form of a folder given in a specification: no drive, no leading separator,
// "/" separators, no "." or ".." components, no trailing "/".
QString storedFolder(const QString& folderPart);
// Entry name with "\" turned to "/".
QString normalisedEntryName(const QString& name);
// Whether a stored name is among the specifications of an extraction or a deletion: with
// exactNames the stored names themselves, else masks ("*" and "?", any case) matched against
// the whole name and, for a mask without a folder, against its file name. No specification
// takes every entry.
bool entryMatches(const QStringList& specifications, bool exactNames, const QString& name);

// Free bytes where a native path is written (-1 unknown) and whether its folder refuses writes,
// as the drive table says (nothing is known of a path outside every drive).
struct DriveRoom
{
    qint64 free = -1;
    bool readOnly = false;
};
DriveRoom roomFor(const QString& nativePath);

} // namespace ksv::ZipPaths
