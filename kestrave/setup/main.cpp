// The restore program shipped as "SETUP.EXE" on the first disk of a cut: rebuilds the cut file
// from the pieces beside it, without Kestrave installed.

#include "SetupRestorer.h"
#include "SetupTexts.h"

#include "ProgramStart.h"

#ifdef KSV_SETUP_WINDOW
#include "Dialogs.h"
#include "SetupWindow.h"
#include "WindowSupport.h"
#endif

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char* argv[])
{
    ksv::ProgramStart program(ksv::SetupTexts::usage(), {ksv::CommandOption::valued("dest")}, 1);
#ifdef KSV_SETUP_WINDOW
    // A value from start means the program should exit at once with that status.
    if (const auto done = program.start(argc, argv, ksv::windowSupport()))
        return *done;
#else
    if (const auto done = program.start(argc, argv))
        return *done;
#endif
    QCoreApplication::setApplicationName(ksv::SetupTexts::caption());
    const bool console = program.console();
    QString destination = program.arguments().value(QStringLiteral("dest"));
    // With no positional argument this is empty, and chooseFirstPiece searches the program folder.
    const QString firstPiece = program.arguments().positional.value(0);

    ksv::SetupRestorer restorer(QCoreApplication::applicationDirPath());
    const QString piece = restorer.chooseFirstPiece(firstPiece);
    if (piece.isEmpty())
        return ksv::SetupRestorer::NothingDone;

#ifdef KSV_SETUP_WINDOW
    // The window is used only without --console and when dialogs are not answered by a script; its
    // exitCode becomes the status.
    if (!console && !ksv::dialogsAreScripted()) {
        ksv::SetupWindow window(restorer, piece,
                                destination.isEmpty() ? restorer.defaultDestination() : destination);
        window.exec();
        return window.exitCode();
    }
#endif

    // Only a missing --dest leads to the question.
    if (destination.isEmpty())
        destination = restorer.askDestination(piece);
    if (destination.isEmpty())
        return ksv::SetupRestorer::NothingDone;
    if (console && ::isatty(STDOUT_FILENO)) {
        // Progress is written only in console mode to a terminal; the carriage return rewrites one
        // line, and 100 ends it with a newline.
        restorer.setProgressHandler([](int percent) {
            QTextStream(stdout) << '\r' << ksv::SetupTexts::progress(percent) << Qt::flush;
            if (percent >= 100)
                QTextStream(stdout) << '\n' << Qt::flush;
        });
    }
    return restorer.restore(piece, destination);
}
