#pragma once

#include "ScheduledRun.h"

#include <QHash>
#include <QObject>

class QProcess;
class QTemporaryFile;

namespace ksv {

// Starts the runner for a scheduled run and tells when it ended. The scheduler only talks to this
// interface, so its tests can stand in for the runner.
class RunLauncher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RunLauncher() override;

    // Starts the run; false, with the reason in *why, when it could not start. finished() follows
    // for every run that started, never from inside start().
    virtual bool start(const ScheduledRun& run, QString* why) = 0;

signals:
    void finished(int id, const ksv::RunOutcome& outcome);
};

// The real one: `kestrave "<query file>"` through the command launcher (the companion program
// beside ksv_run). The runner gets KESTRAVE_RESULT (the summary of each query, see
// RunResultFile), KESTRAVE_UNATTENDED=1 for runs nobody asked for at the screen, and
// KESTRAVE_SHOW_COMMAND=7 for background runs (its window starts minimised, without the focus).
// A run succeeded when the runner ended normally with status 0 and every summary said so.
class ProcessRunLauncher : public RunLauncher
{
    Q_OBJECT
public:
    using RunLauncher::RunLauncher;
    ~ProcessRunLauncher() override;

    bool start(const ScheduledRun& run, QString* why) override;

    // The outcome from the runner's end and its result file.
    static RunOutcome outcomeOf(bool crashed, int exitCode, const QString& resultFile);

private:
    struct Job
    {
        QProcess* process = nullptr;
        QTemporaryFile* result = nullptr;
    };
    QHash<int, Job> m_jobs;
};

} // namespace ksv
