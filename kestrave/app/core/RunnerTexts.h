/*
 * Returns every fixed caption, hint, message and log-line piece the runner shows or writes, some
 * joined with numbers, paths or labels passed in by the caller. Each function is inline and keeps
 * no state, so calls may come in any order and a result depends only on its arguments. The dash,
 * gap and title pieces match the shapes of the log header lines declared for start-up. Lock and
 * statistics texts are not written here: they come from WorkArchiveLock and ArchiveStatistics, so
 * each wording lives in one place.
 */
#pragma once

#include "ArchiveStatistics.h"
#include "WorkFolderLocks.h"

#include <QString>

// The runner's own texts: captions, hints, messages and log lines, kept in one place.
// Hints hold a short part (tooltip), a bar and a long part (status bar); a hint without a bar
// serves as both.
namespace ksv::RunnerTexts {

// Window captions
inline QString mainCaption()
{
    return QStringLiteral("Daily Data Saving and compression tool.");
}
// secondsLeft is written in decimal without padding: 5 gives "End of data saving process.
// AutoClose in : 5 s", and a negative count keeps its minus sign.
inline QString autoCloseCaption(int secondsLeft)
{
    return QStringLiteral("End of data saving process. AutoClose in : ") + QString::number(secondsLeft) +
           QStringLiteral(" s");
}

// Log lines
inline QString headerDashes()
{
    // Twelve hyphens: the rule that each header format declared for start-up puts at both ends of
    // a log line.
    return QStringLiteral("------------");
}
inline QString headerGap()
{
    // Nine spaces: in the open and close header formats this separates the dashes, the date-time
    // and the title.
    return QStringLiteral("         ");
}
inline QString openTitle()
{
    return QStringLiteral("Open KESTRAVE");
}
inline QString closeTitle()
{
    return QStringLiteral("CLose KESTRAVE");
}
inline QString runQueryTitle(const QString& section)
{
    // Starts with a space so it can follow the date-time directly. section is appended unchanged,
    // so an empty section leaves the text ending with the colon and a space.
    return QStringLiteral(" Run query n° : ") + section;
}
inline QString runAllTitle()
{
    // The leading and trailing spaces belong to the title. The trailing space plus the nine-space
    // gap gives the ten spaces before the closing dashes in the run-all header format.
    return QStringLiteral(" Run ALL Queries. ");
}
inline QString runKsvTitle(const QString& path)
{
    // path is appended as given, neither quoted nor converted, so its separators and spaces reach
    // the log unchanged.
    return QStringLiteral(" Run KSV file : ") + path;
}

// Messages
inline QString restrictionsAdjourned()
{
    return QStringLiteral("Entrance restrictions adjourned this cession.");
}
inline QString featureDeactivated()
{
    return QStringLiteral("Feature DEactivated by your administrator.");
}
inline QString adminPasswordCaption()
{
    return QStringLiteral("Administrator");
}
inline QString adminPasswordPrompt()
{
    return QStringLiteral("Administrator password :");
}

// Welcome view
inline QString welcomeProcessLine1()
{
    return QStringLiteral("ABOUT Box / OPTIONS --> RIGHT Mouse click.");
}
inline QString welcomeProcessLine2()
{
    return QStringLiteral("DATA Saving --> [Start]+[Data saving] Windows menu.");
}
inline QString welcomeDataPath()
{
    // The backslashes are escaped in the source, so the text itself reads with single backslashes.
    return QStringLiteral("C:\\MyPreciousFiles\\*.*");
}
inline QString welcomeTarget()
{
    return QStringLiteral("A Zip or Exe archive file");
}
inline QString motto()
{
    return QStringLiteral("Your precious files, packed and kept safe every day.");
}

// Run header group
inline QString dataPathCaption()
{
    // The spaces after the colon are part of the caption; changing them shifts whatever text is
    // placed after it.
    return QStringLiteral("- Datas path  : ");
}
inline QString targetCaption()
{
    return QStringLiteral("- Target file   : ");
}
inline QString aboutHint()
{
    return QStringLiteral("About...");
}
inline QString optionsHint()
{
    return QStringLiteral("Options...");
}

// "Zipped Files" group
inline QString zippedFilesTitle()
{
    // Padded with one space on each side, which is part of the group's title text.
    return QStringLiteral(" Zipped Files ");
}
inline QString fileCountWait()
{
    return QStringLiteral("Wait...");
}

// Lists
inline QString errorListCaption()
{
    return QStringLiteral("Error (s) :");
}
inline QString inUseListCaption()
{
    return QStringLiteral("File(s) currently in use : ");
}
inline QString inUseListHint()
{
    // Begins with the bar, so by the hint rule above its short (tooltip) part is empty and
    // everything after the bar is the long part.
    return QStringLiteral("|Close applications before compressing your filesThose files are compressed.");
}

// Queries, help and format panels
inline QString queriesPanelHint()
{
    // No bar, so by the hint rule above the same text serves as both tooltip and status-bar text.
    return QStringLiteral("Define / Change a query.");
}
inline QString queriesButtonCaption()
{
    return QStringLiteral("+/-");
}
inline QString queriesLabelCaption()
{
    return QStringLiteral("Queries");
}
inline QString helpButtonCaption()
{
    return QStringLiteral("?");
}
inline QString helpButtonHint()
{
    return QStringLiteral("ShortCut keys");
}
inline QString helpLabelCaption()
{
    return QStringLiteral("Help");
}
inline QString helpLabelHint()
{
    return QStringLiteral("HELP File");
}
inline QString formatPanelHint()
{
    // Also has no bar, so one text serves as both parts.
    return QStringLiteral("Quick formatting of 1.44 Mo or Zip 100.");
}
inline QString floppyButtonCaption()
{
    return QStringLiteral("A:");
}
inline QString floppyButtonHint()
{
    // The leading bar leaves the tooltip part empty.
    return QStringLiteral("|Format 1.44 Mo floppy disk");
}
inline QString formatLabelCaption()
{
    return QStringLiteral("<- Format ->");
}
inline QString zipButtonHint()
{
    // The parenthesised note belongs to the long part after the bar.
    return QStringLiteral("|Format ZIP 100 Mo disk ( blank if undetected )");
}

// Path panel
inline QString explorerBevelHint()
{
    // The text after the bar begins with a space, which becomes part of the long text.
    return QStringLiteral("| F12 key open explorer.");
}
inline QString freeSpaceCaption()
{
    return QStringLiteral("Free space on ");
}
inline QString freeSpaceHint()
{
    return QStringLiteral("| F12 Key open explorer ( Archive check ).");
}
inline QString delHistoryCaption()
{
    // A single hyphen is the whole caption; delHistoryHint below gives its meaning.
    return QStringLiteral("-");
}
inline QString delHistoryHint()
{
    return QStringLiteral("|Del history.");
}
inline QString splitterHint()
{
    return QStringLiteral("| Adjust combo size for easy long directory creation.");
}
inline QString comboPathHint()
{
    // The long part ends with a space, which is kept as written.
    return QStringLiteral("| Make Quickly a directory for your data. Press F12 to open with explorer. ");
}

// Check boxes and the quit button
inline QString automaticLaunchCaption()
{
    // In Qt button and menu texts "&" marks the next letter as the keyboard mnemonic, here A. The
    // trailing space is part of the caption.
    return QStringLiteral("&Automatic launch ");
}
inline QString automaticLaunchHint()
{
    return QStringLiteral("|ACTIVE / DESACTIVE temporaly automatic launch.");
}
inline QString ejectCaption()
{
    // The mnemonic here is e.
    return QStringLiteral("Disk &ejection ");
}
inline QString autoCloseBoxCaption()
{
    return QStringLiteral("Auto close");
}
inline QString quitCaption()
{
    // The caption names the key that quits: commandForKey maps Escape to Quit.
    return QStringLiteral("ESC");
}

// Pop-up menu
inline QString menuQueries()
{
    return QStringLiteral("Define / Delete / Modify Queries.");
}
inline QString menuShowProcess()
{
    // The mnemonic is S. Menu texts without "&" get no mnemonic.
    return QStringLiteral("&Show Data Saving process");
}
inline QString menuRotatingSet()
{
    return QStringLiteral("Rotating Floppy Disk Set");
}
inline QString menuPermanentPassword()
{
    // The mnemonic here is P.
    return QStringLiteral("&Permanent Zip Password / AutoClose");
}
inline QString menuAdmin()
{
    return QStringLiteral("Personalization / Limitation(s)");
}
inline QString menuLog()
{
    return QStringLiteral("LOG file report");
}
inline QString menuSaveLog()
{
    return QStringLiteral("Save main events");
}
inline QString menuResetLog()
{
    return QStringLiteral("Reset LOG file");
}
inline QString menuShowLog()
{
    return QStringLiteral("Show LOG file");
}
inline QString menuAnimations()
{
    // The mnemonic here is Z.
    return QStringLiteral("Show &ZIP animations.");
}
inline QString menuHints()
{
    return QStringLiteral("Show Hints.");
}
inline QString menuAbout()
{
    return QStringLiteral("About...");
}

// Query runs: labels, captions and information texts
inline QString queryFileLabel(const QString& fileName)
{
    // fileName is appended as given, with no folder added or removed.
    return QStringLiteral("Query file = ") + fileName;
}
inline QString allQueriesDataPath()
{
    // The trailing space is part of the text.
    return QStringLiteral("All Queries ");
}
inline QString allQueriesTarget()
{
    return QStringLiteral("Respective Archives");
}
inline QString dataSavingFinished()
{
    return QStringLiteral("Data saving finished.");
}
inline QString allQueriesEndCaption()
{
    return QStringLiteral("ALL Data saving : End of process...");
}
inline QString allQueriesErrorCaption()
{
    return QStringLiteral("ALL Data saving : Error(s)...");
}
inline QString filesInUseWarning()
{
    // The leading space lets the warning follow other text directly.
    return QStringLiteral(" WARNING...File(s) used by an other software.");
}
inline QString identifyCorruptArchive()
{
    return QStringLiteral("Press [ CTRL+S ] to identify corrupt data archive.");
}
inline QString incompleteBackup()
{
    return QStringLiteral("Incomplete backup.");
}
inline QString runAnimation()
{
    // A bare file name with no folder part, like errorAnimation below.
    return QStringLiteral("ZipRun.gif");
}
inline QString errorAnimation()
{
    return QStringLiteral("ZipErr.gif");
}

// Application search
inline QString applicationFoldersCaption()
{
    return QStringLiteral("Directory(ies) holding the EXE file.");
}
inline QString applicationSearchInfo()
{
    return QStringLiteral("Application directory search.");
}
inline QString applicationChooseInfo()
{
    return QStringLiteral("Application directory choose.");
}
inline QString applicationNotFound()
{
    // Each \r is a carriage return. Two in a row put an empty line between the sentences wherever
    // \r breaks lines.
    return QStringLiteral(
        "KESTRAVE do not find a path for this application.\r\rCheck if this application still on your "
        "system.");
}
inline QString applicationSeveralFolders()
{
    return QStringLiteral(
        "KESTRAVE find several paths for this application.\r\rChoose in the right box the valid "
        "path.");
}
inline QString applicationFolderSelected(const QString& line)
{
    // line comes first, then a carriage return and the instructions; an empty line leaves the text
    // starting with \r.
    return line + QStringLiteral("\rAbove path selected. \r\rOk to continue, Esc to change.");
}

// Query run log lines
inline QString inclusionFilterLine(const QString& label)
{
    // The two leading spaces indent the filter lines under the run header.
    return QStringLiteral("  Inclusion filter : ") + label;
}
inline QString exclusionFilterLine(const QString& text)
{
    return QStringLiteral("  Exclusion filter : ") + text;
}
inline QString createDirOk(const QString& destination)
{
    // The pieces match the marks below: createDirOk(x) equals " Create new dir : " + x + okMark().
    return QStringLiteral(" Create new dir : ") + destination + QStringLiteral(" ---> OK ");
}
inline QString createDirFailed(const QString& destination)
{
    // Likewise, this equals " Create new dir : " + destination + errorsMark().
    return QStringLiteral(" Create new dir : ") + destination + QStringLiteral(" ---> ERRORS !");
}
inline QString okMark()
{
    // ' ---> OK ' ends with a space, while errorsMark has none; callers appending either get lines
    // of different endings.
    return QStringLiteral(" ---> OK ");
}
inline QString errorsMark()
{
    return QStringLiteral(" ---> ERRORS !");
}

// Old archives
inline QString purgeSearchLine(int maxfile, const QString& folder, const QString& pattern)
{
    // For example, (3, "D:\SAVE", "*.zip") gives "-Search old archive file :  [ 3 , D:\SAVE ,
    // *.zip ] ", with two spaces after the colon and a trailing space.
    return QStringLiteral("-Search old archive file :  [ ") + QString::number(maxfile) +
           QStringLiteral(" , ") + folder + QStringLiteral(" , ") + pattern + QStringLiteral(" ] ");
}
inline QString purgeProcessLine(const QString& path)
{
    // Unlike purgeLogOk below, this line has no leading space.
    return QStringLiteral("Erase old archive : ") + path + QStringLiteral(" ---> OK ");
}
inline QString purgeLogOk(const QString& path)
{
    return QStringLiteral(" Erasure of : ") + path + QStringLiteral(" ---> OK ");
}
inline QString purgeLogFailed(const QString& path)
{
    return QStringLiteral(" Erasure of : ") + path + QStringLiteral(" ---> ERRORS !");
}
inline QString purgeNone()
{
    // Three leading spaces come before "No".
    return QStringLiteral("   No");
}
inline QString purgeForRoom()
{
    return QStringLiteral(
        "-Not enough room for the new archive at the destination: old archive(s) erased first.");
}
inline QString purgeGivesNoRoom()
{
    return QStringLiteral("-Erasing old archives would not make room for the new archive: they are kept.");
}
inline QString copyFailedAfterPurge()
{
    return QStringLiteral("-The copy failed after old archive(s) were erased to make room for it.");
}
inline QString oldArchivesKept()
{
    return QStringLiteral("-The new archive is not on the destination: the old archives are kept.");
}

// Failed builds and the work folder
inline QString buildFailed(const QString& archiveName)
{
    // archiveName is inserted between the two fixed parts, as given.
    return QStringLiteral("-Archive ") + archiveName +
           QStringLiteral(" NOT built: nothing is copied and the old archives are kept.");
}
inline QString waitingForWorkArchive(const QString& archiveName)
{
    // Delegates to WorkArchiveLock, so this wording is whatever that class returns.
    return WorkArchiveLock::waitingText(archiveName);
}
inline QString workArchiveNotLocked(const QString& archiveName, const QString& reason)
{
    // reason is passed on unchanged to WorkArchiveLock.
    return WorkArchiveLock::notReservedText(archiveName, reason);
}
inline QString passwordMissing()
{
    return QStringLiteral(
        "-This query asks for a password and none was given (nobody to type it): the archive is "
        "NOT built, to avoid an unprotected archive.");
}
inline QString permanentPasswordUnreadable()
{
    // The leading space lets this follow another log text directly.
    return QStringLiteral(" The permanent password cannot be deciphered on this computer.");
}

// Archive creation
inline QString defaultSfxCaption()
{
    return QStringLiteral("KESTRAVE : archives restoration .");
}
inline QString dataSavingInProcess(const QString& label)
{
    return label + QStringLiteral(" --> Data saving in process...");
}
inline QString compressionInfo()
{
    return QStringLiteral("Compression / Update...");
}
inline QString endOfCompressionInfo()
{
    return QStringLiteral("End of Compression. Copy on medium...");
}
inline QString archiveCreationLine(const QString& workFolder)
{
    // workFolder is appended as given.
    return QStringLiteral("-Archive(s) Creation(s) in Sas_zip dir : ") + workFolder;
}
inline QString sfxConversionOk(const QString& fileName, qint64 size)
{
    // For example, ("A.EXE", 1024) gives "SFX Conversion : A.EXE [1024]  ---> OK ": the "] " and
    // the mark's own leading space give two spaces.
    return QStringLiteral("SFX Conversion : ") + fileName + QStringLiteral(" [") + QString::number(size) +
           QStringLiteral("] ") + QStringLiteral(" ---> OK ");
}

// Passwords
inline QString askArchivePassword()
{
    return QStringLiteral("Do you want a password for this archive ?");
}
inline QString enterPassword()
{
    return QStringLiteral("Enter your password :");
}
inline QString confirmPassword()
{
    return QStringLiteral("Confirm your password :");
}
inline QString passwordsDiffer()
{
    return QStringLiteral("Input different !! Password securisation canceled...");
}
inline QString passwordTypedLog()
{
    // The leading space lets it follow a date-time directly, as does passwordAbandonLog below.
    return QStringLiteral(" Type of a password by user");
}
inline QString passwordAbandonLog()
{
    return QStringLiteral(" Wrong password. Abandon...");
}

// Zip engine messages
inline QString zipErrorProcessLine(const QString& label)
{
    // label is appended after the fixed text with no separator after it.
    return QStringLiteral(" ERROR ! with ") + label;
}
inline QString nonexistentSuffix()
{
    // The leading space lets it be appended straight after a name.
    return QStringLiteral(" nonexistent");
}
inline QString archiveNotCreated()
{
    return QStringLiteral("Archive NOT created.");
}

// Statistics
inline QString statisticsHint(const QString& date, int files, int reduction, const QString& elapsed)
{
    // Forwards all four values unchanged to ArchiveStatistics::hintText.
    return ArchiveStatistics::hintText(date, files, reduction, elapsed);
}
inline QString statisticsText(int files, int reduction, const QString& elapsed)
{
    // Forwards unchanged to ArchiveStatistics::summaryText.
    return ArchiveStatistics::summaryText(files, reduction, elapsed);
}

// End-of-run summary
inline QString endCaption()
{
    return QStringLiteral("Data saving : End.");
}
inline QString removableWarning()
{
    return QStringLiteral("WARNING...Make a new data saving on REMOVABLE medium.");
}
inline QString successSound()
{
    // Bare sound file names, like errorSound below.
    return QStringLiteral("sonar.wav");
}
inline QString errorSound()
{
    return QStringLiteral("error.wav");
}
inline QString dataSavingEnd(const QString& label)
{
    return label + QStringLiteral(" --> Data Saving : End.");
}
inline QString processSeparator()
{
    // Built at run time as 122 hyphens; changing the count changes the separator's width in the
    // log.
    return QString(122, QLatin1Char('-'));
}
inline QString infoZipLine(const QString& statistics)
{
    // Three leading spaces indent the statistics under the run lines.
    return QStringLiteral("   Info Zip : ") + statistics;
}
inline QString dataSavingOkLog()
{
    return QStringLiteral("-DATA saving finished : Ok");
}
inline QString failureCaption()
{
    return QStringLiteral("Data saving : Failure or Warning message(s)");
}
inline QString errorsDetected()
{
    return QStringLiteral("- Error(s) detected ! incomplete archive.");
}
inline QString nothingnessTarget()
{
    return QStringLiteral("The abysmal depths of nothingness...");
}
inline QString nonexistentArchive()
{
    return QStringLiteral("- Error(s) detected ! nonexistent archive ! ");
}
inline QString dataSavingFailedLog()
{
    return QStringLiteral("-DATA Saving uncomplet : Error(s) detected");
}
inline QString prematureCancel()
{
    return QStringLiteral("Premature cancel by user.");
}

// Quitting during a compression
inline QString cancelCompressionQuestion()
{
    return QStringLiteral("Cancel this compression process ?");
}
inline QString resetLogQuestion(int lines)
{
    // The line count follows the question mark and a space: 250 gives "Do you wish to reset the
    // log file ? 250".
    return QStringLiteral("Do you wish to reset the log file ? ") + QString::number(lines);
}

// Command line (standard error)
inline QString unknownArgument(const QString& argument)
{
    // The argument is put in double quotes: unknownArgument("X") begins with kestrave: "X" is not
    // a valid argument.
    return QStringLiteral("kestrave: \"") + argument +
           QStringLiteral("\" is not a valid argument: expected nothing, TOUS, a query number or the path of "
                          "a query file (.KSV).");
}

// Window commands
inline QString emptyWorkFolderQuestion()
{
    return QStringLiteral("Really want to delete le sas_zip directory ?");
}
inline QString emptyWorkFolderLog()
{
    return QStringLiteral(" Erasure of SAS archives directory on hard disk : ");
}
inline QString createFolderQuestion(const QString& path)
{
    // For example, "D:\NEW" gives "[ D:\NEW ] Create this directory ?".
    return QStringLiteral("[ ") + path + QStringLiteral(" ] ") + QStringLiteral("Create this directory ?");
}
inline QString openQueryEditorLog(const QString& command)
{
    // The \r and two spaces put the command on its own indented line wherever \r breaks lines.
    return QStringLiteral("-Open Add/Modify query : \r  ") + command;
}
inline QString openExplorerLog(const QString& path)
{
    return QStringLiteral("-Open explorer : ") + path;
}
inline QString noFloppyDrive()
{
    return QStringLiteral("There is no drive A: on this computer: no floppy disk can be formatted.");
}
inline QString formatDiskOk()
{
    return QStringLiteral("-Format a disk ---> OK ");
}
inline QString formatDiskFailed()
{
    return QStringLiteral("-Format a disk ---> ERRORS !");
}
inline QString automationActivated()
{
    // Carriage returns separate the title line, an empty line and two more lines.
    return QStringLiteral(
        "       Data saving automatisation ACTIVATED        \r\rFor a data saving to be automatically "
        "runned, you must\rdefine automation parameters in Queries management form.");
}
inline QString automationInactivated()
{
    return QStringLiteral("Data saving automation INACTIVATED");
}
// A companion program that is not installed beside kestrave.
inline QString companionMissing(const QString& executable, const QString& folder)
{
    // executable is quoted and folder is appended as given, then a carriage return and the advice.
    return QStringLiteral("The program \"") + executable + QStringLiteral("\" is not installed in ") +
           folder + QStringLiteral(".\rThis command needs it; install it beside kestrave.");
}
inline QString companionMissingLog(const QString& command)
{
    // command is logged as given, between the fixed prefix and the errors mark.
    return QStringLiteral("-Program not found : ") + command + QStringLiteral(" ---> ERRORS !");
}
inline QString companionFailedLog(const QString& command)
{
    return QStringLiteral("-Program could not start : ") + command + QStringLiteral(" ---> ERRORS !");
}
} // namespace ksv::RunnerTexts
