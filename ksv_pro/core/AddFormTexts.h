/*
 * Supplies each caption, button label and hint of the file selection dialog as a QString built
 * from a literal, so the dialog's wording sits in one namespace and no function holds state. The
 * numbered captions "1." to "3." give the order of the steps: directories, then filters, then
 * files. Three functions take an entry and put a fixed label before it. The texts that begin with
 * "\r", which breaks a line, can follow another hint.
 */
#pragma once

#include <QString>

// The texts of the file selection dialog "Files to save and/or to exclude", in one place.
namespace ksv::AddFormTexts {

inline QString caption()
{
    return QStringLiteral("Files to save and/or to exclude");
}
inline QString chooseDirectories()
{
    return QStringLiteral("1. Choose directory (ies)");
}
inline QString filters()
{
    return QStringLiteral("2. Filters : ");
}
inline QString chooseFiles()
{
    return QStringLiteral("3. Choose file(s).");
}
inline QString saveButton()
{
    return QStringLiteral("Save =>");
}
inline QString removeButton()
{
    return QStringLiteral("Remove <==");
}
inline QString ignoreButton()
{
    return QStringLiteral("Ignore =>");
}
inline QString sortButton()
{
    return QStringLiteral("Sort list");
}
inline QString closeButton()
{
    return QStringLiteral("Close");
}
inline QString note()
{
    return QStringLiteral(" Define list of directory and/or files to save then list to exclude.");
}
inline QString saveListCaption()
{
    return QStringLiteral("Files / Directories to save : ");
}
inline QString excludeListCaption()
{
    return QStringLiteral("Files / Directories to exclude");
}
inline QString pathnamesCaption()
{
    return QStringLiteral("Pathnames");
}
inline QString pathnamesHint()
{
    return QStringLiteral("Store ALL pathnames.");
}
inline QString subDirectoriesCaption()
{
    return QStringLiteral("&Sub directories");
}
// A leading bar, in the editor's hint format, leaves the short part empty, so only the long part
// after the bar has text; treeHint, saveListHint and excludeListHint do the same.
inline QString drivesHint()
{
    return QStringLiteral("|Drive holding your datas.");
}
inline QString treeHint()
{
    return QStringLiteral("|Select directory holding your datas.");
}
inline QString fileListHint()
{
    return QStringLiteral("Select file(s)");
}
inline QString saveListHint()
{
    return QStringLiteral("|Files to save list.");
}
inline QString excludeListHint()
{
    return QStringLiteral("|Files to exclude.");
}
inline QString defaultFilter()
{
    return QStringLiteral("*.*");
}

// Hints that follow the user's choices
inline QString addHint(const QString& entry)
{
    // Puts a fixed label before the entry: "/home/data" gives "Add : /home/data", and an empty
    // entry leaves only the label; saveHint and excludeHint work the same way.
    return QStringLiteral("Add : ") + entry;
}
inline QString saveHint(const QString& entry)
{
    return QStringLiteral("Save : ") + entry;
}
inline QString excludeHint(const QString& entry)
{
    return QStringLiteral("Exclude : ") + entry;
}
inline QString backupSelectedFiles()
{
    return QStringLiteral("Backup selected files.");
}
inline QString doNotBackupSelectedFiles()
{
    return QStringLiteral("DO NOT Backup selected files.");
}
inline QString withPathnames()
{
    // Begins with "\r", so when appended after another hint it starts a new line;
    // withSubdirectories and exclusionOfDirectory do the same, and the latter holds a second break
    // of its own.
    return QStringLiteral("\rWITH pathnames");
}
inline QString withSubdirectories()
{
    return QStringLiteral("\rWITH subdirectories compression");
}
inline QString exclusionOfDirectory()
{
    return QStringLiteral("\r( exclusion of the files include designed directory\rAND all subdirectories )");
}
inline QString removeFromList()
{
    // Unlike addHint this takes no entry; it ends with "= " so that a name can follow it.
    return QStringLiteral("Remove from list = ");
}

} // namespace ksv::AddFormTexts
