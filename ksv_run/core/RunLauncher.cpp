/*
 * Starts the runner as a child process for each scheduled run and turns the way it ended into a
 * RunOutcome. start creates a temporary result file, passes its name and the run's flags in the
 * environment, and keeps the process and file in m_jobs under the run id. The process's finished
 * signal takes the job back out, judges it with outcomeOf, frees both and emits finished with the
 * same id.
 */
#include "RunLauncher.h"

#include "CommandLauncher.h"
#include "ProgramFolder.h"
#include "RunResultFile.h"
#include "SchedulerTexts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

namespace ksv {

RunLauncher::~RunLauncher() = default;

ProcessRunLauncher::~ProcessRunLauncher()
{
    // The scheduler waits for its runs before it ends; whatever is left here is stopped with it.
    for (const Job& job : std::as_const(m_jobs)) {
        // Disconnecting stops the finished handler, which uses this launcher and its job table,
        // from being called for these processes while the launcher is being destroyed.
        job.process->disconnect(this);
        delete job.result;
    }
}

RunOutcome ProcessRunLauncher::outcomeOf(bool crashed, int exitCode, const QString& resultFile)
{
    using namespace SchedulerTexts;
    RunOutcome outcome;
    outcome.exitStatus = crashed ? -1 : exitCode;
    const RunResultFile::Summary summary = RunResultFile::read(resultFile);
    // The checks go in order, so the first that applies names the failure: a crash comes before a
    // nonzero exit code, which comes before an absent or failed summary. For example, exit code 0
    // with a summary of 2 failed queries gives errorsInRun.
    if (crashed)
        outcome.failure = SchedulerTexts::crashed();
    else if (exitCode != 0)
        outcome.failure = SchedulerTexts::exitStatus(exitCode);
    else if (!summary.any())
        outcome.failure = noSummary();
    else if (summary.failed > 0)
        outcome.failure = errorsInRun(summary.firstFailure);
    outcome.succeeded = outcome.failure.isEmpty();
    return outcome;
}

bool ProcessRunLauncher::start(const ScheduledRun& run, QString* why)
{
    auto* result = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/ksv_run-XXXXXX.result"));
    // The file is opened only so that it gets its unique name on disk, then closed; it stays until
    // the QTemporaryFile is deleted, and the runner writes its summary into it.
    if (!result->open()) {
        *why = result->errorString();
        delete result;
        return false;
    }
    result->close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRAVE_RESULT"), result->fileName());
    if (run.unattended())
        env.insert(QStringLiteral("KESTRAVE_UNATTENDED"), QStringLiteral("1"));
    // Removing the variable for foreground runs stops a value inherited from ksv_run's own
    // environment from minimising the runner.
    if (run.background)
        env.insert(QStringLiteral("KESTRAVE_SHOW_COMMAND"), QStringLiteral("7"));
    else
        env.remove(QStringLiteral("KESTRAVE_SHOW_COMMAND"));

    auto* process = new QProcess(this);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    const int id = run.id;
    // Connected before the start so no end can be missed; take() returns an empty Job for an id
    // that is no longer there, which the null check ignores.
    connect(process, &QProcess::finished, this, [this, id](int exitCode, QProcess::ExitStatus status) {
        const Job job = m_jobs.take(id);
        if (!job.process)
            return;
        const RunOutcome outcome =
            outcomeOf(status != QProcess::NormalExit, exitCode, job.result->fileName());
        delete job.result;
        job.process->deleteLater();
        emit finished(id, outcome);
    });
    const QString commandLine = QStringLiteral("kestrave.exe \"") + run.queryFile + QLatin1Char('"');
    // When the companion program cannot be found, that is reported with its own text rather than
    // with the process's error string.
    if (!CommandLauncher::startWatched(commandLine, *process)) {
        *why = ProgramFolder::companionProgram(QStringLiteral("kestrave.exe")).isEmpty()
                   ? SchedulerTexts::runnerMissing()
                   : process->errorString();
        delete process;
        delete result;
        return false;
    }
    m_jobs.insert(id, Job{process, result});
    return true;
}

} // namespace ksv
