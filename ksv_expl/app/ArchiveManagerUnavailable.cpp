// Built when the archive manager is not part of the program: such a start says so and ends.
#include "ArchiveManagerStart.h"

#include "Dialogs.h"
#include "ExplTexts.h"

int runArchiveManager(const QString& argument)
{
    ksv::dialogs().message(ksv::MessageKind::Information, ksv::ExplTexts::archiveManagerMissing(argument),
                           {ksv::Button::Ok});
    return 1;
}
