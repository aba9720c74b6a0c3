/*
 * Turns the self-extractor choices into SfxSettings by setting option bits, the caption, the icon,
 * the message, the default folder, the command and the overwrite mode, all from the struct's
 * fields alone. runAfterCommand builds the command text that a double-clicked entry gives.
 */
#include "SelfExtractorChoices.h"

#include "SfxOptions.h"

namespace ksv {

SfxSettings SelfExtractorChoices::settings() const
{
    SfxSettings s;
    // Options start empty, so each bit below is set only by its own choice.
    s.options = 0;
    s.caption = title;
    if (!lockOptions)
        s.options |= SfxOption::AllowChanges;
    if (automaticExtraction)
        s.options |= SfxOption::AutoRunWithBang;
    s.icon = icon;
    s.message.clear();
    // The bit has the opposite sense of the tick: an unticked end message sets NoSuccessMessage.
    if (!endMessage)
        s.options |= SfxOption::NoSuccessMessage;
    if (messageBox) {
        // The first character of the message codes the buttons: 1 for OK/Cancel, 2 for Yes/No, and
        // nothing for OK or None, which both give a plain box.
        if (buttons == MessageButtons::OkCancel)
            s.message = QChar(1);
        else if (buttons == MessageButtons::YesNo)
            s.message = QChar(2);
        s.message += message;
    }
    // Any folder text that contains TempDirUserText anywhere is replaced whole by TempDirMarker;
    // other text passes unchanged.
    s.defaultFolder = defaultFolder.contains(TempDirUserText) ? TempDirMarker : defaultFolder;
    if (runFile) {
        s.commandLine = command;
        s.options |= SfxOption::ConfirmCommandLine;
    }
    // Confirm is the default; a ticked overwrite changes the mode and also sets NeverAskOverwrite.
    s.overwriteMode = SfxOverwriteMode::Confirm;
    if (overwrite) {
        s.overwriteMode = SfxOverwriteMode::Always;
        s.options |= SfxOption::NeverAskOverwrite;
    }
    return s;
}

QString runAfterCommand(const QString& pathCell, const QString& filesCell)
{
    // Only the joined cells are upper-cased, not the marker; for example "docs\" and "a.txt" give
    // the marker followed by "DOCS\A.TXT".
    return TempDirMarker + (pathCell + filesCell).toUpper();
}

} // namespace ksv
