/*
 * Starts a program that can run either in a window or in a terminal. The choice is made from the
 * raw argv before any application object exists, because the kind of application depends on it.
 * After that the arguments are parsed against the program's options plus "--console". Help or a
 * bad argument ends the start with an exit code; otherwise the matching dialogs service is
 * installed. The order of steps matters, because QCoreApplication::arguments() is only usable once
 * the application exists.
 */
#include "ProgramStart.h"

#include "ConsoleDialogs.h"
#include "Dialogs.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ksv {

namespace {

// Read before the application exists, which decides on the window.
bool asksForTerminal(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        // Scanning stops at "--", so an operand spelled "--console" after it does not switch to
        // the terminal.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--console") == 0 || std::strcmp(argv[i], "--help") == 0 ||
            std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

} // namespace

ProgramStart::ProgramStart(QString usage, QList<CommandOption> options, int maxOperands)
    : m_usage(std::move(usage)), m_options(std::move(options)), m_maxOperands(maxOperands)
{
    // This is added so the parser accepts the flag that asksForTerminal has already acted on.
    m_options.append(CommandOption::flag("console"));
}

std::optional<int> ProgramStart::start(int& argc, char** argv, const WindowSupport& windows)
{
    m_console = !windows.createApplication || asksForTerminal(argc, argv) || !windowSystemAvailable();
    if (!m_console)
        m_application = windows.createApplication(argc, argv);
    // This falls back to a plain QCoreApplication in the terminal, or when createApplication
    // returned nothing.
    if (!m_application)
        m_application = std::make_unique<QCoreApplication>(argc, argv);

    QString error;
    // mid(1) drops the program's own name.
    const auto parsed = parseCommandArguments(QCoreApplication::arguments().mid(1), m_options, &error);
    if (parsed && parsed->helpAsked) {
        QTextStream(stdout) << m_usage << Qt::flush;
        return 0;
    }
    if (parsed && m_maxOperands >= 0 && parsed->positional.size() > m_maxOperands)
        error = QStringLiteral("unexpected argument ") + parsed->positional.at(m_maxOperands);
    if (!parsed || !error.isEmpty()) {
        QTextStream(stderr) << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << ": " << error
                            << '\n'
                            << m_usage << Qt::flush;
        return BadUsage;
    }
    m_arguments = *parsed;

    if (m_console) {
        // Terminal questions are installed only when no script answers them and standard input is
        // a terminal.
        if (!dialogsAreScripted() && ::isatty(STDIN_FILENO))
            installDialogs(new ConsoleDialogs);
    } else if (windows.installDialogs) {
        windows.installDialogs();
    }
    return std::nullopt;
}

} // namespace ksv
