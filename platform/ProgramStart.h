#pragma once

#include "CommandArguments.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ksv {

// What a program needs to show windows. The windowed build hands it over (windowSupport() in
// platform/widgets); a build without widgets has none, and its programs work in the terminal.
struct WindowSupport
{
    std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)> createApplication;
    // Installs the real dialogs once the application exists.
    std::function<void()> installDialogs;
};

// The start shared by the programs that work with a window or in a terminal (the self-extractor,
// the restore program): decides between the two, creates the application, reads the arguments
// and installs the dialogs service.
//
// The terminal is used without a window system, on Qt's display-less platforms, with
// "--console", for "--help" or "-h", and always without WindowSupport. There, questions are
// asked on the terminal when standard input is one (scripted answers still win).
class ProgramStart
{
public:
    // usage: printed for "--help" (standard output) and after a bad argument (standard error);
    // options: the program's own, besides "--console"; maxOperands: -1 for no bound.
    ProgramStart(QString usage, QList<CommandOption> options, int maxOperands);

    // Starts the program. Returns the exit code when it is over already: 0 after the help,
    // BadUsage after a bad argument. Otherwise the program goes on with arguments().
    std::optional<int> start(int& argc, char** argv, const WindowSupport& windows = {});

    bool console() const { return m_console; }
    const CommandArguments& arguments() const { return m_arguments; }

    // The exit code of a bad argument: the programs' "nothing done".
    static constexpr int BadUsage = 2;

private:
    QString m_usage;
    QList<CommandOption> m_options;
    int m_maxOperands;
    bool m_console = true;
    std::unique_ptr<QCoreApplication> m_application;
    CommandArguments m_arguments;
};

} // namespace ksv
