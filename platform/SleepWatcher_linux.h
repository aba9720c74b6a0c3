#pragma once

#include "SleepWatcher.h"

namespace ksv {

// org.freedesktop.login1.Manager.PrepareForSleep(bool start) on the system bus. Without a system
// bus or logind nothing is signalled.
class LogindSleepWatcher : public SleepWatcher
{
    Q_OBJECT
public:
    explicit LogindSleepWatcher(QObject* parent = nullptr);

private slots:
    void onPrepareForSleep(bool start);
};

} // namespace ksv
