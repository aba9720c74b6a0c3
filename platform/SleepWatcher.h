#pragma once

#include <QObject>

namespace ksv {

// Tells when the machine goes to sleep and wakes up again, for programs that keep time (the
// scheduler). The real backend listens to logind's PrepareForSleep signal on the system bus; the
// simulated one never signals (tests never touch the system bus; a sleep also shows as a jump of
// the wall clock against the steady clock, which the scheduler watches on its own).
class SleepWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SleepWatcher() override;

signals:
    void goingToSleep();
    void wokeUp();
};

} // namespace ksv
