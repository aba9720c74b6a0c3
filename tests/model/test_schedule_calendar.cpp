// The schedule calendar: day modes over the edges of months, time modes, the clock changes of two
// zones (TZ is set per case), the next run and the missed-run policy.
#include "ScheduleCalendar.h"

#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::ScheduleCalendar;

// Registers Schedule with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// Schedule can be a column type in the data-driven cases.
Q_DECLARE_METATYPE(ksv::Schedule)

namespace {

// Builds a day-of-month schedule. The time part keeps its default, which the description rows show
// as once at 00:00.
Schedule dayOfMonth(int position)
{
    Schedule s;
    s.days = ScheduleDays::DayOfMonth;
    s.dayOfMonth = position;
    return s;
}

// Index 0 of the array is Monday and index 6 is Sunday. The monSun case checks this: flags at 0
// and 6 give QDate::dayOfWeek values 1 and 7.
Schedule weekdays(std::array<bool, 7> days)
{
    Schedule s;
    s.days = ScheduleDays::Weekdays;
    s.weekdays = days;
    return s;
}

// Neither value is range-checked here. Minute 60 is passed on unchanged, so the time rows can test
// how it rolls into the next hour.
Schedule onceAt(int hour, int minute)
{
    Schedule s;
    s.times = ScheduleTimes::OnceAt;
    s.onceAt = {hour, minute};
    return s;
}

// The window bounds and the interval are all ScheduleClock {hour, minute} pairs. An end earlier
// than the start, such as 22:00 to 02:00, makes the window run past midnight.
Schedule each(ScheduleClock start, ScheduleClock end, ScheduleClock interval)
{
    Schedule s;
    s.times = ScheduleTimes::Each;
    s.windowStart = start;
    s.windowEnd = end;
    s.interval = interval;
    return s;
}

// tzset is called after qputenv so the C library rereads TZ. Local QDateTime values made after
// this call follow the new zone.
void setZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// An instant with its offset, so the two passes of a repeated hour read differently.
QString withOffset(const QDateTime& t)
{
    // Converting to a fixed offset equal to the instant's own keeps the wall time and puts the
    // offset in the ISO text. An offset of zero prints as Z, as the UTC expectation in
    // runsBetweenBounds shows.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

QStringList withOffsets(const QList<QDateTime>& runs)
{
    QStringList out;
    for (const QDateTime& t : runs)
        out << withOffset(t);
    return out;
}

// The ISO text has no offset, so the result is local time in whatever zone TZ currently names.
QDateTime local(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

// Each case starts in UTC because init runs before every test function. Only clockChanges switches
// to another zone.
class TestScheduleCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Resetting TZ here means a zone set by one clockChanges row does not leak into the next test
    // function.
    void init() { setZone("UTC"); }
    // Only the TZ variable is removed after the last case; tzset is not called again.
    void cleanupTestCase() { qunsetenv("TZ"); }

    void daysOfTheMonth_data();
    void daysOfTheMonth();
    void weekdaysAndEveryDay();
    void timesOfADay_data();
    void timesOfADay();
    void clockChanges_data();
    void clockChanges();
    void runsBetweenBounds();
    void nextRun();
    void missedRunPolicy_data();
    void missedRunPolicy();
    void description_data();
    void description();
};

void TestScheduleCalendar::daysOfTheMonth_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day"); // the one day of that month the position picks

    // Each row names one position and one month, and the test expects exactly one matching day in
    // that month.
    QTest::newRow("first, 28-day month") << DayOfMonth::First << 2026 << 2 << 1;
    QTest::newRow("15th") << 15 << 2026 << 4 << 15;
    QTest::newRow("28th of a 28-day month") << 28 << 2026 << 2 << 28;
    // The before-last day depends on the month's length: 27 in a 28-day February, 28 in leap 2028,
    // 29 in April and 30 in January.
    QTest::newRow("before last, 28 days") << DayOfMonth::BeforeLastDay << 2026 << 2 << 27;
    QTest::newRow("before last, 29 days") << DayOfMonth::BeforeLastDay << 2028 << 2 << 28;
    QTest::newRow("before last, 30 days") << DayOfMonth::BeforeLastDay << 2026 << 4 << 29;
    QTest::newRow("before last, 31 days") << DayOfMonth::BeforeLastDay << 2026 << 1 << 30;
    QTest::newRow("last, 28 days") << DayOfMonth::LastDay << 2026 << 2 << 28;
    QTest::newRow("last, 29 days") << DayOfMonth::LastDay << 2028 << 2 << 29;
    QTest::newRow("last, 30 days") << DayOfMonth::LastDay << 2026 << 4 << 30;
    QTest::newRow("last, 31 days") << DayOfMonth::LastDay << 2026 << 12 << 31;
    // June 2026 begins on a Monday, September 2026 on a Tuesday.
    QTest::newRow("first Monday on the 1st") << DayOfMonth::FirstMonday << 2026 << 6 << 1;
    QTest::newRow("first Monday on the 7th") << DayOfMonth::FirstMonday << 2026 << 9 << 7;
    // Weekday positions are offsets from FirstMonday or LastMonday: +1 is Tuesday and +6 is
    // Sunday, as the row names show.
    QTest::newRow("first Sunday") << DayOfMonth::FirstMonday + 6 << 2026 << 6 << 7;
    QTest::newRow("first Tuesday on the 1st") << DayOfMonth::FirstMonday + 1 << 2026 << 9 << 1;
    // October 2026 ends on a Saturday, May 2026 on a Sunday.
    QTest::newRow("last Sunday on the 25th") << DayOfMonth::LastMonday + 6 << 2026 << 10 << 25;
    QTest::newRow("last Sunday on the 31st") << DayOfMonth::LastMonday + 6 << 2026 << 5 << 31;
    QTest::newRow("last Monday, leap February") << DayOfMonth::LastMonday << 2028 << 2 << 28;
    QTest::newRow("last Tuesday on the 29th of February") << DayOfMonth::LastMonday + 1 << 2028 << 2 << 29;
    QTest::newRow("last Saturday on the 31st") << DayOfMonth::LastMonday + 5 << 2026 << 10 << 31;
}

void TestScheduleCalendar::daysOfTheMonth()
{
    QFETCH(int, position);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const Schedule s = dayOfMonth(position);
    QList<int> picked;
    // The loop walks every date of the month, so a position that matched a second day would also
    // fail the comparison.
    for (QDate d(year, month, 1); d.month() == month; d = d.addDays(1)) {
        if (fallsOn(s, d))
            picked << d.day();
    }
    // An empty list, meaning no matching day, fails here just as two matches would.
    QCOMPARE(picked, QList<int>{day});
}

void TestScheduleCalendar::weekdaysAndEveryDay()
{
    // The week of Monday 2026-03-02.
    const QDate monday(2026, 3, 2);
    // Flags for Monday and Sunday only, so exactly two of the seven days in the week match.
    const Schedule monSun = weekdays({true, false, false, false, false, false, true});
    // A value-initialised array is all false, so this schedule has no day at all.
    const Schedule none = weekdays({});
    // A default Schedule falls on every day and has no never-runs reason, so the default day mode
    // selects every day.
    const Schedule everyDay;
    // ScheduleDays::None matches no day, and neverRunsReason gives it a non-empty text.
    Schedule unknown;
    unknown.days = ScheduleDays::None;
    QList<int> monSunDays;
    for (int i = 0; i < 7; ++i) {
        const QDate d = monday.addDays(i);
        if (fallsOn(monSun, d))
            monSunDays << d.dayOfWeek();
        QVERIFY(fallsOn(everyDay, d));
        QVERIFY(!fallsOn(none, d));
        QVERIFY(!fallsOn(unknown, d));
    }
    // dayOfWeek returns 1 for Monday through 7 for Sunday, so the list shows which flags were
    // honoured.
    QCOMPARE(monSunDays, (QList<int>{1, 7}));
    QVERIFY(neverRunsReason(everyDay).isEmpty());
    QVERIFY(!neverRunsReason(none).isEmpty());
    QVERIFY(!neverRunsReason(unknown).isEmpty());
    Schedule noTime;
    noTime.times = ScheduleTimes::None;
    QVERIFY(!neverRunsReason(noTime).isEmpty());
    // A schedule with no days yields no runs over a whole year, and nextRun returns nullopt
    // instead of searching without end.
    QVERIFY(runsBetween(none, local(u"2026-03-01T00:00:00"_s), local(u"2027-03-01T00:00:00"_s)).isEmpty());
    QCOMPARE(ScheduleCalendar::nextRun(none, local(u"2026-03-01T00:00:00"_s)), std::nullopt);
}

void TestScheduleCalendar::timesOfADay_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QList<int>>("minutes");

    // Minutes count from the day's midnight: 8 × 60 + 30 = 510.
    QTest::newRow("once at 08:30") << onceAt(8, 30) << QList<int>{510};
    QTest::newRow("once at 08:60 is 09:00") << onceAt(8, 60) << QList<int>{540};
    // 23:60 becomes 1440, which is the next midnight. It stays on this day's list instead of
    // wrapping to 0.
    QTest::newRow("once at 23:60 is the next midnight") << onceAt(23, 60) << QList<int>{1440};
    QTest::newRow("once at 00:00") << onceAt(0, 0) << QList<int>{0};
    // Steps of 75 minutes from 480 give 1080 as the last value. The next step, 1155, is past the
    // end at 18:30 (1110).
    QTest::newRow("each 01:15 from 08:00 to 18:30")
        << each({8, 0}, {18, 30}, {1, 15}) << QList<int>{480, 555, 630, 705, 780, 855, 930, 1005, 1080};
    QTest::newRow("window end included") << each({8, 0}, {9, 0}, {0, 30}) << QList<int>{480, 510, 540};
    // An interval of zero minutes gives a single run at the window start instead of an endless
    // loop.
    QTest::newRow("interval 00:00 runs once at the start")
        << each({8, 0}, {18, 0}, {0, 0}) << QList<int>{480};
    QTest::newRow("window of one minute") << each({8, 0}, {8, 0}, {1, 0}) << QList<int>{480};
    // The end at 02:00 is read as 1440 + 120 = 1560. Runs after midnight keep counting past 1440,
    // so they belong to the day the window opens.
    QTest::newRow("window past midnight")
        << each({22, 0}, {2, 0}, {1, 0}) << QList<int>{1320, 1380, 1440, 1500, 1560};
    QTest::newRow("interval longer than the window") << each({10, 0}, {11, 0}, {5, 0}) << QList<int>{600};
    Schedule unknown;
    unknown.times = ScheduleTimes::None;
    // A schedule whose time part is None yields an empty list.
    QTest::newRow("no time part") << unknown << QList<int>{};
}

void TestScheduleCalendar::timesOfADay()
{
    QFETCH(Schedule, schedule);
    QFETCH(QList<int>, minutes);
    QCOMPARE(runMinutes(schedule), minutes);
}

void TestScheduleCalendar::clockChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("runs"); // every run from the day's midnight for 48 hours

    // Paris: 02:00 becomes 03:00 on 2026-03-29; 03:00 becomes 02:00 on 2026-10-25.
    QTest::newRow("Paris, skipped time runs at the end of the gap")
        << QByteArray("Europe/Paris") << onceAt(2, 30) << u"2026-03-29"_s
        << QStringList{u"2026-03-29T03:00:00+02:00"_s, u"2026-03-30T02:30:00+02:00"_s};
    // Wall times from 02:00 to 02:45 do not exist that day. They and the real 03:00 collapse into
    // a single 03:00+02:00 run. On the next day the full window runs with 02:xx times.
    QTest::newRow("Paris, each quarter over the gap runs once at 03:00")
        << QByteArray("Europe/Paris") << each({1, 30}, {3, 30}, {0, 15}) << u"2026-03-29"_s
        << QStringList{
               u"2026-03-29T01:30:00+01:00"_s, u"2026-03-29T01:45:00+01:00"_s, u"2026-03-29T03:00:00+02:00"_s,
               u"2026-03-29T03:15:00+02:00"_s, u"2026-03-29T03:30:00+02:00"_s, u"2026-03-30T01:30:00+02:00"_s,
               u"2026-03-30T01:45:00+02:00"_s, u"2026-03-30T02:00:00+02:00"_s, u"2026-03-30T02:15:00+02:00"_s,
               u"2026-03-30T02:30:00+02:00"_s, u"2026-03-30T02:45:00+02:00"_s, u"2026-03-30T03:00:00+02:00"_s,
               u"2026-03-30T03:15:00+02:00"_s, u"2026-03-30T03:30:00+02:00"_s};
    // 02:30 occurs twice on this day. Only the first occurrence, at +02:00, runs, and the second,
    // at +01:00, is skipped.
    QTest::newRow("Paris, repeated time runs at its first occurrence")
        << QByteArray("Europe/Paris") << onceAt(2, 30) << u"2026-10-25"_s
        << QStringList{u"2026-10-25T02:30:00+02:00"_s, u"2026-10-26T02:30:00+01:00"_s};
    // Each wall time runs once, so 02:00 and 02:30 appear only at +02:00. 03:00 comes once, at
    // +01:00.
    QTest::newRow("Paris, each half hour over the repeated hour")
        << QByteArray("Europe/Paris") << each({1, 30}, {3, 30}, {0, 30}) << u"2026-10-25"_s
        << QStringList{u"2026-10-25T01:30:00+02:00"_s, u"2026-10-25T02:00:00+02:00"_s,
                       u"2026-10-25T02:30:00+02:00"_s, u"2026-10-25T03:00:00+01:00"_s,
                       u"2026-10-25T03:30:00+01:00"_s, u"2026-10-26T01:30:00+01:00"_s,
                       u"2026-10-26T02:00:00+01:00"_s, u"2026-10-26T02:30:00+01:00"_s,
                       u"2026-10-26T03:00:00+01:00"_s, u"2026-10-26T03:30:00+01:00"_s};
    // The window runs from Saturday 23:00 into Sunday. Its runs after midnight come from
    // Saturday's window even though Sunday is not selected.
    Schedule saturdayNight = each({23, 0}, {3, 0}, {1, 0});
    saturdayNight.days = ScheduleDays::Weekdays;
    saturdayNight.weekdays = {false, false, false, false, false, true, false};
    // 02:00 falls in the gap and moves to 03:00, which merges with the real 03:00. That gives four
    // runs, and the next Saturday lies outside the 48-hour range.
    QTest::newRow("Paris, Saturday's window past midnight into the gap")
        << QByteArray("Europe/Paris") << saturdayNight << u"2026-03-28"_s
        << QStringList{u"2026-03-28T23:00:00+01:00"_s, u"2026-03-29T00:00:00+01:00"_s,
                       u"2026-03-29T01:00:00+01:00"_s, u"2026-03-29T03:00:00+02:00"_s};
    // New York: 02:00 becomes 03:00 on 2026-03-08; 02:00 becomes 01:00 on 2026-11-01.
    QTest::newRow("New York, skipped time")
        << QByteArray("America/New_York") << onceAt(2, 0) << u"2026-03-08"_s
        << QStringList{u"2026-03-08T03:00:00-04:00"_s, u"2026-03-09T02:00:00-04:00"_s};
    QTest::newRow("New York, repeated time")
        << QByteArray("America/New_York") << onceAt(1, 30) << u"2026-11-01"_s
        << QStringList{u"2026-11-01T01:30:00-04:00"_s, u"2026-11-02T01:30:00-05:00"_s};
    // The repeated hour is 01:00 to 01:59 here. Its runs occur only at -04:00, and 02:00 then
    // comes once, at -05:00.
    QTest::newRow("New York, each 20 minutes over the repeated hour")
        << QByteArray("America/New_York") << each({0, 40}, {2, 20}, {0, 20}) << u"2026-11-01"_s
        << QStringList{u"2026-11-01T00:40:00-04:00"_s, u"2026-11-01T01:00:00-04:00"_s,
                       u"2026-11-01T01:20:00-04:00"_s, u"2026-11-01T01:40:00-04:00"_s,
                       u"2026-11-01T02:00:00-05:00"_s, u"2026-11-01T02:20:00-05:00"_s,
                       u"2026-11-02T00:40:00-05:00"_s, u"2026-11-02T01:00:00-05:00"_s,
                       u"2026-11-02T01:20:00-05:00"_s, u"2026-11-02T01:40:00-05:00"_s,
                       u"2026-11-02T02:00:00-05:00"_s, u"2026-11-02T02:20:00-05:00"_s};
    // 2026-03-08 is a Sunday. The skipped 02:30 runs at 03:00, the end of the gap, not at 03:30.
    Schedule sundayOnly = onceAt(2, 30);
    sundayOnly.days = ScheduleDays::Weekdays;
    sundayOnly.weekdays = {false, false, false, false, false, false, true};
    QTest::newRow("New York, Sundays at 02:30 on the spring day")
        << QByteArray("America/New_York") << sundayOnly << u"2026-03-08"_s
        << QStringList{u"2026-03-08T03:00:00-04:00"_s};
}

void TestScheduleCalendar::clockChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(Schedule, schedule);
    QFETCH(QString, day);
    QFETCH(QStringList, runs);
    setZone(zone);
    const QDate date = QDate::fromString(day, Qt::ISODate);
    // The range runs from midnight to the midnight two days later. On a change day this span is
    // one hour shorter or longer than 48 hours.
    const QDateTime from = date.startOfDay();
    const QDateTime to = date.addDays(2).startOfDay();
    QCOMPARE(withOffsets(runsBetween(schedule, from, to)), runs);
    // The next run after each one is the one after it.
    for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
        // The step to current + 1 s relies on nextRun returning a run that falls exactly at its
        // start, so the next call has to move past it. The last run has no successor to check.
        const QDateTime current = QDateTime::fromString(runs.at(i), Qt::ISODate);
        const auto next = ScheduleCalendar::nextRun(schedule, current.addSecs(1));
        QVERIFY(next);
        QCOMPARE(withOffset(*next), runs.at(i + 1));
    }
}

void TestScheduleCalendar::runsBetweenBounds()
{
    const Schedule s = each({8, 0}, {9, 0}, {0, 30});
    // From included, to excluded; parts of a second count.
    QCOMPARE(runsBetween(s, local(u"2026-03-02T08:00:00"_s), local(u"2026-03-02T09:00:00"_s)).size(), 2);
    // Moving both bounds 1 ms later drops 08:00, which is now before the start, and admits 09:00.
    // The count stays at 2.
    QCOMPARE(runsBetween(s, local(u"2026-03-02T08:00:00.001"_s), local(u"2026-03-02T09:00:00.001"_s)).size(),
             2);
    // A start after the end gives an empty result.
    QCOMPARE(runsBetween(s, local(u"2026-03-02T09:00:00"_s), local(u"2026-03-02T08:00:00"_s)).size(), 0);
    // A window past midnight that belongs to the day before the range still counts.
    const Schedule night = each({23, 0}, {1, 0}, {1, 0});
    // The window from 2026-03-01 23:00 produces 00:00 and 01:00 on March 2. Only 01:00 is at or
    // after 00:30.
    QCOMPARE(
        withOffsets(runsBetween(night, local(u"2026-03-02T00:30:00"_s), local(u"2026-03-02T02:00:00"_s))),
        QStringList{u"2026-03-02T01:00:00Z"_s});
}

void TestScheduleCalendar::nextRun()
{
    Schedule lastDay = dayOfMonth(DayOfMonth::LastDay);
    lastDay.onceAt = {23, 0};
    // February 2028 has 29 days, so the last-day run is on the 29th.
    QCOMPARE(ScheduleCalendar::nextRun(lastDay, local(u"2028-02-01T00:00:00"_s)),
             local(u"2028-02-29T23:00:00"_s));
    // At a run time the run itself is next.
    QCOMPARE(ScheduleCalendar::nextRun(lastDay, local(u"2028-02-29T23:00:00"_s)),
             local(u"2028-02-29T23:00:00"_s));
    // One second past the run, the next last day is 31 March.
    QCOMPARE(ScheduleCalendar::nextRun(lastDay, local(u"2028-02-29T23:00:01"_s)),
             local(u"2028-03-31T23:00:00"_s));
    // Only the 29th of February, once every four years, is out of reach of a shorter horizon.
    QCOMPARE(ScheduleCalendar::nextRun(dayOfMonth(28), local(u"2026-03-01T00:00:00"_s), 20), std::nullopt);
}

void TestScheduleCalendar::missedRunPolicy_data()
{
    QTest::addColumn<QStringList>("dues");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("passedOver");

    // An empty due list gives Nothing, a null due time and zero passed-over runs. The test
    // compares the null time against QDateTime().
    QTest::newRow("nothing due") << QStringList{} << u"2026-03-02T08:00:00"_s << int(DueKind::Nothing)
                                 << QString() << 0;
    QTest::newRow("due now") << QStringList{u"2026-03-02T08:00:00"_s} << u"2026-03-02T08:00:00"_s
                             << int(DueKind::OnTime) << u"2026-03-02T08:00:00"_s << 0;
    QTest::newRow("two minutes late is on time")
        << QStringList{u"2026-03-02T08:00:00"_s} << u"2026-03-02T08:02:00"_s << int(DueKind::OnTime)
        << u"2026-03-02T08:00:00"_s << 0;
    // Only the latest due time runs. Each earlier one counts in passedOver, and the kind is still
    // OnTime.
    QTest::newRow("a late timer skips the earlier minute")
        << QStringList{u"2026-03-02T07:59:00"_s, u"2026-03-02T08:00:00"_s} << u"2026-03-02T08:00:30"_s
        << int(DueKind::OnTime) << u"2026-03-02T08:00:00"_s << 1;
    // Two and a half hours after the latest due time counts as Missed. The two earlier times are
    // passed over.
    QTest::newRow("woke after three due times: the latest runs once")
        << QStringList{u"2026-03-02T06:00:00"_s, u"2026-03-02T07:00:00"_s, u"2026-03-02T08:00:00"_s}
        << u"2026-03-02T10:30:00"_s << int(DueKind::Missed) << u"2026-03-02T08:00:00"_s << 2;
    // 23 h 59 min late is still Missed.
    QTest::newRow("missed a little under a day ago")
        << QStringList{u"2026-03-01T10:31:00"_s} << u"2026-03-02T10:30:00"_s << int(DueKind::Missed)
        << u"2026-03-01T10:31:00"_s << 0;
    // Exactly 24 hours late is TooOld, so the limit for a missed run is strictly under one day.
    QTest::newRow("missed a day ago is too old")
        << QStringList{u"2026-03-01T10:30:00"_s} << u"2026-03-02T10:30:00"_s << int(DueKind::TooOld)
        << u"2026-03-01T10:30:00"_s << 0;
    // Even a TooOld decision reports the latest due time and counts the earlier ones in
    // passedOver.
    QTest::newRow("a week off") << QStringList{u"2026-02-23T08:00:00"_s, u"2026-03-01T08:00:00"_s}
                                << u"2026-03-09T09:00:00"_s << int(DueKind::TooOld)
                                << u"2026-03-01T08:00:00"_s << 1;
}

void TestScheduleCalendar::missedRunPolicy()
{
    QFETCH(QStringList, dues);
    QFETCH(QString, now);
    QFETCH(int, kind);
    QFETCH(QString, due);
    QFETCH(int, passedOver);
    QList<QDateTime> times;
    for (const QString& d : dues)
        times << local(d);
    // decideDue receives the due times in ascending order in every row.
    const DueDecision decision = decideDue(times, local(now));
    QCOMPARE(int(decision.kind), kind);
    // An empty string in the data stands for "no due time" and is compared with a null QDateTime.
    QCOMPARE(decision.due, due.isEmpty() ? QDateTime() : local(due));
    QCOMPARE(decision.passedOver, passedOver);
}

void TestScheduleCalendar::description_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QString>("text");
    QTest::newRow("every day") << onceAt(8, 0) << u"Every day at 08:00"_s;
    // The description normalises minute 60 just as runMinutes does: 08:60 is shown as 09:00.
    QTest::newRow("minute 60") << onceAt(8, 60) << u"Every day at 09:00"_s;
    // A run at 1440 minutes is described as 00:00 with "the next day".
    QTest::newRow("23:60") << onceAt(23, 60) << u"Every day at 00:00 the next day"_s;
    Schedule monSun = weekdays({true, false, false, false, false, false, true});
    monSun.times = ScheduleTimes::Each;
    monSun.windowStart = {8, 0};
    monSun.windowEnd = {18, 30};
    monSun.interval = {1, 15};
    QTest::newRow("weekdays, each") << monSun << u"Monday, Sunday, every 01:15 from 08:00 to 18:30"_s;
    Schedule firstSunday = dayOfMonth(DayOfMonth::FirstMonday + 6);
    firstSunday.onceAt = {23, 5};
    QTest::newRow("first Sunday") << firstSunday << u"First Sunday of the month at 23:05"_s;
    // The empty weekday set is described as "No day", and the default time part shows as once at
    // 00:00.
    QTest::newRow("no weekday") << weekdays({}) << u"No day at 00:00"_s;
}

void TestScheduleCalendar::description()
{
    QFETCH(Schedule, schedule);
    QFETCH(QString, text);
    QCOMPARE(describe(schedule), text);
}

// The GUI-less main runs the tests without a QGuiApplication, which they do not need.
QTEST_GUILESS_MAIN(TestScheduleCalendar)
#include "test_schedule_calendar.moc"
