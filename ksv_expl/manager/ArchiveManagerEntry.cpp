#include "ArchiveManagerEntry.h"

#include "TMainForm.h"

#include <QApplication>

namespace ksv {

int runArchiveManager(const QString& argument)
{
    TMainForm form(argument);
    QObject::connect(&form, &TMainForm::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return QApplication::exec();
}

} // namespace ksv
