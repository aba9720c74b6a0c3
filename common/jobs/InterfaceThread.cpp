/*
 * Compares the calling thread with the application's; post queues fn to the application object, or
 * runs it at once there.
 */
#include "InterfaceThread.h"

namespace ksv::InterfaceThread {

bool isCurrent()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void post(std::function<void()> fn)
{
    if (isCurrent()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

} // namespace ksv::InterfaceThread
