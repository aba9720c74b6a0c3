/*
 * Gathers every user-visible text of the query editor in one place, each as an inline function
 * returning a QString, for captions, column headers, hints, prompts and messages. Captions mark
 * their mnemonic letter with an ampersand. Templates fill their %1 through arg(), either with a
 * query number or with a file path. Most hint texts begin with a bar, so their short part is empty
 * and only the long part follows it; two hints carry no bar at all.
 */
#pragma once

#include <QString>

// The texts of configksv, in one place.
namespace ksv::ConfigTexts {

inline QString caption()
{
    return QStringLiteral("Numbered queries");
}

// The list.
inline QString numberColumn()
{
    // This is the header of the narrow first column, which holds each query's number.
    return QStringLiteral("N°");
}
inline QString dataColumn()
{
    return QStringLiteral("Data to save");
}
inline QString archiveColumn()
{
    return QStringLiteral("Archive");
}
inline QString targetColumn()
{
    return QStringLiteral("Target");
}
// The ampersand makes the following letter the mnemonic, so Alt+N presses New; the button helper
// strips it before measuring the caption.
inline QString newQuery()
{
    return QStringLiteral("&New");
}
inline QString copyQuery()
{
    // The trailing dots mark commands that ask for a number before they act.
    return QStringLiteral("&Copy...");
}
inline QString renumberQuery()
{
    return QStringLiteral("Re&number...");
}
inline QString deleteQuery()
{
    return QStringLiteral("&Delete");
}
inline QString saveQuery()
{
    return QStringLiteral("&Save");
}
inline QString undoChanges()
{
    return QStringLiteral("&Undo changes");
}
inline QString close()
{
    return QStringLiteral("Close");
}

// The editor.
inline QString queryHeader(int number)
{
    // For example, queryHeader(12) gives "Query 12", which is the header of a query already held
    // in the file.
    return QStringLiteral("Query %1").arg(number);
}
inline QString newQueryHeader(int number)
{
    // This is the header of a query that is shown but not yet written to the file.
    return QStringLiteral("Query %1 (new, not saved yet)").arg(number);
}
inline QString noQuery()
{
    // Shown in place of a header when the list holds no query at all.
    return QStringLiteral("No numbered query yet: New makes one.");
}
inline QString dataGroup()
{
    return QStringLiteral("1. Data to save ");
}
inline QString dataFolder()
{
    return QStringLiteral("Folder:");
}
inline QString fileMask()
{
    return QStringLiteral("Files:");
}
inline QString exclusions()
{
    return QStringLiteral("Leave out:");
}
// The leading bar leaves the short part empty; the long part also shows the separator that the
// exclusions field expects between masks.
inline QString exclusionsHint()
{
    return QStringLiteral("|Masks or files to leave out, separated by \"|\" (*.tmp|*.bak).");
}
inline QString subDirectories()
{
    return QStringLiteral("Sub directories");
}
inline QString pathNames()
{
    return QStringLiteral("Pathnames");
}
inline QString zipGroup()
{
    return QStringLiteral("2. Zip file characteristics ");
}
inline QString archiveName()
{
    return QStringLiteral("Name: ");
}
inline QString datePrefix()
{
    return QStringLiteral("Date Prefix");
}
inline QString update()
{
    return QStringLiteral("Update");
}
inline QString selfExtracting()
{
    return QStringLiteral("SelfExtracting");
}
inline QString password()
{
    return QStringLiteral("PassWord");
}
inline QString compressionRate()
{
    return QStringLiteral("Compression rate: ");
}
inline QString maxArchives()
{
    return QStringLiteral("Nb. Max Zip");
}
inline QString sfxOptions()
{
    return QStringLiteral("SFX Options...");
}
inline QString targetGroup()
{
    return QStringLiteral("3. Target unit/path ");
}
inline QString afterGroup()
{
    return QStringLiteral("After this Data Saving :");
}
inline QString autoClose()
{
    return QStringLiteral("KESTRAVE AutoClose");
}
inline QString eject()
{
    // The mnemonic here belongs to a checkbox, so Alt+E toggles it.
    return QStringLiteral("Medium &Ejection");
}
inline QString closeWindows()
{
    return QStringLiteral("Close Windows ");
}
inline QString comments()
{
    return QStringLiteral("Comments : ");
}
// Both browse buttons share this caption; only their hints tell them apart.
inline QString browse()
{
    return QStringLiteral("...");
}
inline QString chooseDataFolder()
{
    return QStringLiteral("Folder of the data to save");
}
inline QString chooseTarget()
{
    return QStringLiteral("Specify a unit/path storage for your zip files");
}

// Hints: a short part, a bar and a long part (the status bar shows the long one).
inline QString listHint()
{
    // This hint names the two ways the runner is started: with a single number or with all
    // queries.
    return QStringLiteral("|The numbered queries: kestrave N runs query N, kestrave TOUS runs them all.");
}
inline QString dataHint()
{
    return QStringLiteral("|Folder of the data to save (C:\\Documents).");
}
inline QString filterHint()
{
    return QStringLiteral("|Files of the folder to save (*.* for all, *.doc).");
}
inline QString compressionHint()
{
    return QStringLiteral("| 1= Very fast 9= Slow.");
}
inline QString maxZipHint()
{
    // Unlike most hints, this one and the self-extractor hint have no bar.
    return QStringLiteral("Max number of dated archive on medium.");
}
inline QString updateHint()
{
    return QStringLiteral("|keep an ZIP file copy on hard disk for easy update.");
}
inline QString sfxOptionsHint()
{
    return QStringLiteral("Advanced SFX options for self-extracting files creation.");
}
inline QString targetHint()
{
    return QStringLiteral("|Archives storage drive unit (+- directory).");
}
inline QString ejectHint()
{
    return QStringLiteral("|Medium ejection at the end of Data Saving process.");
}
inline QString autoCloseHint()
{
    return QStringLiteral("|AutoClose KESTRAVE programm if not error occur.");
}
inline QString closeWindowsHint()
{
    return QStringLiteral("|Close Windows OS at the end of DataSaving process.");
}
inline QString browseDataHint()
{
    return QStringLiteral("|Choose the folder of the data to save");
}
inline QString browseTargetHint()
{
    return QStringLiteral("|Specify a unit/path storage for your zip files");
}

// Questions and messages.
inline QString numberRange()
{
    // The same 1 to 150 range is stated again in the message for a full list.
    return QStringLiteral("A query number goes from 1 to 150.");
}
inline QString numberTaken(int number)
{
    return QStringLiteral("Query %1 already exists.").arg(number);
}
inline QString noSuchQuery(int number)
{
    return QStringLiteral("Query %1 does not exist any more.").arg(number);
}
inline QString allNumbersUsed()
{
    return QStringLiteral("All the numbers from 1 to 150 are in use.");
}
inline QString notSaved(const QString& file)
{
    // The %1 receives the settings file's path.
    return QStringLiteral("The settings file %1 could not be written.\rNothing was changed.").arg(file);
}
// For example, copyPrompt(4) asks "Number of the copy of query 4:"; the renumber prompt follows
// the same pattern.
inline QString copyPrompt(int number)
{
    return QStringLiteral("Number of the copy of query %1:").arg(number);
}
inline QString renumberPrompt(int number)
{
    return QStringLiteral("New number of query %1:").arg(number);
}
inline QString deleteQuestion(int number)
{
    return QStringLiteral("Delete query %1 ?").arg(number);
}
// This is the question asked before a query with unsaved changes is left.
inline QString saveChangesQuestion(int number)
{
    return QStringLiteral("Save the changes to query %1 ?").arg(number);
}
inline QString noDataFolder()
{
    // The text gives the reason: a query without a data folder is not run.
    return QStringLiteral("Give the folder of the data to save: a query without it is not run.");
}

} // namespace ksv::ConfigTexts
