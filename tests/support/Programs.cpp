/*
 * Runs the project's executables and system commands as child processes, and switches this
 * process's own environment. ProgramEnvironment starts from the system environment, forces the
 * simulated platform, offscreen windows and short seconds, and its chained setters add KESTRAVE_
 * variables. It converts to the QProcessEnvironment that runProgram takes. runProgram feeds
 * standard input, waits under a timeout and gathers the exit code, output and run time into a
 * ProgramRun.
 */
#include "support/Programs.h"

#include "PlatformEnvironment.h"

#include <QElapsedTimer>

namespace ksv::test {

QString programPath(const QString& name)
{
    return qEnvironmentVariable("KSV_BIN_DIR") + QLatin1Char('/') + name;
}

// Starting from the system environment keeps this test's own variables, and the set calls below
// replace any inherited value of the same name.
ProgramEnvironment::ProgramEnvironment() : m_env(QProcessEnvironment::systemEnvironment())
{
    set(QStringLiteral("KESTRAVE_PLATFORM"), QStringLiteral("simulated"));
    set(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The programs' waits (the auto-close countdown, the pauses after disk prompts) count
    // seconds of 10 ms: no run under test waits for real seconds.
    set(QStringLiteral("KESTRAVE_SECOND_MS"), QStringLiteral("10"));
}

ProgramEnvironment& ProgramEnvironment::drives(const QString& file)
{
    return set(QStringLiteral("KESTRAVE_DRIVES"), file);
}

ProgramEnvironment& ProgramEnvironment::home(const QString& folder)
{
    return set(QStringLiteral("KESTRAVE_HOME"), folder);
}

ProgramEnvironment& ProgramEnvironment::script(const QString& file)
{
    return set(QStringLiteral("KESTRAVE_SCRIPT"), file);
}

ProgramEnvironment& ProgramEnvironment::transcript(const QString& file)
{
    return set(QStringLiteral("KESTRAVE_TRANSCRIPT"), file);
}

ProgramEnvironment& ProgramEnvironment::now(const QString& isoTime)
{
    return set(QStringLiteral("KESTRAVE_NOW"), isoTime);
}

ProgramEnvironment& ProgramEnvironment::now(const QDateTime& time)
{
    return now(time.toString(Qt::ISODate));
}

ProgramEnvironment& ProgramEnvironment::unattended(bool on)
{
    // Turning it off removes the variable instead of setting "0", so an inherited
    // KESTRAVE_UNATTENDED is dropped as well.
    return on ? set(QStringLiteral("KESTRAVE_UNATTENDED"), QStringLiteral("1"))
              : unset(QStringLiteral("KESTRAVE_UNATTENDED"));
}

ProgramEnvironment& ProgramEnvironment::set(const QString& name, const QString& value)
{
    m_env.insert(name, value);
    return *this;
}

ProgramEnvironment& ProgramEnvironment::set(const QStringList& nameIsValue)
{
    for (const QString& entry : nameIsValue)
        set(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return *this;
}

ProgramEnvironment& ProgramEnvironment::unset(const QString& name)
{
    m_env.remove(name);
    return *this;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, const RunOptions& options)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!options.workingFolder.isEmpty())
        process.setWorkingDirectory(options.workingFolder);
    ProgramRun run;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // A program that has not started within 10 seconds gives back a run with started false and the
    // defaults, exit code -1.
    if (!process.waitForStarted(10000))
        return run;
    run.started = true;
    if (!options.input.isEmpty())
        process.write(options.input);
    // Closing the write channel gives the program end of input, so a program that reads standard
    // input does not wait for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs)) {
        run.timedOut = true;
        // After a timeout the process is killed and waited for, so the output it wrote so far can
        // still be read; status stays CrashExit and exitCode -1.
        process.kill();
        process.waitForFinished();
    } else {
        run.status = process.exitStatus();
        // A crash keeps -1 instead of whatever code QProcess reports for it.
        run.exitCode = run.status == QProcess::NormalExit ? process.exitCode() : -1;
    }
    run.elapsedMs = timer.elapsed();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool runCommand(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void setEnv(const char* name, const QString& value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
    // The environment is reread after every change so PlatformEnvironment sees the new value at
    // once.
    PlatformEnvironment::reload();
}

} // namespace ksv::test
