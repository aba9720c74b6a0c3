#pragma once

#include <QDateTime>

namespace ksv::Clock {

// Local date and time; fixed by KESTRAVE_NOW when it is set.
QDateTime now();
QDate today();
// Milliseconds from a steady clock, for elapsed times (never fixed).
qint64 ticks();

// The waits of the programs (the auto-close countdown, the pauses after a disk prompt) are
// counted in seconds of this clock: a second lasts 1000 ms, or what KESTRAVE_SECOND_MS says,
// so that runs under test end their waits without spending real seconds.
int secondMs();
// A wait of `ms` milliseconds of this clock, in real milliseconds.
int realMs(int ms);

} // namespace ksv::Clock
