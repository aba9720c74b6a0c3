/*
 * Turns logind's PrepareForSleep signal on the system bus into goingToSleep and wokeUp; the
 * constructor subscribes once and the slot picks one signal by the argument.
 */
#include "SleepWatcher_linux.h"

#include <QDBusConnection>

namespace ksv {

LogindSleepWatcher::LogindSleepWatcher(QObject* parent) : SleepWatcher(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // With no system bus the watcher stays silent.
    if (!bus.isConnected())
        return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(onPrepareForSleep(bool)));
}

void LogindSleepWatcher::onPrepareForSleep(bool start)
{
    // logind sends true just before the machine sleeps and false after it resumes.
    if (start)
        emit goingToSleep();
    else
        emit wokeUp();
}

} // namespace ksv
