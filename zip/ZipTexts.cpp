/*
 * Builds every message text the zip engine shows, each function joining fixed English wording with
 * the names, counts and reasons it is given. The functions hold no state and depend only on
 * QString, so any of them can be called from any operation in any order. Callers pair each text
 * with a ZipCode and hand both to the host's report, as the writer does with cannotWrite and
 * WriteError.
 */
#include "ZipTexts.h"

namespace ksv::ZipTexts {

// Keep this wording before the name exactly as it is: the header records how many characters come
// before the name, and that count must still match.
QString fileNotFound(const QString& name)
{
    return QStringLiteral("File not found ") + name;
}
QString nothingToDo(const QString& archive)
{
    return QStringLiteral("Nothing to add: no file matches the specifications, archive not created: ") +
           archive;
}
// The reason goes in parentheses after the file name. For example, cannotRead("a.txt", "Permission
// denied") gives "Cannot read the file a.txt (Permission denied)". cannotWrite, badArchive,
// damagedEntry and cannotCreate build their texts the same way.
QString cannotRead(const QString& file, const QString& reason)
{
    return QStringLiteral("Cannot read the file ") + file + QStringLiteral(" (") + reason +
           QStringLiteral(")");
}
QString targetExists(const QString& file)
{
    return QStringLiteral("The file ") + file + QStringLiteral(" already exists and is left as it is");
}
// The closing sentence says the earlier archive is left unchanged, so use this text only for
// failures where the archive was not replaced.
QString cannotWrite(const QString& archive, const QString& reason)
{
    return QStringLiteral("Cannot write the archive ") + archive + QStringLiteral(" (") + reason +
           QStringLiteral("); the previous archive is kept unchanged.");
}
QString diskFull(const QString& archive)
{
    return QStringLiteral("Disk full: not enough free space to write ") + archive +
           QStringLiteral("; the previous archive is kept unchanged.");
}
QString badArchive(const QString& archive, const QString& reason)
{
    return QStringLiteral("Invalid or damaged ZIP archive ") + archive + QStringLiteral(" (") + reason +
           QStringLiteral(")");
}
QString unsafeName(const QString& name)
{
    return QStringLiteral("Entry skipped, its name would be written outside the extraction folder: ") + name;
}
QString wrongPassword(const QString& name)
{
    return QStringLiteral("Wrong or missing password for ") + name;
}
QString damagedEntry(const QString& name, const QString& reason)
{
    return QStringLiteral("Damaged entry ") + name + QStringLiteral(" (") + reason + QStringLiteral(")");
}
// Only the entry name varies; the explanation after it is fixed.
QString aesCrcUnverifiable(const QString& name)
{
    return QStringLiteral("Cannot verify the AES-encrypted entry ") + name +
           QStringLiteral(
               ": it was written by another program in a form this engine's ZIP library cannot check "
               "(it reports a CRC error although the data may be good). Check it with 7-Zip.");
}
QString cannotCreate(const QString& file, const QString& reason)
{
    return QStringLiteral("Cannot create the file ") + file + QStringLiteral(" (") + reason +
           QStringLiteral(")");
}
QString stubMissing(const QString& stubName)
{
    return QStringLiteral("The self-extractor program ") + stubName +
           QStringLiteral(" was not found; no self-extracting archive was made.");
}
QString notSelfExtracting(const QString& file)
{
    return QStringLiteral("Not a self-extracting ZIP archive: ") + file;
}
QString noArchiveName()
{
    return QStringLiteral("No archive file name given.");
}
QString cancelled()
{
    return QStringLiteral("Operation cancelled by the user; the archive is unchanged.");
}
// The stored name is put in quotes. For example, nameClash("b/x.txt", "x.txt", "a/x.txt") gives:
// Not added: b/x.txt would be stored as "x.txt", the name already given to a/x.txt.
QString nameClash(const QString& file, const QString& storedName, const QString& takenBy)
{
    return QStringLiteral("Not added: ") + file + QStringLiteral(" would be stored as \"") + storedName +
           QStringLiteral("\", the name already given to ") + takenBy;
}
QString unchanged(const QString& archive)
{
    return QStringLiteral("Nothing new to add; the archive is unchanged: ") + archive;
}
QString skippedExisting(const QString& file)
{
    return QStringLiteral("Existing file kept: ") + file;
}
// The count is printed by QString::number and the wording does not change with it, hence the fixed
// "file(s)". For example, added(1, "a.zip") gives "1 file(s) added to a.zip".
QString added(int count, const QString& archive)
{
    return QString::number(count) + QStringLiteral(" file(s) added to ") + archive;
}
QString extracted(int count)
{
    return QString::number(count) + QStringLiteral(" file(s) extracted.");
}
// For example, tested(3, 4) gives "3 of 4 entries tested good."; the two numbers are printed as
// they are given.
QString tested(int good, int total)
{
    return QString::number(good) + QStringLiteral(" of ") + QString::number(total) +
           QStringLiteral(" entries tested good.");
}
QString deleted(int count)
{
    return QString::number(count) + QStringLiteral(" entries deleted.");
}
QString passwordCaption()
{
    return QStringLiteral("Password");
}
QString passwordPrompt()
{
    return QStringLiteral("Enter the password for the archive :");
}
QString passwordConfirmPrompt()
{
    return QStringLiteral("Confirm the password :");
}
QString passwordsDiffer()
{
    return QStringLiteral("The password and its confirmation differ; no password is used.");
}
QString extractPasswordPrompt(const QString& name)
{
    return QStringLiteral("Password for the encrypted file ") + name + QStringLiteral(" :");
}
QString sfxReadOnlyUpdate(const QString& archive)
{
    return QStringLiteral("A self-extracting archive cannot be changed; convert it to ZIP first: ") + archive;
}

} // namespace ksv::ZipTexts
