/*
 * Holds every user-visible string of the cutting and restore windows as inline functions that
 * return fresh QStrings. A few functions build their text from others or from arguments: the disk
 * prompts combine a fixed sentence, an optional piece tag and "then click Ok to continue". The
 * "\r" inside several messages separates their lines. Some entries are not captions:
 * firstPiecePattern is the file filter used when listing first pieces, sizeItemFree supplies the
 * unit label of the size field, and cutHistory, firstPieceHistory and restoreHistory are the keys
 * under which combo histories are stored in the settings file.
 */
#pragma once

#include <QString>

// The texts of the cutting window and of the restore window, in one place.
namespace ksv::SplitTexts {

// Shared by both windows.
inline QString informationsGroup()
{
    return QStringLiteral(" Informations ");
}
inline QString browseButton()
{
    return QStringLiteral("...");
}
inline QString delHistoryButton()
{
    return QStringLiteral("-");
}
inline QString delHistoryHint()
{
    // Used as the hint of the history-clearing button; the text starts with the "|" character
    // exactly as written.
    return QStringLiteral("|Del history.");
}
inline QString copyOnMediumWait()
{
    return QStringLiteral("- Copy on medium...Wait ");
}
inline QString endOfCopyProcess()
{
    return QStringLiteral("- End of copy process.");
}
inline QString errorCopyOnMedium()
{
    return QStringLiteral("Error copy on medium.");
}
inline QString stopQuestion()
{
    // Asked from the cutting window's Cancel while the engine is busy; the answer decides whether
    // the cut stops.
    return QStringLiteral("Do you want to stop the split process ?");
}
inline QString openDialogCaption()
{
    return QStringLiteral("Open");
}
inline QString noMediumInsertion()
{
    // The restorer appends the disk tag directly to this text, for example " Cancel : no medium
    // insertion( N°: 2 )".
    return QStringLiteral(" Cancel : no medium insertion");
}
// "( N°: n )"
inline QString diskTag(int piece)
{
    // diskTag(2) gives "( N°: 2 )", with spaces inside both parentheses.
    return QStringLiteral("( N°: ") + QString::number(piece) + QStringLiteral(" )");
}

// The cutting window.
inline QString cutCaption()
{
    return QStringLiteral("Cutting out files");
}
inline QString chooseFileToCut()
{
    return QStringLiteral("Choose a file to cut.");
}
inline QString fileToCutGroup()
{
    return QStringLiteral(" 1. File to cut : ");
}
inline QString browseHint()
{
    return QStringLiteral("Browse");
}
inline QString sizeGroup()
{
    return QStringLiteral(" 2. Maximum size of packages : ");
}
inline QString sizeItemFloppy()
{
    return QStringLiteral("1,44 Mo    ");
}
inline QString sizeItemFree()
{
    // Only its second word is shown as text: the cutting window takes section 1 after the space,
    // which gives "Ko". The first word, "99999", matches the five-digit limit of the size field.
    return QStringLiteral("99999 Ko");
}
inline QString freeSizeInitial()
{
    // The leading spaces are part of the field's starting text and are included when the cutting
    // window measures the field's width.
    return QStringLiteral("   720");
}
inline QString sizeGroupHint()
{
    return QStringLiteral("MAXIMUM split size. The size of final splitted files\rmay be inferior in order to "
                          "optimize the segmentation.");
}
inline QString destinationGroup()
{
    return QStringLiteral(" 3. Destination Unit/Path : ");
}
inline QString destinationGroupHint()
{
    return QStringLiteral("Store spanned files");
}
inline QString cutButton()
{
    return QStringLiteral("Cut");
}
inline QString cancelButton()
{
    return QStringLiteral("Cancel");
}
inline QString copySetupBox()
{
    return QStringLiteral("Copy SETUP.EXE on Disk N°1 .");
}
inline QString copySetupHint()
{
    return QStringLiteral("To restore WITHOUT KESTRAVE.");
}
inline QString closeAfterCut()
{
    return QStringLiteral("Close form after process");
}
inline QString cutHeldByCancelledPrompt()
{
    return QStringLiteral(
        "The cut did not start: a disk prompt was cancelled before.\rClick Cut again to start it.");
}
inline QString cuttingOut()
{
    return QStringLiteral("Cutting out : ");
}
inline QString percentSign()
{
    // The progress label's initial text; percentSuffix follows a number, as in "42 %".
    return QStringLiteral("%");
}
inline QString percentSuffix()
{
    return QStringLiteral(" %");
}
inline QString estimateUnknown()
{
    // Suggests a placeholder for the piece count in estimate when no count can be given.
    return QStringLiteral("XX");
}
// "[ name ] will be distributed on n file(s)"
inline QString estimate(const QString& fileName, const QString& pieces)
{
    // estimate("big.zip", "4") gives "[ big.zip ] will be distributed on 4 file(s)".
    return QStringLiteral("[ ") + fileName + QStringLiteral(" ] ") +
           QStringLiteral("will be distributed on ") + pieces + QStringLiteral(" file(s)");
}
inline QString splitUnuseful()
{
    return QStringLiteral("Split unuseful or file does not exist !");
}
inline QString insertFormattedDisk()
{
    return QStringLiteral("Insert a formatted disk.");
}
inline QString thenClickOk()
{
    return QStringLiteral("then click Ok to continue");
}
inline QString firstDiskPrompt()
{
    // The first prompt has no piece tag: "Insert a formatted disk." and "then click Ok to
    // continue" on two lines.
    return insertFormattedDisk() + QStringLiteral("\r") + thenClickOk();
}
inline QString nextDiskPrompt(const QString& tag)
{
    // The tag is joined without a space, for example "Insert a formatted disk.( N°: 2 )", followed
    // by the second line.
    return insertFormattedDisk() + tag + QStringLiteral("\r") + thenClickOk();
}
inline QString eraseFloppyQuestion()
{
    return QStringLiteral("Delete file(s) on this 1.44 Mo floppy disk ?");
}
inline QString erasureOk()
{
    return QStringLiteral(" Erasure of old file(s) on disk ---> OK ");
}
inline QString erasureFailed()
{
    return QStringLiteral(" Erasure of old file(s) on disk ---> ERRORS !");
}
inline QString segmentationOk()
{
    // Ends with "File number : ", so a value may be appended directly after it.
    return QStringLiteral("-Segmentation on several disk ---> OK  File number : ");
}
inline QString segmentationFailed()
{
    return QStringLiteral("-Segmentation on several disk ---> ERRORS !");
}
inline QString splitRejected()
{
    // The cutting window's Cancel logs this text after stopping a running cut, and reports it as
    // an error.
    return QStringLiteral("Split rejection or cancel by user.");
}
inline QString setupProgramName()
{
    return QStringLiteral("SETUP.EXE");
}
inline QString cutHistory()
{
    // Used as a settings key for the destination history of the cutting window, not as a caption.
    return QStringLiteral("cutdir");
}

// The restore window.
inline QString restoreCaption()
{
    return QStringLiteral("Splitted file(s) restoration");
}
inline QString selectFirstPart()
{
    return QStringLiteral("Select first part 001");
}
inline QString chooseFirstPartGroup()
{
    return QStringLiteral("1° Choose the first part of your file : ");
}
inline QString firstPartFolderHint()
{
    return QStringLiteral("Localisation of 001 file");
}
inline QString detectedPiecesHint()
{
    return QStringLiteral("Detected *.001 file list.");
}
inline QString browseDotsHint()
{
    return QStringLiteral("Browse...");
}
inline QString firstPartFilter()
{
    // Written as a description, a "|" and a pattern in one string.
    return QStringLiteral("First part of file|*.001");
}
inline QString firstPartInitialFolder()
{
    return QStringLiteral("C:\\");
}
inline QString nameOfFirstPart()
{
    return QStringLiteral("+  Name of first part 001 ");
}
inline QString restoreDestinationGroup()
{
    return QStringLiteral(" 2. Restoration Unit / Path : ");
}
inline QString restoreDestinationInitial()
{
    return QStringLiteral("C:\\");
}
inline QString restoreButton()
{
    return QStringLiteral("Restore");
}
inline QString quitButton()
{
    return QStringLiteral("Quit");
}
inline QString autoCloseAfterRestore()
{
    return QStringLiteral("AutoClose after restitution.");
}
inline QString runAfterRestore()
{
    return QStringLiteral("Run the file after restitution.");
}
inline QString restorationPercent()
{
    return QStringLiteral("Restoration % ");
}
inline QString restoringPercent(int percent)
{
    // restoringPercent(42) gives " Restoring = 42 %".
    return QStringLiteral(" Restoring = ") + QString::number(percent) + QStringLiteral(" %");
}
inline QString yourSelection()
{
    return QStringLiteral("Your selection --> ");
}
inline QString restorationOk()
{
    return QStringLiteral("-Splitted files restoration ---> OK ");
}
inline QString restorationFailed()
{
    return QStringLiteral("-Splitted files restoration ---> ERRORS !");
}
inline QString openRestoredQuestion(const QString& target)
{
    // The target path sits in brackets; the two "\r" leave an empty line before the ESC sentence.
    return QStringLiteral("[ ") + target + QStringLiteral(" ] ") +
           QStringLiteral(" is restored. Open this archive now ?\r\rESC key to quit KESTRAVE.");
}
inline QString runLine(const QString& path)
{
    return QStringLiteral(" Run : ") + path;
}
inline QString insertNextDisk(const QString& tag)
{
    // insertNextDisk(diskTag(2)) gives "Insert next disk ( N°: 2 )" and "then click Ok to
    // continue" on two lines.
    return QStringLiteral("Insert next disk ") + tag + QStringLiteral("\r") + thenClickOk();
}
inline QString firstPiecePattern()
{
    // The name filter the restorer uses to list first pieces in a folder.
    return QStringLiteral("*.001");
}
inline QString firstPieceHistory()
{
    return QStringLiteral("001dir");
}
inline QString restoreHistory()
{
    return QStringLiteral("restoredir");
}

} // namespace ksv::SplitTexts
