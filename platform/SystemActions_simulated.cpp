/*
 * Stands in for the desktop: each action appends an "act|" line through Transcript instead of
 * acting. Every action reports success, except that runAndWait gives the real exit code. The
 * screen saver flag starts from PlatformEnvironment and then only changes in memory, and Ctrl is
 * read from the environment on each call.
 */
#include "SystemActions_simulated.h"

#include "CommandLauncher.h"
#include "PlatformEnvironment.h"
#include "Transcript.h"

#include <QFileInfo>

namespace ksv {

namespace {

QString programLine(const QString& program, const QStringList& arguments)
{
    // Only the file name of the resolved program is kept, so a program resolving to /usr/bin/rsync
    // with arguments -a and x gives "rsync -a x".
    QStringList parts{QFileInfo(CommandLauncher::nativeProgram(program)).fileName()};
    parts += arguments;
    return parts.join(QLatin1Char(' '));
}

} // namespace

SimulatedSystemActions::SimulatedSystemActions()
    : m_screenSaverActive(PlatformEnvironment::current().screenSaverActive)
{
}

bool SimulatedSystemActions::screenSaverActive()
{
    return m_screenSaverActive;
}

bool SimulatedSystemActions::setScreenSaverActive(bool active)
{
    // The flag changes and the line is recorded even when the state is already the same, so
    // repeated calls each leave a line.
    m_screenSaverActive = active;
    Transcript::recordAction(QStringLiteral("screensaver"),
                             active ? QStringLiteral("on") : QStringLiteral("off"));
    return true;
}

bool SimulatedSystemActions::shutdown()
{
    // Nothing is powered off; the line is the only effect.
    Transcript::recordAction(QStringLiteral("shutdown"), QStringLiteral("poweroff"));
    return true;
}

void SimulatedSystemActions::playSound(const QString& nativePath)
{
    // Only the file name is recorded, and a missing file is recorded all the same.
    Transcript::recordAction(QStringLiteral("sound"), QFileInfo(nativePath).fileName());
}

bool SimulatedSystemActions::openDocument(const QString& nativePath)
{
    // displayPath writes the path in DOS form when it lies on a drive, which keeps transcripts
    // comparable.
    Transcript::recordAction(QStringLiteral("open"), CommandLauncher::displayPath(nativePath));
    return true;
}

bool SimulatedSystemActions::openFolder(const QString& nativePath)
{
    Transcript::recordAction(QStringLiteral("explore"), CommandLauncher::displayPath(nativePath));
    return true;
}

bool SimulatedSystemActions::openTextFile(const QString& nativePath)
{
    Transcript::recordAction(QStringLiteral("edit"), CommandLauncher::displayPath(nativePath));
    return true;
}

bool SimulatedSystemActions::startProgram(const QString& program, const QStringList& arguments)
{
    Transcript::recordAction(QStringLiteral("start"), programLine(program, arguments));
    return true;
}

int SimulatedSystemActions::runAndWait(const QString& program, const QStringList& arguments)
{
    Transcript::recordAction(QStringLiteral("run"), programLine(program, arguments));
    // The line is recorded before the run, so it stays in the transcript even when the program
    // cannot start and -1 comes back.
    return CommandLauncher::runToEnd(program, arguments);
}

bool SimulatedSystemActions::startWatched(QProcess& process, const QString& program,
                                          const QStringList& arguments)
{
    // The same "run" line form as runAndWait; the program then starts for real from its native
    // resolved path.
    Transcript::recordAction(QStringLiteral("run"), programLine(program, arguments));
    return SystemActions::startWatched(process, CommandLauncher::nativeProgram(program), arguments);
}

bool SimulatedSystemActions::notify(const QString& summary, const QString& body)
{
    // Summary and body are joined with "|", and escaping removes only line breaks, so a "|" inside
    // the summary cannot be told apart from the separator.
    Transcript::recordAction(QStringLiteral("notify"), summary + QLatin1Char('|') + body);
    return true;
}

bool SimulatedSystemActions::ctrlHeld()
{
    // Read on every call, so a change to the current environment shows at once.
    return PlatformEnvironment::current().ctrlHeld;
}

} // namespace ksv
