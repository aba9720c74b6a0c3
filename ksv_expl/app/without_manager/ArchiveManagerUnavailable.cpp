// Built when the archive manager is not part of the program: such a start says so and ends.
#include "ArchiveManagerEntry.h"

#include "Dialogs.h"
#include "ExplTexts.h"

namespace ksv {

int runArchiveManager(const QString& argument)
{
    dialogs().message(MessageKind::Information, ExplTexts::archiveManagerMissing(argument), {Button::Ok});
    return 1;
}

} // namespace ksv
