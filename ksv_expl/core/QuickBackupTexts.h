/*
 * Every text of the quick backup is an inline function that builds a QString, so callers format a
 * message by calling with their values and never concatenate pieces themselves. Window captions
 * and hints come first, then the pop-up menu, the start refusals and log headers, and the texts of
 * a run, the copy, the report and quit. Texts with a bar are split at the bar into a tooltip part
 * and a status-bar part. Log lines starting with "-" open a step, and lines indented by three
 * spaces give its details.
 */
#pragma once

#include <QString>
#include <QtGlobal>

// The texts of the quick folder backup ("Files To Zip"): captions, hints, questions, notices and
// log lines, kept in one place. Hints hold a short part (tooltip), a bar and a long part (status
// bar); a hint without a bar serves as both.
namespace ksv::QuickBackupTexts {

// Window
inline QString caption()
{
    return QStringLiteral("Daily Data Saving and compression tool.");
}
// The window's own hint (the status bar shows it when nothing else is pointed at).
inline QString windowHint()
{
    // The text starts with the bar, so the tooltip part is empty and only the status bar gets the
    // shortcut list.
    return QStringLiteral("|Right click: permanent password, date-prefix format, hints.  F5 details, "
                          "F9 work folder, F10 target folder, F11 settings.");
}
inline QString dateHint(const QString& today)
{
    // The leading bar leaves the tooltip part empty; the date shows only in the status bar.
    return QStringLiteral("|Date : ") + today;
}
inline QString sourceCaption()
{
    return QStringLiteral("Data path : ");
}
inline QString targetCaption()
{
    return QStringLiteral("Target : ");
}
inline QString archiveNameCaption()
{
    return QStringLiteral("Archive name : ");
}
inline QString filtersCaption()
{
    return QStringLiteral("Filters :  ");
}
inline QString filtersHint()
{
    return QStringLiteral("Files to save|Files to save (double click: back to *.*, history cleared)");
}
inline QString storageCaption()
{
    return QStringLiteral("Storage unit / directory : ");
}
inline QString compressionRate()
{
    return QStringLiteral("Compression rate : ");
}
inline QString selfExtractive()
{
    return QStringLiteral("Self-extractive");
}
inline QString storeRecursiveDir()
{
    return QStringLiteral("&Store Recursive Dir");
}
inline QString storeDirNames()
{
    return QStringLiteral("&Store Dir Names");
}
inline QString password()
{
    return QStringLiteral("Password");
}
inline QString update()
{
    return QStringLiteral("Update");
}
inline QString datePrefix()
{
    return QStringLiteral("Date Prefix");
}
inline QString mediumEjection()
{
    return QStringLiteral("&Medium Ejection");
}
inline QString autoClose()
{
    return QStringLiteral("Auto close...");
}
inline QString quit()
{
    return QStringLiteral("&Quit");
}
inline QString details()
{
    return QStringLiteral("De&tails");
}
inline QString help()
{
    return QStringLiteral("Help");
}
inline QString zipButton()
{
    return QStringLiteral("Zip");
}
inline QString zipButtonHint()
{
    return QStringLiteral("Zip|Zip the folder now and copy the archive to its target");
}
inline QString delHistoryHint()
{
    return QStringLiteral("Del history");
}
inline QString browseHint()
{
    return QStringLiteral("Select Storage unit/directory");
}
inline QString pictureHint()
{
    return QStringLiteral("Explorer|Open the target in the file manager");
}
inline QString processedFiles()
{
    return QStringLiteral("Processed files : ");
}
inline QString processedFiles(int done, int total)
{
    // Done and total are joined by a slash: done 3 and total 10 give "Processed files : 3/10".
    return processedFiles() + QString::number(done) + QLatin1Char('/') + QString::number(total);
}
inline QString errorListCaption()
{
    return QStringLiteral("Errors");
}
inline QString inUseListCaption()
{
    return QStringLiteral("Files in use");
}
inline QString processedListCaption()
{
    return QStringLiteral("Zipped files");
}

// Pop-up menu
inline QString menuPermanentPassword()
{
    return QStringLiteral("Store / Change Permanent Zip Password ");
}
inline QString menuDateFormat()
{
    return QStringLiteral("Change Date-prefix format");
}
inline QString menuDayMonth(const QString& ddmm)
{
    // Shows the day-month order by example: the given DDMM text stands in front of "MyDatas.zip",
    // as the date prefix will in a real archive name.
    return QStringLiteral("DayMonthArchive.zip -> ") + ddmm + QStringLiteral("MyDatas.zip");
}
inline QString menuMonthDay(const QString& mmdd)
{
    // The month-day twin of menuDayMonth; the two entries differ only in their first words and in
    // the prefix passed in.
    return QStringLiteral("MonthDayArchive.zip -> ") + mmdd + QStringLiteral("MyDatas.zip");
}
inline QString menuShowHints()
{
    return QStringLiteral("Show hints.");
}

// Start
inline QString rootRefusal()
{
    // The two "\r" characters put a blank line between the joke and the refusal.
    return QStringLiteral("Oua.. Your are a cold-blooded user ;-).\r\r"
                          "Sorry this tool is not made to backup your entire Hard disk.");
}
inline QString folderMissing(const QString& folder)
{
    return QStringLiteral("The folder \"") + folder + QStringLiteral("\" does not exist.\r\rNothing to zip.");
}
inline QString headerDashes()
{
    // logHeader puts these dashes at both ends of a header, and headerGap between each part, so
    // open and close headers line up in the log.
    return QStringLiteral("------------");
}
inline QString headerGap()
{
    return QStringLiteral("         ");
}
inline QString openTitle()
{
    return QStringLiteral("Open KSV_EXPLO");
}
inline QString closeTitle()
{
    return QStringLiteral("Close KSV_EXPLO");
}
// "\r\n------------         <date time>         <title>         ------------"
inline QString logHeader(const QString& dateTime, const QString& title)
{
    // The leading "\r\n" starts each header on a fresh line even when the previous log text did
    // not end with one.
    return QStringLiteral("\r\n") + headerDashes() + headerGap() + dateTime + headerGap() + title +
           headerGap() + headerDashes();
}

// A run
inline QString okMark()
{
    // Both marks begin with a space so they can be appended straight after a name or path.
    return QStringLiteral(" ---> OK ");
}
inline QString errorsMark()
{
    return QStringLiteral(" ---> ERRORS !");
}
inline QString createDir(const QString& target, bool ok)
{
    // The flag picks the mark: ok gives " ---> OK ", false gives " ---> ERRORS !".
    return QStringLiteral(" Create new dir : ") + target + (ok ? okMark() : errorsMark());
}
inline QString insertDisk()
{
    return QStringLiteral(
        "Insert a floppy disk.\r\nIf you cancel (ESC key),\r\ntarget file will be stored on C:\\");
}
inline QString driveC()
{
    return QStringLiteral("C:\\");
}
inline QString endCaption()
{
    return QStringLiteral("Data saving : End.");
}
inline QString inclusionFilter(const QString& specification)
{
    return QStringLiteral("  Inclusion filter : ") + specification;
}
inline QString sfxCaption()
{
    return QStringLiteral("KESTRAVE : archives restoration .");
}
inline QString archiveCreation(const QString& workFolder)
{
    return QStringLiteral("-Archive(s) Creation(s) in Sas_zip dir : ") + workFolder;
}
inline QString archiveOk(const QString& name, qint64 size, const QString& summary)
{
    // Name, bracketed size, summary, then the OK mark: "Data.zip", 1024 and summary S give
    // "Data.zip [1024] S ---> OK ".
    return name + QStringLiteral(" [") + QString::number(size) + QStringLiteral("] ") + summary + okMark();
}
inline QString archiveFailed(const QString& name)
{
    return name + errorsMark();
}
inline QString sfxConversionOk(const QString& name, qint64 size)
{
    // The "] " before okMark plus okMark's own leading space leave two spaces: "A.exe" and 2048
    // give "SFX Conversion : A.exe [2048]  ---> OK ".
    return QStringLiteral("SFX Conversion : ") + name + QStringLiteral(" [") + QString::number(size) +
           QStringLiteral("] ") + okMark();
}
inline QString sfxConversionFailed(const QString& name)
{
    // The added space plus errorsMark's leading space leave two spaces between the name and the
    // arrow.
    return name + QStringLiteral(" ") + errorsMark();
}
inline QString askPassword()
{
    return QStringLiteral("Do you want a password for this archive ?");
}
inline QString passwordTyped()
{
    return QStringLiteral(" Type of a password by user");
}
inline QString passwordAbandon()
{
    return QStringLiteral(" Wrong password. Abandon...");
}
inline QString permanentPasswordUnreadable()
{
    return QStringLiteral(" The permanent password cannot be read on this computer: asking instead.");
}
inline QString nonexistentSuffix()
{
    return QStringLiteral(" nonexistent");
}
inline QString archiveNotCreated()
{
    return QStringLiteral("Archive NOT created.");
}
inline QString engineError(int code, const QString& text)
{
    // The engine's code, one space, then its text: code 5 and text X give "5 X".
    return QString::number(code) + QLatin1Char(' ') + text;
}
inline QString prematureCancel()
{
    return QStringLiteral("Premature cancel by user.");
}

// Copy to the medium
inline QString endCopyOnMedium(const QString& target)
{
    return QStringLiteral("-End copy on medium : ") + target;
}
inline QString freeSpaceOnDisk(qint64 free)
{
    return QStringLiteral("   Free space on disk : ") + QString::number(free);
}
inline QString notEnoughSpace()
{
    return QStringLiteral("Not enough free space on selected disk.\r"
                          "Use KESTRAVE 4.x to split files easy in one process.");
}
inline QString notEnoughSpaceLog()
{
    return QStringLiteral("Not enough space on disk. Cancel...");
}
// Which archive did not fit, and by how much.
inline QString notEnoughSpaceDetail(const QString& target, qint64 needed, qint64 free)
{
    // A negative free value is shown as 0 through qMax; target T, needed 1500 and free 1000 give "
    // T : 1500 bytes needed, 1000 free".
    return QStringLiteral("   ") + target + QStringLiteral(" : ") + QString::number(needed) +
           QStringLiteral(" bytes needed, ") + QString::number(qMax<qint64>(free, 0)) +
           QStringLiteral(" free");
}
inline QString copyCaption()
{
    return QStringLiteral("- Copy on medium...Wait ");
}
inline QString invalidArchive(const QString& workArchiveName)
{
    // The work archive name is placed right after the fixed text, followed by a space and the
    // error mark.
    return QStringLiteral("Invalid or noexistent Archive") + workArchiveName + QStringLiteral(" ") +
           errorsMark();
}
// The result code, then which file could not be written and why.
inline QString copyError(int result, const QString& target, const QString& reason)
{
    // Result 3, target T and reason R give "Error copy on medium. : 3 (T : R)".
    return QStringLiteral("Error copy on medium. : ") + QString::number(result) + QStringLiteral(" (") +
           target + QStringLiteral(" : ") + reason + QStringLiteral(")");
}
inline QString storageError()
{
    return QStringLiteral("WARNING... Error on storage unit. Make a new data saving !");
}
inline QString endOfProcess()
{
    return QStringLiteral("- End of process.    You may quit.");
}
inline QString endOfCopyCaption()
{
    return QStringLiteral("- End of copy process.");
}
inline QString creationOf(const QString& name, qint64 size, bool exists)
{
    // The exists flag chooses the mark, so a copy reported with a size can still be marked as an
    // error when the file is absent.
    return QStringLiteral("   Creation of : ") + name + QStringLiteral(" [") + QString::number(size) +
           QStringLiteral("] ") + (exists ? okMark() : errorsMark());
}
// The final label: the archive and its size.
inline QString targetWithSize(const QString& finalArchive, const QString& sizeText)
{
    // The size arrives already formatted as text, so its units are the caller's; the brackets are
    // padded with spaces.
    return finalArchive + QStringLiteral("  [ ") + sizeText + QStringLiteral(" ]");
}

// Report
inline QString removableWarning()
{
    return QStringLiteral("WARNING...Make a new data saving on REMOVABLE medium.");
}
inline QString infoZip(const QString& summary)
{
    // Indented by three spaces to sit under the step line it details, like the other report
    // details.
    return QStringLiteral("   Info Zip : ") + summary;
}
inline QString dataSavingOk()
{
    return QStringLiteral("-DATA saving finished : Ok");
}
inline QString failureCaption()
{
    return QStringLiteral("Data saving : Failure or Warning message(s)");
}
inline QString filesInUse()
{
    return QStringLiteral(" WARNING...File(s) used by an other software.");
}
inline QString nothingness()
{
    return QStringLiteral("The abysmal depths of nothingness...");
}
inline QString nonexistentArchive()
{
    return QStringLiteral("- Error(s) detected ! nonexistent archive ! ");
}
inline QString incompleteArchive()
{
    return QStringLiteral("- Error(s) detected ! incomplete archive.");
}

// Quit and other commands
inline QString cancelCompression()
{
    return QStringLiteral("Cancel this compression process ?");
}
inline QString openExplorer(const QString& target)
{
    // A log line, kept apart from explorerCommand, which builds the command itself.
    return QStringLiteral("-Open explorer : ") + target;
}
inline QString explorerCommand(const QString& target)
{
    // A Windows Explorer command line; the target follows the last comma as the folder opened as
    // the root of the view.
    return QStringLiteral("explorer.exe /e,/idlist,/root,") + target;
}

// Pictures shown while zipping and after a failure.
inline QString runPicture()
{
    // Bare file names; the view looks them up in the program folder and leaves the picture empty
    // when the file is missing.
    return QStringLiteral("ZipRun.gif");
}
inline QString errorPicture()
{
    return QStringLiteral("ZipErr.gif");
}

} // namespace ksv::QuickBackupTexts
