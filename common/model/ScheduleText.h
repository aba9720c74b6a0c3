#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The automation schedule of a query: the fixed-column line stored in the query file ([RunService]
// "1") and collected in the settings file's scheduler list ([RunServiceKsv] n0, n1, ...). The
// editor writes it, the scheduler and ksvtool read it; all of them go through these functions.
//
// Columns, counted from 1:
//   1      "A" active, else a blank
//   2      blank
//   3-15   day part: "T J= LMMJVSD " every day; "S J= " + Monday..Sunday (L M M J V S D or a
//          blank each) + blank; "M J= " + position in the day-of-month list (01..44) + " mois "
//   16-17  "P " once at, "R " each
//   18-35  once at: HH:MM + 13 blanks; each: window start, window end, interval, each + blank
//   36     "R" background run, else "N"
//   37     "W" wait for the end, else "N"
//   38     blank
//   39-    the query file's full path
namespace ksv {

enum class ScheduleDays
{
    None, // an unknown letter in column 3: the day part is left out when encoded
    EveryDay,
    Weekdays,
    DayOfMonth
};

enum class ScheduleTimes
{
    None, // an unknown letter in column 16: the time part is left out when encoded
    OnceAt,
    Each
};

struct ScheduleClock
{
    int hour = 0;
    int minute = 0;
    friend bool operator==(const ScheduleClock&, const ScheduleClock&) = default;
};

// Positions in the day-of-month list.
namespace DayOfMonth {
inline constexpr int First = 1;
inline constexpr int LastNumbered = 28; // 2..28 are "N of the month"
inline constexpr int BeforeLastDay = 29;
inline constexpr int LastDay = 30;
inline constexpr int FirstMonday = 31; // 31..37: first Monday..Sunday
inline constexpr int LastMonday = 38;  // 38..44: last Monday..Sunday
inline constexpr int Count = 44;
} // namespace DayOfMonth

// Member defaults are the editor's reset state (with "Activated" ticked).
struct Schedule
{
    bool active = true;
    ScheduleDays days = ScheduleDays::EveryDay;
    std::array<bool, 7> weekdays{}; // Monday first
    int dayOfMonth = DayOfMonth::First;
    ScheduleTimes times = ScheduleTimes::OnceAt;
    ScheduleClock onceAt{0, 0};      // hour 0..23, minute 0..60
    ScheduleClock windowStart{0, 1}; // 0..23, 0..59
    ScheduleClock windowEnd{23, 59}; // 0..23, 0..59
    ScheduleClock interval{0, 0};    // 0..23, 0..59
    bool background = false;
    bool waitEnd = false;
    QString queryFile;

    friend bool operator==(const Schedule&, const Schedule&) = default;
};

// The text the editor stores for this schedule.
QString encodeSchedule(const Schedule& schedule);

struct ScheduleDecoding
{
    Schedule schedule;
    // Empty when the text was read whole. Otherwise what stopped the reading: the fields before it
    // hold what the text said, the others their defaults.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads a stored text. Fields start from the reset state; the active, background and wait flags
// start from `base`'s (the editor leaves those controls as they are when it resets). A text shorter
// than three characters changes nothing; missing columns of a short hand-made text read as blanks.
// Numbers out of their control's range are brought into it, as the editor's up-downs do.
ScheduleDecoding decodeSchedule(const QString& text, const Schedule& base = Schedule{});

// The query file named by a schedule text (column 39 on), or empty.
QString scheduleQueryFile(const QString& text);

// The 44 entries of the day-of-month list, in order (position 1 first).
const QStringList& dayOfMonthTexts();

// The schedule in words, for people: "active, on Monday and Friday, once at 07:30",
// "inactive, on the Last day of the month, every 01:15 from 08:00 to 18:30, in the background".
QString describeSchedule(const Schedule& schedule);

// Upkeep of the scheduler list after a query file was saved: `list` as read from n0, n1, ...;
// `text` the query's fresh schedule text; `scheduled` whether its schedule box is ticked. An entry
// belongs to the query when the text right of its first ":\" equals the query file without its
// first three characters, letter case ignored (so a file moved to another drive still matches).
QStringList updateSchedulerList(QStringList list, const QString& text, const QString& queryFile,
                                bool scheduled);

} // namespace ksv
