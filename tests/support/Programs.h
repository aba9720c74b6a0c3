#pragma once

// Starting the real executables (kestrave, ksvtool, SETUP.EXE, ...) with the documented
// environment, and switching that environment inside the test process itself.

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ksv::test {

// The path of one of the project's executables (in the build's bin folder, KSV_BIN_DIR).
QString programPath(const QString& name);

// The environment of a program under test: this test's own environment (private home, offscreen
// windows) with the simulated platform and seconds of 10 ms for its waits (KESTRAVE_SECOND_MS),
// plus whatever the setters add.
//   runProgram(programPath("kestrave"), {"12"},
//              ProgramEnvironment().home(h).drives(d).transcript(t).now("2026-03-07T14:03:05").unattended());
class ProgramEnvironment
{
public:
    ProgramEnvironment();

    ProgramEnvironment& drives(const QString& file);     // KESTRAVE_DRIVES
    ProgramEnvironment& home(const QString& folder);     // KESTRAVE_HOME, the program folder
    ProgramEnvironment& script(const QString& file);     // KESTRAVE_SCRIPT, answers one a line
    ProgramEnvironment& transcript(const QString& file); // KESTRAVE_TRANSCRIPT
    ProgramEnvironment& now(const QString& isoTime);     // KESTRAVE_NOW, YYYY-MM-DDTHH:MM:SS
    ProgramEnvironment& now(const QDateTime& time);
    ProgramEnvironment& unattended(bool on = true); // KESTRAVE_UNATTENDED=1, or unset
    ProgramEnvironment& set(const QString& name, const QString& value);
    // Each entry "NAME=value" (what a test's table of extra variables holds).
    ProgramEnvironment& set(const QStringList& nameIsValue);
    ProgramEnvironment& unset(const QString& name);

    const QProcessEnvironment& variables() const { return m_env; }
    operator QProcessEnvironment() const { return m_env; }

private:
    QProcessEnvironment m_env;
};

// What a finished program left: exit code (-1 when it did not start, crashed or was killed after
// its time ran out), status, its output and how long it ran.
struct ProgramRun
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;

    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

//   runProgram(program, args, env, RunOptions().in(folder).timeout(60000));
struct RunOptions
{
    QString workingFolder;  // empty: this test's current folder
    QByteArray input;       // written to the program's standard input, which is then closed
    int timeoutMs = 120000; // the program is killed after that

    RunOptions& in(const QString& folder)
    {
        workingFolder = folder;
        return *this;
    }
    RunOptions& withInput(const QByteArray& bytes)
    {
        input = bytes;
        return *this;
    }
    RunOptions& timeout(int ms)
    {
        timeoutMs = ms;
        return *this;
    }
};

// Runs a program to its end.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                      const RunOptions& options = RunOptions());

// Runs a system command (mount, umount, ...): true when it ended normally with code 0.
bool runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// Sets (or, with an empty value, removes) a variable of this test process and rereads the
// platform environment.
void setEnv(const char* name, const QString& value);

} // namespace ksv::test
