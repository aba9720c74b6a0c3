/*
 * Turns a Schedule into its fixed-column text and back, puts it into words for people, and keeps
 * the settings file's scheduler list in step with one query. encodeSchedule writes the flag
 * columns, then dayPart and timePart, then the run flags and the path. decodeSchedule reads the
 * same columns back through Columns, which treats anything past the end as blanks and clamps
 * two-digit numbers into each field's range. dayOfMonthTexts is built once and gives
 * describeSchedule the words for positions 1..44.
 */
#include "ScheduleText.h"

#include "IniDocument.h"
#include "PackageStrings.h"

namespace ksv {

namespace {

// One letter per weekday, Monday first. The encoder writes letter d for a ticked day, and the
// decoder counts a day as ticked only when column 8 + d holds that same letter, so both sides must
// use this one table.
constexpr char WeekdayLetters[] = "LMMJVSD";
// Columns 1-2 hold the flags, 3-15 the day part and 16-35 the time part; background, wait and a
// blank take 36-38, so the path starts at 39.
constexpr qsizetype PathColumn = 39;

QString twoDigits(int n)
{
    // Zero-padded, e.g. 7 gives "07", so a day-of-month position always fills columns 8-9.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString clockText(const ScheduleClock& t)
{
    return ajoutheur(t.hour, t.minute);
}

QString dayPart(const Schedule& s)
{
    switch (s.days) {
    case ScheduleDays::EveryDay:
        // 13 characters, columns 3-15; the decoder looks only at the 'T' in column 3.
        return QStringLiteral("T J= LMMJVSD ");
    case ScheduleDays::Weekdays: {
        QString part = QStringLiteral("S J= ");
        // This prefix fills columns 3-7, so the seven weekday columns that follow are 8-14, where
        // decodeSchedule reads them back at 8 + d.
        for (int d = 0; d < 7; ++d)
            part += s.weekdays[d] ? QLatin1Char(WeekdayLetters[d]) : QLatin1Char(' ');
        return part + QLatin1Char(' ');
    }
    case ScheduleDays::DayOfMonth:
        // 5 + 2 + 6 = 13 characters, like the other day parts, so the time part still starts at
        // column 16.
        return QStringLiteral("M J= ") + twoDigits(s.dayOfMonth) + QStringLiteral(" mois ");
    case ScheduleDays::None:
        break;
    }
    // ScheduleDays::None adds nothing to the text.
    return {};
}

QString timePart(const Schedule& s)
{
    switch (s.times) {
    case ScheduleTimes::OnceAt:
        // "P " plus the clock plus 13 blanks fills columns 16-35, as the "R " form does, so the
        // flag columns stay at 36 and 37.
        return QStringLiteral("P ") + clockText(s.onceAt) + QString(13, QLatin1Char(' '));
    case ScheduleTimes::Each:
        // Start, end and interval are each followed by a blank; the decoder reads their hours at
        // columns 18, 24 and 30.
        return QStringLiteral("R ") + clockText(s.windowStart) + QLatin1Char(' ') + clockText(s.windowEnd) +
               QLatin1Char(' ') + clockText(s.interval) + QLatin1Char(' ');
    case ScheduleTimes::None:
        break;
    }
    return {};
}

// Reads a stored text column by column; columns past its end read as blanks.
class Columns
{
public:
    explicit Columns(const QString& text) : m_text(text) {}

    QChar at(qsizetype column) const
    {
        // Columns count from 1, so column 1 is index 0; column 0 and anything past the end read as
        // a blank.
        return column >= 1 && column <= m_text.size() ? m_text.at(column - 1) : QLatin1Char(' ');
    }

    // The two-column number starting at `column`, brought into [low, high]. Sets `error` and
    // returns false when the columns hold no number.
    bool number(qsizetype column, int low, int high, int* out, QString* error) const
    {
        // Both columns go through at(), so a text that ends in the middle of a number hands blanks
        // to parseInteger.
        const QString digits = QString(at(column)) + at(column + 1);
        int n = 0;
        if (!IniDocument::parseInteger(digits, &n)) {
            *error = QStringLiteral("'%1' (columns %2-%3) is not a valid integer value")
                         .arg(digits)
                         .arg(column)
                         .arg(column + 1);
            return false;
        }
        *out = qBound(low, n, high);
        return true;
    }

    // The hour sits in `column` and column + 1 and the minute three columns on, so the separator
    // column is never read; note that the maximum minute comes before the minimum.
    bool clock(qsizetype column, int maxMinute, int minMinute, ScheduleClock* out, QString* error) const
    {
        ScheduleClock t;
        // The hour is always clamped to 0..23. On a failure `out` is left untouched, so the field
        // keeps its reset value.
        if (!number(column, 0, 23, &t.hour, error) ||
            !number(column + 3, minMinute, maxMinute, &t.minute, error))
            return false;
        *out = t;
        return true;
    }

private:
    // Held by reference: a Columns must not outlive the string it was built on.
    const QString& m_text;
};

} // namespace

QString encodeSchedule(const Schedule& s)
{
    QString text;
    text += s.active ? QLatin1Char('A') : QLatin1Char(' ');
    text += QLatin1Char(' ');
    text += dayPart(s);
    text += timePart(s);
    text += s.background ? QLatin1Char('R') : QLatin1Char('N');
    text += s.waitEnd ? QLatin1Char('W') : QLatin1Char('N');
    text += QLatin1Char(' ');
    text += s.queryFile;
    return text;
}

ScheduleDecoding decodeSchedule(const QString& text, const Schedule& base)
{
    ScheduleDecoding result;
    Schedule& s = result.schedule;
    // The three flags come from `base` before the length check, so a text of fewer than three
    // characters returns base's flags with every other field at its reset value.
    s.active = base.active;
    s.background = base.background;
    s.waitEnd = base.waitEnd;
    if (text.size() < 3)
        return result;

    const Columns c(text);
    s.active = c.at(1) == QLatin1Char('A');
    // Read before any number is parsed, so the path is kept even when a later column stops the
    // decoding.
    s.queryFile = scheduleQueryFile(text);

    const QChar day = c.at(3);
    if (day == QLatin1Char('S')) {
        s.days = ScheduleDays::Weekdays;
        for (int d = 0; d < 7; ++d)
            s.weekdays[d] = c.at(8 + d) == QLatin1Char(WeekdayLetters[d]);
    } else if (day == QLatin1Char('M')) {
        s.days = ScheduleDays::DayOfMonth;
        // On a bad day number the time part and the run flags are never read: times stay OnceAt
        // 00:00, and background and wait keep base's values.
        if (!c.number(8, DayOfMonth::First, DayOfMonth::Count, &s.dayOfMonth, &result.error))
            return result;
    } else if (day == QLatin1Char('T')) {
        s.days = ScheduleDays::EveryDay;
    } else {
        s.days = ScheduleDays::None;
    }

    const QChar time = c.at(16);
    if (time == QLatin1Char('P')) {
        s.times = ScheduleTimes::OnceAt;
        // Minute 60 is accepted only here, for a once-at time; the window and interval clocks stop
        // at 59.
        if (!c.clock(18, 60, 0, &s.onceAt, &result.error))
            return result;
    } else if (time == QLatin1Char('R')) {
        s.times = ScheduleTimes::Each;
        if (!c.clock(18, 59, 0, &s.windowStart, &result.error) ||
            !c.clock(24, 59, 0, &s.windowEnd, &result.error) ||
            !c.clock(30, 59, 0, &s.interval, &result.error))
            return result;
    } else {
        s.times = ScheduleTimes::None;
    }

    // Reached only when every number parsed. Any character other than 'R' or 'W', such as a blank
    // from a short text, reads as off.
    s.background = c.at(36) == QLatin1Char('R');
    s.waitEnd = c.at(37) == QLatin1Char('W');
    return result;
}

QString scheduleQueryFile(const QString& text)
{
    return text.size() >= PathColumn ? text.mid(PathColumn - 1) : QString();
}

const QStringList& dayOfMonthTexts()
{
    // Built on first use and kept for the life of the program; position p is at index p - 1.
    static const QStringList texts = [] {
        QStringList t;
        t << QStringLiteral("First of the month");
        // 1 first entry, 27 numbered ones, before-last and last, then 7 firsts and 7 lasts make
        // the 44 positions.
        for (int n = 2; n <= DayOfMonth::LastNumbered; ++n)
            t << QString::number(n) + QStringLiteral(" of the month");
        t << QStringLiteral("Before last day of the month") << QStringLiteral("Last day of the month");
        const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        for (const char* d : days)
            t << QStringLiteral("First ") + QLatin1String(d) + QStringLiteral(" of the month");
        t << QStringLiteral("First Sunday  of the month");
        for (const char* d : days)
            t << QStringLiteral("Last ") + QLatin1String(d) + QStringLiteral(" of the month");
        t << QStringLiteral("Last Sunday of the month");
        return t;
    }();
    return texts;
}

QString describeSchedule(const Schedule& s)
{
    static const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    // The parts are joined with ", " at the end, and the first one always states the active flag.
    QStringList parts{s.active ? QStringLiteral("active") : QStringLiteral("inactive")};
    switch (s.days) {
    case ScheduleDays::EveryDay:
        parts << QStringLiteral("every day");
        break;
    case ScheduleDays::Weekdays: {
        QStringList days;
        for (int d = 0; d < 7; ++d) {
            if (s.weekdays[d])
                days << QLatin1String(names[d]);
        }
        if (days.isEmpty())
            parts << QStringLiteral("on no day of the week");
        else if (days.size() == 1)
            parts << QStringLiteral("on ") + days.first();
        else
            parts << QStringLiteral("on ") + days.mid(0, days.size() - 1).join(QStringLiteral(", ")) +
                         QStringLiteral(" and ") + days.last();
        break;
    }
    case ScheduleDays::DayOfMonth:
        // value() gives an empty string for a position outside 1..44 instead of failing;
        // simplified() collapses the runs of blanks that some entries hold.
        parts << QStringLiteral("on the ") + dayOfMonthTexts().value(s.dayOfMonth - 1).simplified();
        break;
    case ScheduleDays::None:
        parts << QStringLiteral("on no day");
        break;
    }
    switch (s.times) {
    case ScheduleTimes::OnceAt:
        parts << QStringLiteral("once at ") + clockText(s.onceAt);
        break;
    case ScheduleTimes::Each:
        parts << QStringLiteral("every ") + clockText(s.interval) + QStringLiteral(" from ") +
                     clockText(s.windowStart) + QStringLiteral(" to ") + clockText(s.windowEnd);
        break;
    case ScheduleTimes::None:
        parts << QStringLiteral("at no time");
        break;
    }
    if (s.background)
        parts << QStringLiteral("in the background");
    if (s.waitEnd)
        parts << QStringLiteral("waiting for the end");
    return parts.join(QStringLiteral(", "));
}

QStringList updateSchedulerList(QStringList list, const QString& text, const QString& queryFile,
                                bool scheduled)
{
    // An empty list gets the text first, so when its path matches, the loop below finds it as this
    // query's entry.
    if (list.isEmpty())
        list << text;
    // Drops the first three characters, the drive part such as C:\. For example, D:\Data\q.ksv
    // gives DATA\Q.KSV, which matches an entry ending in c:\data\q.ksv.
    const QString wanted = queryFile.mid(3).toUpper();
    bool matched = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Only the first ":\" of an entry counts; entries without one are skipped.
        const qsizetype colon = list[i].indexOf(QStringLiteral(":\\"));
        if (colon < 0 || list[i].mid(colon + 2).toUpper() != wanted)
            continue;
        if (scheduled)
            list[i] = text;
        else
            list.removeAt(i);
        matched = true;
        // Only the first matching entry is replaced or removed; stopping here also keeps the index
        // valid after removeAt.
        break;
    }
    // A ticked query that has no entry yet is appended at the end.
    if (scheduled && !matched)
        list << text;
    return list;
}

} // namespace ksv
