#include "WorkerJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace ksv {

WorkerJob::WorkerJob(Work work, QObject* parent) : QObject(parent), m_work(std::move(work)) {}

WorkerJob::~WorkerJob()
{
    if (m_thread)
        m_thread->wait();
}

void WorkerJob::start()
{
    if (m_running || m_finished)
        return;
    m_running = true;
    m_thread.reset(QThread::create([this] { m_work(*this); }));
    m_thread->setObjectName(QStringLiteral("ksv-worker"));
    // Delivered on the interface thread once the work has returned.
    connect(m_thread.get(), &QThread::finished, this, [this] {
        m_running = false;
        m_finished = true;
        emit finished();
    });
    m_thread->start();
}

void WorkerJob::exec()
{
    QEventLoop loop;
    connect(this, &WorkerJob::finished, &loop, &QEventLoop::quit);
    start();
    if (!m_finished)
        loop.exec();
    // The application was told to quit meanwhile, which ends every event loop of this thread
    // at once; the work may still wait for this thread (a question, a count): serve it until
    // it ends.
    while (!m_finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace ksv
