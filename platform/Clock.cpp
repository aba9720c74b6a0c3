/*
 * Provides wall time, which the environment can fix, a steady process-wide counter, and wait
 * lengths scaled to the configured second.
 */
#include "Clock.h"

#include "PlatformEnvironment.h"

#include <QElapsedTimer>

namespace ksv::Clock {

QDateTime now()
{
    if (const auto& fixed = PlatformEnvironment::current().fixedNow)
        return *fixed;
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

qint64 ticks()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

int secondMs()
{
    return PlatformEnvironment::current().secondMs;
}

int realMs(int ms)
{
    if (ms <= 0)
        return 0;
    // With secondMs at 10, a 3000 ms wait becomes 30 real ms. The qint64 product keeps large waits
    // from overflowing int.
    return int(qint64(ms) * secondMs() / 1000);
}

} // namespace ksv::Clock
