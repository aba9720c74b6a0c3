/*
 * Entry point of ksvtool: collects the command families built in and passes them, with the
 * arguments after the program name, to runTool, whose result is the exit code.
 */
#include "Commands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ksvtool"));
    // The zip and container families are only listed when their build flags are defined.
    const QList<const ksv::tool::CommandFamily*> families{
#ifdef KSV_HAVE_ZIP
        &zipCommands(),
#endif
#ifdef KSV_HAVE_CONTAINER
        &containerCommands(),
#endif
        &scheduleCommands(),
        &queryCommands(),
    };
    return ksv::tool::runTool(families, QCoreApplication::arguments().mid(1));
}
