/*
 * Holds the query editor's visible wording as inline functions that return QString values. They
 * are grouped by the window, the page buttons, the pop-up menu, the file dialogs and the messages.
 * Most return a fixed literal; a few take a name, file, reason or date and splice it into a
 * sentence. Reason texts such as readOnlyReason and binaryContent are lowercase and end without a
 * period, because they go into the middle of other messages that add the punctuation. No function
 * keeps state or reads settings.
 */
#pragma once

#include <QDate>
#include <QString>

// The query editor's own texts: captions, hints and messages, kept in one place. Hints hold a
// short part (tooltip), a bar and a long part (status bar); a hint without a bar serves as both.
// "\r" breaks a line.
namespace ksv::EditorTexts {

// ------------------------------------------------------------------ the editor window
inline QString editorCaption()
{
    return QStringLiteral("Queries management");
}
inline QString tabAddCaption()
{
    return QStringLiteral("Create a new query file KSV");
}
inline QString tabDelCaption()
{
    return QStringLiteral("Modify / Del a query file KSV");
}
inline QString headerQueryFile()
{
    return QStringLiteral("- Query file   : ");
}
inline QString headerTargetFile()
{
    return QStringLiteral("- Target file  : ");
}
inline QString headerNoArchive()
{
    return QStringLiteral("A Zip or Exe archive file");
}

inline QString group1Caption()
{
    return QStringLiteral("1.Query filename ksv / Settings Datas to save.");
}
inline QString fileNameCaption()
{
    return QStringLiteral("Filename : ");
}
inline QString fileNameHint()
{
    return QStringLiteral("KSV filename.");
}
inline QString newFileHint()
{
    return QStringLiteral("Save as... change filename.");
}
inline QString browseQueryHint()
{
    return QStringLiteral("Browse| Choose a file KSV");
}
inline QString queryFileHint()
{
    // Starts with the bar, so the short part is empty and only the long part has text; the same
    // holds for the other hints here that begin with "|".
    return QStringLiteral("|Query files *.KSV List / CTRL+Clic to reset.");
}
inline QString datasCaption()
{
    return QStringLiteral("Datas");
}
// Default text of the new-file label: date prefix (day first) + this.
inline QString newFileName()
{
    return QStringLiteral("NoName.ksv");
}
inline QString newArchiveName()
{
    return QStringLiteral("NoName");
}
inline QString defaultNewQueryFile()
{
    // Unlike the new-file label's text, this name carries no date prefix.
    return QStringLiteral("SansNom.ksv");
}

inline QString group2Caption()
{
    return QStringLiteral("2. Zip file characteristics ");
}
inline QString archiveNameCaption()
{
    return QStringLiteral("Name: ");
}
inline QString datePrefixCaption()
{
    return QStringLiteral("Date Prefix");
}
inline QString updateCaption()
{
    return QStringLiteral("Update");
}
inline QString updateHint()
{
    return QStringLiteral("|keep an ZIP file copy on hard disk for easy update.");
}
inline QString selfExtractingCaption()
{
    return QStringLiteral("SelfExtracting");
}
inline QString passwordCaption()
{
    return QStringLiteral("PassWord");
}
inline QString compressionCaption()
{
    return QStringLiteral("Compression rate: ");
}
inline QString compressionHint()
{
    // The range 1 to 9 matches the bounds that loading a query clamps level to.
    return QStringLiteral("| 1= Very fast 9= Slow.");
}
inline QString maxZipCaption()
{
    return QStringLiteral("Nb. Max Zip");
}
inline QString maxZipHint()
{
    // Loading a query clamps this number to 1..29.
    return QStringLiteral("Max number of dated archive on medium.");
}
inline QString sfxOptionsCaption()
{
    return QStringLiteral("SFX Options...");
}
inline QString sfxOptionsHint()
{
    return QStringLiteral("Advanced SFX options for self-extracting files creation.");
}
inline QString zipExtension()
{
    return QStringLiteral(".Zip");
}
inline QString exeExtension()
{
    return QStringLiteral(".Exe");
}

inline QString group3Caption()
{
    return QStringLiteral("3. Target unit/path ");
}
inline QString delHistoryHint()
{
    return QStringLiteral("|Del history");
}
inline QString browseFolderHint()
{
    return QStringLiteral("|Specify a unit/path storage for your zip files");
}
inline QString targetHint()
{
    return QStringLiteral("|Archives storage drive unit (+- directory). Last used by default.");
}

inline QString afterSavingCaption()
{
    return QStringLiteral("After this Data Saving :");
}
inline QString autoCloseCaption()
{
    return QStringLiteral("KESTRAVE AutoClose");
}
inline QString autoCloseHint()
{
    return QStringLiteral("|AutoClose KESTRAVE programm if not error occur.");
}
inline QString ejectCaption()
{
    // The ampersand marks E as the keyboard accelerator and is not itself shown.
    return QStringLiteral("Medium &Ejection");
}
inline QString ejectHint()
{
    return QStringLiteral("|Medium ejection at the end of Data Saving process.");
}
inline QString quitOsCaption()
{
    return QStringLiteral("Close Windows ");
}
inline QString quitOsHint()
{
    return QStringLiteral("|Close Windows OS at the end of DataSaving process.");
}
inline QString commentsCaption()
{
    return QStringLiteral("Comments : ");
}
inline QString escCaption()
{
    return QStringLiteral("Esc");
}

// Command buttons of the two pages
inline QString resetButton()
{
    // A one-character button face; resetCaption and resetHint hold the words.
    return QStringLiteral("0");
}
inline QString resetCaption()
{
    return QStringLiteral("Reset");
}
inline QString resetHint()
{
    return QStringLiteral("|Reset canvas and prepare for a new query.");
}
inline QString plusButton()
{
    return QStringLiteral("+");
}
inline QString minusButton()
{
    return QStringLiteral("-");
}
inline QString browseButton()
{
    return QStringLiteral("...");
}
inline QString saveAsCaption()
{
    return QStringLiteral("Save as");
}
inline QString saveCaption()
{
    return QStringLiteral("Save");
}
inline QString saveHint()
{
    return QStringLiteral("Save your changes");
}
inline QString deleteCaption()
{
    return QStringLiteral("Delete");
}
inline QString deleteHint()
{
    return QStringLiteral("Delete this query");
}

// Pop-up menu
inline QString passwordMenu()
{
    return QStringLiteral("Store / Change password");
}
inline QString datePrefixMenu()
{
    return QStringLiteral("Change Date-prefix format");
}
inline QString showHintsMenu()
{
    return QStringLiteral("Show hints.");
}
inline QString dayMonthItem(const QDate& today)
{
    // "ddMM" puts the two-digit day before the month, so day 5 of month 3 gives
    // "DayMonthArchive.zip -> 0503MyDatas.zip"; monthDayItem swaps the order, giving 0305.
    return QStringLiteral("DayMonthArchive.zip -> ") + today.toString(QStringLiteral("ddMM")) +
           QStringLiteral("MyDatas.zip");
}
inline QString monthDayItem(const QDate& today)
{
    return QStringLiteral("MonthDayArchive.zip -> ") + today.toString(QStringLiteral("MMdd")) +
           QStringLiteral("MyDatas.zip");
}

// Open and Save-as dialogs
inline QString openCaption()
{
    return QStringLiteral("Open un query file KSV for changes");
}
inline QString openFilter()
{
    // A description and a pattern separated by a bar; saveAsFilter has the same shape without the
    // pattern in its description.
    return QStringLiteral("Queries files KSV (*.ksv)|*.ksv");
}
inline QString saveAsDialogCaption()
{
    return QStringLiteral("Type a name for this new KSV file");
}
inline QString saveAsFilter()
{
    return QStringLiteral("Query files KSV|*.ksv");
}

// ------------------------------------------------------------------ messages
inline QString forbiddenUse()
{
    return QStringLiteral("Forbidden use by your administrator");
}
inline QString createFolderQuestion(const QString& target)
{
    // Uses "\r\n" where the other messages use "\r": the target "/backup" gives "[ /backup ] ", a
    // line break, then the question.
    return QStringLiteral("[ ") + target + QStringLiteral(" ] ") + QStringLiteral("\r\n") +
           QStringLiteral("Create this directory ?");
}
inline QString noArchiveName()
{
    return QStringLiteral("You did not specify a name for your archive !!!");
}
inline QString querySaved()
{
    return QStringLiteral(
        "Your current query ( and options ) is saved.\r\rIf you specify automation parameters, "
        "this data saving\rwill be automatically runned.\r\rYou always have ability to run a "
        "backup manually.\r\rHand-operated Data Saving : \r- clic [ Start ] then [Data "
        "Saving].\r- Choose your query.");
}
inline QString chooseExistingFile()
{
    return QStringLiteral("You must choose an existing queries file KSV !");
}
inline QString forbiddenCharacters()
{
    // Twenty-eight spaces open the second line, before the list of forbidden characters.
    return QStringLiteral("Error in archive name : those characters forbidden.\r") +
           QString(28, QLatin1Char(' ')) + QStringLiteral("/ \\ :* ? \" < > |  ");
}
inline QString overwriteQuestion(const QString& name)
{
    // The name "a.ksv" gives "[ a.ksv ] already exist. Do you want to overwrite ?".
    return QStringLiteral("[ ") + name + QStringLiteral(" ]") +
           QStringLiteral(" already exist. Do you want to overwrite ?");
}
inline QString deleteQuestion()
{
    return QStringLiteral("Really want to delete this query file ?");
}
inline QString saveChangesQuestion()
{
    return QStringLiteral("WARNING, save your recent modifications ?");
}

// Messages of this program's own (where the rules describe no reaction or a faulty one).
inline QString cannotSaveQuery(const QString& file, const QString& reason)
{
    // The file and reason are inserted as given. With readOnlyReason the sentence reads "... could
    // not be saved: the file is read-only.", and the period comes from this text.
    return QStringLiteral("The query file ") + file + QStringLiteral(" could not be saved: ") + reason +
           QStringLiteral(".\r\rThe file on disk is unchanged; your changes are still on the screen.");
}
inline QString readOnlyReason()
{
    // save returns this reason for a read-only file, and cannotLockReason when the write lock
    // cannot be taken on a writable folder.
    return QStringLiteral("the file is read-only");
}
inline QString cannotLockReason()
{
    return QStringLiteral("the file cannot be locked for writing");
}
inline QString cannotDeleteQuery(const QString& file, const QString& reason)
{
    return QStringLiteral("The query file ") + file + QStringLiteral(" could not be deleted: ") + reason +
           QStringLiteral(".");
}
inline QString cannotCreateFolder(const QString& folder)
{
    // States that the save goes ahead anyway, so it reports rather than asks.
    return QStringLiteral("The folder ") + folder +
           QStringLiteral(" could not be created. The query is saved with this target all the same.");
}
inline QString notAQueryFile(const QString& file, const QString& why)
{
    return QStringLiteral("The file ") + file + QStringLiteral(" is not a query file (") + why +
           QStringLiteral(").\r\rThe editor shows the default values. The file stays as it is unless you "
                          "save this query over it.");
}
inline QString binaryContent()
{
    // notAQueryFile returns this for a zero byte, or for more than one control byte in twenty.
    return QStringLiteral("it holds binary data");
}
inline QString noSectionContent()
{
    return QStringLiteral("no [section] line");
}
inline QString cannotReadQuery(const QString& file, const QString& reason)
{
    // Unlike notAQueryFile it carries no note about overwriting; it only says the defaults are
    // shown.
    return QStringLiteral("The query file ") + file + QStringLiteral(" cannot be read: ") + reason +
           QStringLiteral(".\r\rThe editor shows the default values.");
}
inline QString unreadableSchedule(const QString& text, const QString& error)
{
    // Blank lines ("\r\r") separate the schedule text, the error and the closing remark.
    return QStringLiteral("The automation parameters of this query cannot be read:\r\r") + text +
           QStringLiteral("\r\r") + error +
           QStringLiteral(".\r\rThe other settings of the query are loaded; the automation parameters show "
                          "what could be read.");
}

} // namespace ksv::EditorTexts
