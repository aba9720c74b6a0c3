#include "BackgroundWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ksv::BackgroundWork {

void run(const std::function<void()>& work)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        work();
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setObjectName(QStringLiteral("ksv-archive-work"));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec();
    // The application was told to quit meanwhile, which ends every event loop of this thread
    // at once: keep serving events until the work is over.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
}

} // namespace ksv::BackgroundWork
