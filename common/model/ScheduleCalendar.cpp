#include "ScheduleCalendar.h"

#include <QStringList>

#include <algorithm>
#include <ctime>

namespace ksv::ScheduleCalendar {

namespace {

constexpr qint64 SecondsPerDay = 86400;
constexpr int MinutesPerDay = 1440;

// The local clock's offset from UTC at an instant (seconds since the epoch).
qint64 offsetAt(qint64 instant)
{
    const time_t t = static_cast<time_t>(instant);
    struct tm local
    {
    };
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

// A wall-clock time as seconds since the epoch read as if the local clock were UTC.
qint64 wallSeconds(QDate date, int minutes)
{
    return QDate(1970, 1, 1).daysTo(date) * SecondsPerDay + qint64(minutes) * 60;
}

// The earliest instant at which the local clock shows `wall`, if it ever does. Offsets in use
// within a day on either side are tried; each candidate is kept when the clock really shows that
// offset at it.
std::optional<qint64> firstInstantShowing(qint64 wall)
{
    std::optional<qint64> first;
    for (const qint64 offset :
         {offsetAt(wall - SecondsPerDay), offsetAt(wall), offsetAt(wall + SecondsPerDay)}) {
        const qint64 candidate = wall - offset;
        if (offsetAt(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    return first;
}

// The instant a wall-clock time runs at: its first occurrence, or, when the clock skips it, the
// first minute the clock shows after it.
qint64 runInstant(qint64 wall)
{
    for (qint64 minute = 0; minute <= MinutesPerDay; ++minute) {
        if (const auto instant = firstInstantShowing(wall + minute * 60))
            return *instant;
    }
    return wall - offsetAt(wall); // no clock skips a whole day; kept for a broken zone table
}

int clockMinutes(const ScheduleClock& c)
{
    return c.hour * 60 + c.minute;
}

QString clockText(const ScheduleClock& c)
{
    return QStringLiteral("%1:%2")
        .arg(c.hour, 2, 10, QLatin1Char('0'))
        .arg(c.minute, 2, 10, QLatin1Char('0'));
}

const char* const WeekdayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                    "Friday", "Saturday", "Sunday"};

} // namespace

bool fallsOn(const Schedule& s, QDate date)
{
    switch (s.days) {
    case ScheduleDays::EveryDay:
        return true;
    case ScheduleDays::Weekdays:
        return s.weekdays[date.dayOfWeek() - 1];
    case ScheduleDays::DayOfMonth: {
        const int day = date.day();
        const int length = date.daysInMonth();
        const int position = s.dayOfMonth;
        if (position >= DayOfMonth::First && position <= DayOfMonth::LastNumbered)
            return day == position;
        if (position == DayOfMonth::BeforeLastDay)
            return day == length - 1;
        if (position == DayOfMonth::LastDay)
            return day == length;
        if (position >= DayOfMonth::FirstMonday && position < DayOfMonth::LastMonday)
            return date.dayOfWeek() == position - DayOfMonth::FirstMonday + 1 && day <= 7;
        if (position >= DayOfMonth::LastMonday && position <= DayOfMonth::Count)
            return date.dayOfWeek() == position - DayOfMonth::LastMonday + 1 && day > length - 7;
        return false;
    }
    case ScheduleDays::None:
        break;
    }
    return false;
}

QList<int> runMinutes(const Schedule& s)
{
    switch (s.times) {
    case ScheduleTimes::OnceAt:
        return {clockMinutes(s.onceAt)};
    case ScheduleTimes::Each: {
        const int start = clockMinutes(s.windowStart);
        int end = clockMinutes(s.windowEnd);
        if (end < start)
            end += MinutesPerDay;
        const int interval = clockMinutes(s.interval);
        if (interval <= 0)
            return {start};
        QList<int> minutes;
        for (int m = start; m <= end; m += interval)
            minutes << m;
        return minutes;
    }
    case ScheduleTimes::None:
        break;
    }
    return {};
}

QString neverRunsReason(const Schedule& s)
{
    if (s.days == ScheduleDays::None)
        return QStringLiteral("no day part (column 3 holds neither T, S nor M)");
    if (s.days == ScheduleDays::Weekdays &&
        std::none_of(s.weekdays.cbegin(), s.weekdays.cend(), [](bool b) { return b; }))
        return QStringLiteral("no weekday is chosen");
    if (s.times == ScheduleTimes::None)
        return QStringLiteral("no time part (column 16 holds neither P nor R)");
    return {};
}

QDateTime instantOf(QDate date, int minutes)
{
    return QDateTime::fromSecsSinceEpoch(runInstant(wallSeconds(date, minutes)));
}

QList<QDateTime> runsBetween(const Schedule& s, const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid() || from >= to || !neverRunsReason(s).isEmpty())
        return {};
    const QList<int> minutes = runMinutes(s);
    if (minutes.isEmpty())
        return {};
    const qint64 low = from.toSecsSinceEpoch() + (from.toMSecsSinceEpoch() % 1000 > 0 ? 1 : 0);
    const qint64 high = to.toSecsSinceEpoch() + (to.toMSecsSinceEpoch() % 1000 > 0 ? 1 : 0);
    // A day's runs reach at most two days past its midnight; a day on either side covers offsets.
    const int spanDays = minutes.last() / MinutesPerDay + 1;
    const QDate first = from.date().addDays(-1 - spanDays);
    const QDate last = to.date().addDays(1);

    QList<qint64> instants;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (!fallsOn(s, day))
            continue;
        const qint64 midnight = wallSeconds(day, 0);
        // The usual day: one offset from the day before to the day after the last run.
        const qint64 offset = offsetAt(midnight - SecondsPerDay);
        const bool steady = offsetAt(midnight + SecondsPerDay) == offset &&
                            offsetAt(midnight + (spanDays + 1) * SecondsPerDay) == offset;
        for (const int m : minutes) {
            const qint64 wall = midnight + qint64(m) * 60;
            const qint64 instant = steady ? wall - offset : runInstant(wall);
            if (instant >= low && instant < high)
                instants << instant;
        }
    }
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());

    QList<QDateTime> runs;
    runs.reserve(instants.size());
    for (const qint64 instant : std::as_const(instants))
        runs << QDateTime::fromSecsSinceEpoch(instant);
    return runs;
}

std::optional<QDateTime> nextRun(const Schedule& s, const QDateTime& from, int horizonDays)
{
    if (!neverRunsReason(s).isEmpty())
        return std::nullopt;
    // Most schedules run within a day or two; a day of the month within a month or so.
    for (const int span : {3, 40, horizonDays}) {
        const int days = std::min(span, horizonDays);
        const QList<QDateTime> runs = runsBetween(s, from, from.addDays(days));
        if (!runs.isEmpty())
            return runs.first();
        if (days == horizonDays)
            break;
    }
    return std::nullopt;
}

DueDecision decideDue(const QList<QDateTime>& dues, const QDateTime& now)
{
    DueDecision decision;
    if (dues.isEmpty())
        return decision;
    decision.due = dues.last();
    decision.passedOver = int(dues.size()) - 1;
    const qint64 age = decision.due.secsTo(now);
    if (age <= OnTimeGraceSeconds)
        decision.kind = DueKind::OnTime;
    else if (age < MissedRunMaxAgeSeconds)
        decision.kind = DueKind::Missed;
    else
        decision.kind = DueKind::TooOld;
    return decision;
}

QString describe(const Schedule& s)
{
    QString days;
    switch (s.days) {
    case ScheduleDays::EveryDay:
        days = QStringLiteral("Every day");
        break;
    case ScheduleDays::Weekdays: {
        QStringList names;
        for (int d = 0; d < 7; ++d) {
            if (s.weekdays[d])
                names << QLatin1String(WeekdayNames[d]);
        }
        days = names.isEmpty() ? QStringLiteral("No day") : names.join(QStringLiteral(", "));
        break;
    }
    case ScheduleDays::DayOfMonth:
        days = dayOfMonthTexts().value(s.dayOfMonth - 1).simplified();
        break;
    case ScheduleDays::None:
        days = QStringLiteral("No day");
        break;
    }

    switch (s.times) {
    case ScheduleTimes::OnceAt: {
        // Minute 60 is the next hour, and 23:60 the next midnight.
        const int minutes = clockMinutes(s.onceAt);
        const ScheduleClock shown{(minutes / 60) % 24, minutes % 60};
        return days + QStringLiteral(" at ") + clockText(shown) +
               (minutes >= MinutesPerDay ? QStringLiteral(" the next day") : QString());
    }
    case ScheduleTimes::Each:
        if (clockMinutes(s.interval) == 0)
            return days + QStringLiteral(" at ") + clockText(s.windowStart);
        return days + QStringLiteral(", every ") + clockText(s.interval) + QStringLiteral(" from ") +
               clockText(s.windowStart) + QStringLiteral(" to ") + clockText(s.windowEnd);
    case ScheduleTimes::None:
        break;
    }
    return days + QStringLiteral(", no time");
}

} // namespace ksv::ScheduleCalendar
