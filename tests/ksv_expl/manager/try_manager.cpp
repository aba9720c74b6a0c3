// Opens the archive manager window for its first argument ("-!/path/a.zip", "-&/path/a.zip"),
// as the add-on's program does, for trying the window by hand.

#include "ArchiveManagerEntry.h"

#include "QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ksv_expl"));
    QApplication::setApplicationDisplayName(QStringLiteral("KSV_EXPLO"));
    ksv::installDefaultDialogsForGui();
    const QStringList arguments = QCoreApplication::arguments();
    return ksv::runArchiveManager(arguments.size() > 1 ? arguments.at(1) : QString());
}
