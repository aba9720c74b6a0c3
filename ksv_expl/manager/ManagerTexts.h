/*
 * Gives each piece of the manager's user-facing text as a fresh QString from an inline function.
 * Some functions splice their arguments in unchanged. Line breaks inside messages are a bare "\r",
 * except in createFolderQuestion, which uses "\r\n". Leading or trailing spaces, and a leading "|"
 * on hint texts, are part of the returned text.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text of the archive manager window and its conversion pages, in one place.
namespace ksv::ManagerTexts {

// ------------------------------------------------------------------------------- The window
inline QString windowCaption()
{
    return QStringLiteral("KSV_EXPLO : Zip / Extract / Self-Extracting archives");
}
inline QString archiveLabel()
{
    return QStringLiteral("ARCHIVE :");
}
inline QString noComment()
{
    return QStringLiteral("NO comment in this archive.");
}
inline QString testZipLabel()
{
    return QStringLiteral("Test ZIP");
}
inline QString testButton()
{
    return QStringLiteral("!");
}
inline QString helpLabel()
{
    // In Qt labels and buttons, "&" marks the next letter as the keyboard mnemonic and is not
    // shown; "&&" would show one ampersand.
    return QStringLiteral("&Help");
}
inline QString helpButton()
{
    return QStringLiteral("?");
}
inline QString quitLabel()
{
    return QStringLiteral("&Quit");
}
inline constexpr int helpContext = 219;
inline QString helpFile()
{
    // This is a bare file name with no folder; whoever opens it decides where it is looked up.
    return QStringLiteral("kestrave.hlp");
}
inline QString pictureExtract()
{
    // Returns only the picture's file name; nothing is loaded here.
    return QStringLiteral("Zip2Files.gif");
}
inline QString pictureConvert()
{
    return QStringLiteral("Zip2Exe.gif");
}

// Pages.
inline QString addPage()
{
    return QStringLiteral("Add file(s)");
}
inline QString extractPage()
{
    return QStringLiteral("Extract");
}
inline QString deletePage()
{
    return QStringLiteral("Delete file(s)");
}
inline QString convertPage()
{
    // The leading space is part of the page title.
    return QStringLiteral(" ZIP <---> EXE");
}
inline QString headersPage()
{
    return QStringLiteral("Headers");
}

// The entry grid.
inline QStringList columnHeadings()
{
    // There are seven headings, in this order.
    return {QStringLiteral("Files"),  QStringLiteral("Date"), QStringLiteral("%"),   QStringLiteral("After"),
            QStringLiteral("Before"), QStringLiteral("Path"), QStringLiteral("Type")};
}
inline QString totalRow()
{
    return QStringLiteral("Total");
}
// "|Date : 07/03/2026 / 12 File(s) / Reduction : 61% / 1,234 KB"
inline QString gridHint(const QString& today, int files, int reduction, const QString& archiveSize)
{
    // Numbers are printed with QString::number, without grouping or padding. With 12 files and a
    // reduction of 61, the middle reads " / 12 File(s) / Reduction : 61% / ", and archiveSize
    // follows exactly as given.
    return QStringLiteral("|Date : ") + today + QStringLiteral(" / ") + QString::number(files) +
           QStringLiteral(" File(s)") + QStringLiteral(" / ") + QStringLiteral("Reduction : ") +
           QString::number(reduction) + QStringLiteral("%") + QStringLiteral(" / ") + archiveSize;
}
inline QString hideDates()
{
    return QStringLiteral("Hide Dates");
}
inline QString hideRate()
{
    return QStringLiteral("Hide Rate");
}
inline QString hideBefore()
{
    return QStringLiteral("Hide size \"Before\"");
}
inline QString hideAfter()
{
    return QStringLiteral("Hide size \" After\"");
}
inline QString alwaysOnTop()
{
    return QStringLiteral("Always on Top.");
}

// ------------------------------------------------------------------------------ "Add file(s)"
inline QString addButton()
{
    return QStringLiteral("Add");
}
inline QString aFile()
{
    return QStringLiteral("A file...");
}
inline QString aDirectory()
{
    return QStringLiteral("A directory...");
}
inline QString compressionOptions()
{
    return QStringLiteral(" Compression options : ");
}
inline QString pathnames()
{
    return QStringLiteral("Pathnames");
}
inline QString subDirectory()
{
    // The "&" makes S the mnemonic of this label.
    return QStringLiteral("&Sub directory");
}
inline QString addConfirmation()
{
    return QStringLiteral("Confirmation message ");
}
inline QString compressionRate()
{
    return QStringLiteral("Compression rate : ");
}
inline QString noArchiveOpen()
{
    return QStringLiteral("Error - open a zip file first");
}
inline QString compressQuestion(const QString& spec)
{
    // compressQuestion("*.txt") gives "Compress selected files ?[ *.txt ]".
    return QStringLiteral("Compress selected files ?[ ") + spec + QStringLiteral(" ]");
}
inline QString addException()
{
    return QStringLiteral("Error in Add; Fatal DLL Exception in mainunit");
}
// An add the engine refused or finished with errors, with its messages.
inline QString addFailed(const QString& spec, const QString& details)
{
    // The heading ends in "\r", and details follow unchanged, however many lines they hold.
    return QStringLiteral("Not everything was added from [ ") + spec + QStringLiteral(" ] :\r") + details;
}
inline QString addFileDialogTitle(const QString& folder)
{
    // The folder is joined with no space or separator in between, so the caller supplies any
    // spacing.
    return QStringLiteral("Choose a file or a directory") + folder;
}

// ---------------------------------------------------------------------------------- "Extract"
inline QString extractTo()
{
    return QStringLiteral("Extract to : ");
}
inline QString delHistory()
{
    return QStringLiteral("-");
}
inline QString browse()
{
    return QStringLiteral("...");
}
inline QString extractAll()
{
    return QStringLiteral("Extract ALL files");
}
inline QString extractSelected()
{
    return QStringLiteral("Extract Selected files");
}
inline QString restorePathnames()
{
    return QStringLiteral("Restore pathnames");
}
inline QString overwriteIfExist()
{
    return QStringLiteral("Overwrite if exist");
}
inline QString endOfExtractionMessage()
{
    return QStringLiteral("End of extraction message.");
}
inline QString openExplorerAfter()
{
    return QStringLiteral("Open explorer after extraction");
}
inline QString extractButton()
{
    return QStringLiteral("Extract");
}
inline QString createFolderQuestion(const QString& destination)
{
    // This is the only message here that breaks its line with "\r\n" rather than "\r" alone.
    return QStringLiteral("[ ") + destination + QStringLiteral(" ] ") + QStringLiteral("\r\n") +
           QStringLiteral("Create this directory ?");
}
inline QString attentionCaption()
{
    return QStringLiteral("ATTENTION !");
}
inline QString invalidTarget()
{
    return QStringLiteral("Invalid or nonexistent unit/target path.");
}
inline QString archiveNotFound(const QString& archive)
{
    return QStringLiteral("Error: file not found: ") + archive;
}
inline QString noFilesToExtract()
{
    return QStringLiteral("Error - no files to extract");
}
inline QString noFilesSelected()
{
    return QStringLiteral("Error - no files selected");
}
inline QString extractException()
{
    return QStringLiteral("Error in Extract; Fatal DLL Exception");
}
inline QString filesExtracted(int count)
{
    // filesExtracted(3) gives "3 files extracted."; the same plural is used for 1 and for 0.
    return QString::number(count) + QStringLiteral(" files extracted.");
}
// The count, then what went wrong.
inline QString extractFailures(int count, const QString& details)
{
    // Reuses filesExtracted, so the count line always comes first.
    return filesExtracted(count) + QStringLiteral("\r") + details;
}
inline QString explorerCommand(const QString& destination)
{
    // The destination follows the last comma as given, with no quotes added.
    return QStringLiteral("explorer.exe /e,/idlist,/root,") + destination;
}

// --------------------------------------------------------------------------- "Delete file(s)"
inline QString delButton()
{
    return QStringLiteral("Del");
}
inline QString delHint()
{
    return QStringLiteral("Delete.");
}
inline QString deleteConfirmation()
{
    return QStringLiteral("Confirmation message");
}
inline QString selectThenDel()
{
    return QStringLiteral("Select files above then click Del.");
}
inline QString shortcutKey()
{
    return QStringLiteral("Shortcut Key = SUBTRACT numpad key");
}
inline QString noFilesToDelete()
{
    return QStringLiteral("Error - no files to delete");
}
inline QString deleteQuestion()
{
    return QStringLiteral("Delete selected file(s) ?");
}
inline QString deleteException()
{
    return QStringLiteral("Fatal error trying to delete");
}
inline QString filesDeleted(int count, const QString& elapsed)
{
    // The elapsed text is appended as the caller formats it.
    return QString::number(count) + QStringLiteral(" files deleted. Process time : ") + elapsed;
}
inline QString deleteFailed(const QString& details)
{
    return QStringLiteral("Nothing was deleted:\r") + details;
}

// ------------------------------------------------------------------------------------- Test
inline QString nothingToTest()
{
    return QStringLiteral("Error - nothing to Test");
}
inline QString allGood(const QString& elapsed)
{
    return QStringLiteral("ALL files are ckecked and good. Test time : ") + elapsed;
}
inline QString corrupted(int count)
{
    // The count is appended with no trailing punctuation.
    return QStringLiteral("ERRORS !! Number of corrupted files or not tested : ") + QString::number(count);
}

// ------------------------------------------------------------------ Long work and its stop
inline QString stopQuestion()
{
    return QStringLiteral("Stop the current operation ?");
}
inline QString stopped()
{
    return QStringLiteral("Operation stopped: the archive is as it was before it, and files already "
                          "extracted stay where they are.");
}
inline QString busy()
{
    return QStringLiteral("Please wait: an operation on the archive is running.");
}

// ----------------------------------------------------------------------- " ZIP <---> EXE"
inline QString convertTitle()
{
    return QStringLiteral("Self-extracting archive transformation");
}
inline QString sfxExtractTo()
{
    // The leading space and the two trailing spaces are part of the text.
    return QStringLiteral(" Extract to :  ");
}
inline QString delHistoryHint()
{
    return QStringLiteral("|Del history");
}
inline QString defaultDirHint()
{
    return QStringLiteral("|Default dir setup");
}
inline QString lockOptions()
{
    return QStringLiteral("Lock SFX File Options.");
}
inline QString extractionOptions()
{
    return QStringLiteral(" Extraction options : ");
}
inline QString overwriteOld()
{
    return QStringLiteral("Overwrite old files");
}
inline QString overwriteOldHint()
{
    return QStringLiteral("|Overwrite old files WITHOUT confirmation. Nice for updates");
}
inline QString endOfRestorationMessage()
{
    return QStringLiteral("End of restauration msg");
}
inline QString automaticExtraction()
{
    return QStringLiteral("Automatic extraction ");
}
inline QString automaticExtractionHint()
{
    // The "!" in the archive name is part of the hint text, like the leading bar.
    return QStringLiteral("|Run extraction if archive renamed !MyArchive.exe");
}
inline QString runAfter()
{
    return QStringLiteral("Run a file after extraction");
}
inline QString doubleClickToRun()
{
    return QStringLiteral("Double click on file to run after extraction.");
}
inline QString arrows()
{
    return QStringLiteral("<<  -----------------  >>");
}
inline QString toZipButton()
{
    return QStringLiteral(">> ZIP");
}
inline QString toExeButton()
{
    return QStringLiteral(">> EXE");
}
inline QString overwriteQuestion(const QString& path)
{
    // overwriteQuestion("C:\a.exe") gives "[ C:\a.exe ] already exist. Do you want to overwrite
    // ?".
    return QStringLiteral("[ ") + path + QStringLiteral(" ]") +
           QStringLiteral(" already exist. Do you want to overwrite ?");
}
inline QString testNowQuestion()
{
    // The "\r" splits the message into two lines.
    return QStringLiteral("Your file is now a self-extracting archive.\rMake a test now ?");
}
inline QString zipRestored()
{
    return QStringLiteral(" ZIP format restauration done.");
}
inline QString conversionFailed(const QString& details)
{
    // Details come after "\r", unchanged.
    return QStringLiteral("The conversion failed; the archive is as it was:\r") + details;
}

// ---------------------------------------------------------------------------------- "Headers"
inline QString headersTitle()
{
    return QStringLiteral("Options Info Box, Title, Icon of EXE.");
}
inline QString titleLabel()
{
    return QStringLiteral("Title : ");
}
inline QString titleHint()
{
    return QStringLiteral("|Text in title bar");
}
inline QString iconFileHint()
{
    return QStringLiteral("|Choose an icon .ICO .EXE .DLL");
}
inline QString defaultIcoLabel()
{
    return QStringLiteral("DEFAULT.ICO");
}
inline QString defaultIcoHint()
{
    return QStringLiteral("|Load default icon");
}
inline QString messageBoxGroup()
{
    return QStringLiteral("Show a message box before extraction");
}
inline QString messageInitial()
{
    return QStringLiteral("Information message about the program");
}
inline QString buttonOk()
{
    return QStringLiteral("Button Ok");
}
inline QString buttonsOkCancel()
{
    return QStringLiteral("Ok Cancel");
}
inline QString buttonsYesNo()
{
    return QStringLiteral("Yes No");
}
inline QString iconFilter()
{
    // A description and its patterns are joined by a bar, and the patterns are separated by
    // semicolons; Qt's file dialogs write a filter as "Name (*.a *.b)" instead.
    return QStringLiteral("All files with icons|*.ico;*.dll;*.exe;*.cur;*.ani;*.icl;*.ica;*.png;*.svg;*.xpm");
}

} // namespace ksv::ManagerTexts
