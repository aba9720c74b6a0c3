/*
 * Chooses the mode from the first argument. "--plan" passes the remaining arguments, "--once" is
 * taken only with nothing after it, "--help" or "-h" prints the usage and returns 0, and anything
 * else prints the usage to stderr and returns 2. No argument runs the resident scheduler. Resident
 * mode builds a GUI application when a display is set, otherwise a console one. It turns the
 * start's outcome into an exit code and adds the tray only with a display.
 */
#include "SchedulerCommands.h"
#include "SchedulerService.h"
#include "SchedulerTexts.h"
#include "SchedulerTray.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void printLine(FILE* stream, const QString& text)
{
    // Local 8-bit encoding matches what the terminal expects.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

bool hasDisplay()
{
    // Any one of the three variables being non-empty counts as a display.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The resident scheduler; without a display it runs all the same, with no window.
int resident(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (hasDisplay()) {
        auto* gui = new QApplication(argc, argv);
        // Without this, closing the last window would end the program; the end comes only through
        // the service's ended signal.
        gui->setQuitOnLastWindowClosed(false);
        app.reset(gui);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("ksv_run"));
    QGuiApplication::setApplicationDisplayName(ksv::SchedulerTexts::windowTitle());

    ksv::SchedulerService service;
    switch (service.start()) {
    case ksv::SchedulerService::Start::Running:
        break;
    case ksv::SchedulerService::Start::OtherInstanceAsked:
        // Another scheduler was asked to read its list again, so this start has done its job and
        // ends with success.
        return 0;
    case ksv::SchedulerService::Start::AutomationOff:
        printLine(stderr,
                  QStringLiteral("ksv_run: automatic launch is off ([general] automate=0 in kestrave.ini)."));
        return 0;
    case ksv::SchedulerService::Start::Failed:
        printLine(stderr,
                  QStringLiteral("ksv_run: another scheduler holds the title KSV_RUN but does not answer."));
        return 1;
    }
    std::unique_ptr<ksv::SchedulerTray> face;
    // The same test as at the start, so the tray is built only when a GUI application exists.
    if (hasDisplay())
        face = std::make_unique<ksv::SchedulerTray>(service);
    // exit(), not quit(): quit() first asks the windows to close, and the scheduler's window
    // refuses (closing it only hides or minimises it).
    QObject::connect(&service, &ksv::SchedulerService::ended, app.get(), [] { QCoreApplication::exit(0); });
    // The event loop returns the code given to exit, which is 0 once the service reports its end.
    return app->exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const char* command = argc > 1 ? argv[1] : nullptr;
    if (command && std::strcmp(command, "--plan") == 0) {
        QCoreApplication app(argc, argv);
        // mid(2) drops the program name and "--plan", leaving FROM and TO.
        return ksv::SchedulerCommands::plan(QCoreApplication::arguments().mid(2));
    }
    // "--once" followed by anything else falls through to the usage message and exit code 2.
    if (command && std::strcmp(command, "--once") == 0 && argc == 2) {
        QCoreApplication app(argc, argv);
        return ksv::SchedulerCommands::once();
    }
    if (command && (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0)) {
        printLine(stdout, ksv::SchedulerCommands::usage());
        return 0;
    }
    if (command) {
        printLine(stderr, ksv::SchedulerCommands::usage());
        return 2;
    }
    return resident(argc, argv);
}
