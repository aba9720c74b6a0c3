#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace ksv {

// One piece of long work on a thread of its own. The work reports progress and messages
// through the job; they reach the receivers on the interface thread through queued signals, in
// the order they were sent. Questions go through the dialogs service, which carries them to the
// interface thread and lets the worker wait for the answer. The work never touches the event
// loop: it checks cancelRequested() where it can stop.
//
// The job lives on the interface thread; it is started there, and destroyed only once
// finished (the destructor waits for the worker).
class WorkerJob : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(WorkerJob& job)>;
    explicit WorkerJob(Work work, QObject* parent = nullptr);
    ~WorkerJob() override;

    // Starts the work on its thread; finished() follows on the interface thread.
    void start();
    // Starts the work and waits for it in a local event loop, as a modal window does: the
    // windows stay painted and take keys (Esc, Quit) while the work runs.
    void exec();

    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }

    // Asks the work to stop at its next check; safe from any thread.
    void requestCancel() { m_cancel = true; }
    bool cancelRequested() const { return m_cancel; }

    // Called by the work, on its thread.
    void reportProgress(int percent) { emit progress(percent); }
    void reportMessage(const QString& text) { emit message(text); }

signals:
    void progress(int percent);
    void message(const QString& text);
    void finished();

private:
    Work m_work;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel = false;
    bool m_running = false;
    bool m_finished = false;
};

} // namespace ksv
