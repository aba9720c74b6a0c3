/*
 * Gives one test a temporary folder that holds the drive table, the script and the transcript, and
 * wires those files into this process or into a child program's environment.
 */
#include "support/Sandbox.h"

#include "support/Files.h"
#include "support/TranscriptLines.h"

#include "ScriptedDialogs.h"

#include <QDir>

namespace ksv::test {

Sandbox::Sandbox() = default;

QString Sandbox::path(const QString& relative) const
{
    // Paths are joined with '/': path("c/d") gives the temporary folder followed by "/c/d".
    return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
}

QString Sandbox::makeFolder(const QString& relative) const
{
    const QString folder = path(relative);
    QDir().mkpath(folder);
    return folder;
}

bool Sandbox::writeDrives(const DriveTable& drives, const char* lineEnd) const
{
    return drives.write(drivesFile(), lineEnd);
}

bool Sandbox::writeScript(const QStringList& answers) const
{
    return writeText(scriptFile(), answers.join(QLatin1Char('\n')));
}

void Sandbox::useScript(const QStringList& answers) const
{
    // The file is written before KESTRAVE_SCRIPT names it, and restartScript is called last, once
    // the file and the variable are both in place.
    writeScript(answers);
    setEnv("KESTRAVE_SCRIPT", scriptFile());
    ScriptedDialogs::restartScript();
}

void Sandbox::useTranscript() const
{
    setEnv("KESTRAVE_TRANSCRIPT", transcriptFile());
}

QStringList Sandbox::transcript() const
{
    return transcriptLines(transcriptFile());
}

ProgramEnvironment Sandbox::programEnvironment() const
{
    // Built on the constructor's defaults, so the simulated platform and short seconds come with
    // it.
    return ProgramEnvironment().drives(drivesFile()).transcript(transcriptFile()).unattended();
}

} // namespace ksv::test
