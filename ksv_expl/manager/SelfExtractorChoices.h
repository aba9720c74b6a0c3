#pragma once

#include "SfxFormat.h"

#include <QByteArray>
#include <QString>

namespace ksv {

// The choices of the " ZIP <---> EXE" and "Headers" pages, read from their controls at each
// conversion, and the self-extractor settings they give.
struct SelfExtractorChoices
{
    // The three exclusive choices of the message box; unticking the one ticked leaves none
    // ticked, which is a plain OK box as well.
    enum class MessageButtons
    {
        None,
        Ok,
        OkCancel,
        YesNo
    };

    QString title;            // "Title : " (ComboTitre)
    bool lockOptions = false; // "Lock SFX File Options."
    bool automaticExtraction = false;
    bool endMessage = true;  // "End of restauration msg"
    bool messageBox = false; // "Show a message box before extraction"
    MessageButtons buttons = MessageButtons::Ok;
    QString message;        // EdMsgSfx
    QString defaultFolder;  // ComboDefDirExtr
    bool runFile = false;   // "Run a file after extraction"
    QString command;        // the command chosen by a double click, empty when none
    bool overwrite = false; // "Overwrite old files"
    QByteArray icon;        // the icon shown, as file bytes

    SfxSettings settings() const;
};

// "><" followed by the entry's "Path" and "Files" cells in capital letters: what a double click
// on an entry makes the program to run after extraction.
QString runAfterCommand(const QString& pathCell, const QString& filesCell);

} // namespace ksv
