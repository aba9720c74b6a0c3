#include "BackgroundWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ksv::BackgroundWork {

void run(const std::function<void()>& work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setObjectName(QStringLiteral("ksv-expl-work"));
    bool finished = false;
    QEventLoop loop;
    // Delivered on this thread once the work has returned, after every signal it sent before.
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    thread->start();
    loop.exec();
    // The application was told to quit meanwhile, which ends every event loop of this thread at
    // once: keep serving events until the work has ended, so that nothing it sent is lost.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    thread->wait();
}

} // namespace ksv::BackgroundWork
