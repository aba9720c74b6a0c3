/*
 * Reads the time zone once, shows the manager form, and runs the event loop until its closed
 * signal quits.
 */
#include "ArchiveManagerEntry.h"

#include "TMainForm.h"
#include "TimeZone.h"

#include <QApplication>

namespace ksv {

int runArchiveManager(const QString& argument)
{
    TimeZone::readOnce();
    TMainForm form(argument);
    QObject::connect(&form, &TMainForm::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return QApplication::exec();
}

} // namespace ksv
