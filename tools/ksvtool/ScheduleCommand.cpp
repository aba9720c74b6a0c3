// "ksvtool schedule": the automation schedule text the query editor stores, encoded from options
// and decoded into lines, with the same code as the editor and the scheduler.
#include "Commands.h"

#include "PackagePaths.h"
#include "ScheduleText.h"

#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

using ksv::Schedule;
using ksv::ScheduleClock;
using ksv::ScheduleDays;
using ksv::ScheduleTimes;
using ksv::tool::Arguments;
using ksv::tool::CommandFamily;
using ksv::tool::Option;
using ksv::tool::standardError;
using ksv::tool::standardOutput;

// "HH:MM" with an hour 0..23 and a minute up to maxMinute.
std::optional<ScheduleClock> parseClock(const QString& text, int maxMinute)
{
    // The hour takes one or two digits and the minute exactly two: "7:05" and "07:05" match, "7:5"
    // and "7:055" do not; the static pattern is compiled once.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const ScheduleClock clock{match.captured(1).toInt(), match.captured(2).toInt()};
    // The range checks follow the pattern: "24:00" never gives a clock, and "10:60" gives one only
    // when maxMinute is 60.
    if (clock.hour > 23 || clock.minute > maxMinute)
        return std::nullopt;
    return clock;
}

QString clockText(const ScheduleClock& clock)
{
    // Both fields are zero-padded to two digits, so {7, 5} prints as "07:05", a form parseClock
    // reads back.
    return QStringLiteral("%1:%2")
        .arg(clock.hour, 2, 10, QLatin1Char('0'))
        .arg(clock.minute, 2, 10, QLatin1Char('0'));
}

int runEncode(const Arguments& o, const CommandFamily& family)
{
    Schedule s;
    s.active = !o.flag(QStringLiteral("inactive"));
    s.background = o.flag(QStringLiteral("background"));
    s.waitEnd = o.flag(QStringLiteral("wait"));

    // --every-day is a flag while --weekdays and --day carry values, hence flag() for one and
    // has() for the others; their sum must be exactly 1, so none or two of them is a usage error.
    const int dayModes = int(o.flag(QStringLiteral("every-day"))) + int(o.has(QStringLiteral("weekdays"))) +
                         int(o.has(QStringLiteral("day")));
    if (dayModes != 1)
        return family.usageError(QStringLiteral("give exactly one of --every-day, --weekdays MASK, --day N"));
    if (o.flag(QStringLiteral("every-day"))) {
        s.days = ScheduleDays::EveryDay;
    } else if (o.has(QStringLiteral("weekdays"))) {
        const QString mask = o.value(QStringLiteral("weekdays"));
        static const QRegularExpression bits(QStringLiteral("^[01]{7}$"));
        // The mask must be exactly seven characters 0 or 1; position 0 is Monday, so "1000001"
        // sets weekdays[0] and weekdays[6], Monday and Sunday.
        if (!bits.match(mask).hasMatch())
            return family.usageError(
                QStringLiteral("--weekdays takes seven characters 0 or 1, Monday first (1000001)"));
        s.days = ScheduleDays::Weekdays;
        for (int d = 0; d < 7; ++d)
            s.weekdays[d] = mask.at(d) == QLatin1Char('1');
    } else {
        bool ok = false;
        const int day = o.value(QStringLiteral("day")).toInt(&ok);
        // A value that is not a number, 0, or anything above DayOfMonth::Count is refused.
        if (!ok || day < 1 || day > ksv::DayOfMonth::Count)
            return family.usageError(
                QStringLiteral("--day takes a position from 1 to 44 in the day-of-month list"));
        s.days = ScheduleDays::DayOfMonth;
        s.dayOfMonth = day;
    }

    const bool once = o.has(QStringLiteral("once"));
    // Any one of --each, --from or --to selects the interval form; once == each then refuses both
    // forms together and neither form at all.
    const bool each =
        o.has(QStringLiteral("each")) || o.has(QStringLiteral("from")) || o.has(QStringLiteral("to"));
    if (once == each)
        return family.usageError(
            QStringLiteral("give either --once HH:MM or --each HH:MM --from HH:MM --to HH:MM"));
    if (once) {
        // The editor's minute field for "Once at" goes up to 60.
        const auto at = parseClock(o.value(QStringLiteral("once")), 60);
        if (!at)
            return family.usageError(QStringLiteral("--once takes a time HH:MM (hour 0-23, minute 0-60)"));
        s.times = ScheduleTimes::OnceAt;
        s.onceAt = *at;
    } else {
        const auto interval = parseClock(o.value(QStringLiteral("each")), 59);
        const auto from = parseClock(o.value(QStringLiteral("from")), 59);
        const auto to = parseClock(o.value(QStringLiteral("to")), 59);
        // All three must parse as clocks with minutes up to 59; an interval of 00:00 parses but is
        // refused next, since it needs at least one minute.
        if (!interval || !from || !to)
            return family.usageError(
                QStringLiteral("--each, --from and --to all take a time HH:MM (hour 0-23, minute 0-59)"));
        if (interval->hour == 0 && interval->minute == 0)
            return family.usageError(QStringLiteral("--each takes an interval of at least one minute"));
        s.times = ScheduleTimes::Each;
        s.interval = *interval;
        s.windowStart = *from;
        s.windowEnd = *to;
    }
    // The editor stores the query file as its field shows it: the long DOS form.
    s.queryFile = ksv::GetShellPathName(o.positional.first());
    // The encoded text is printed on one line and flushed; no file is written.
    standardOutput() << ksv::encodeSchedule(s) << "\n" << Qt::flush;
    return ksv::tool::Success;
}

int runDecode(const Arguments& o, const CommandFamily& family)
{
    const QString text = o.positional.first();
    // Texts shorter than three characters are refused before the decoder runs.
    if (text.size() < 3)
        return family.failure(QStringLiteral("a schedule text has at least 3 characters"));
    const ksv::ScheduleDecoding decoded = ksv::decodeSchedule(text);
    // A text the decoder rejects exits with the decoder's own error text.
    if (!decoded.ok())
        return family.failure(decoded.error);
    const Schedule& s = decoded.schedule;
    QTextStream& out = standardOutput();
    out << "active=" << (s.active ? 1 : 0) << "\n";
    switch (s.days) {
    case ScheduleDays::EveryDay:
        out << "days=every-day\n";
        break;
    case ScheduleDays::Weekdays: {
        QString mask;
        // The mask is rebuilt Monday first, the order encode reads, so decoding the encoding of
        // "1000001" prints weekdays:1000001.
        for (const bool on : s.weekdays)
            mask += on ? QLatin1Char('1') : QLatin1Char('0');
        out << "days=weekdays:" << mask << "\n";
        break;
    }
    case ScheduleDays::DayOfMonth:
        out << "days=day:" << s.dayOfMonth << "\n";
        break;
    // A schedule without a day mode prints days=none, so each field always has its line.
    case ScheduleDays::None:
        out << "days=none\n";
        break;
    }
    switch (s.times) {
    case ScheduleTimes::OnceAt:
        out << "time=once:" << clockText(s.onceAt) << "\n";
        break;
    case ScheduleTimes::Each:
        out << "time=each:" << clockText(s.interval) << " from:" << clockText(s.windowStart)
            << " to:" << clockText(s.windowEnd) << "\n";
        break;
    case ScheduleTimes::None:
        out << "time=none\n";
        break;
    }
    out << "background=" << (s.background ? 1 : 0) << "\n";
    out << "wait=" << (s.waitEnd ? 1 : 0) << "\n";
    out << "file=" << s.queryFile << "\n" << Qt::flush;
    return ksv::tool::Success;
}

} // namespace

const CommandFamily& scheduleCommands()
{
    // Built once on the first call; decode takes no options and exactly one TEXT.
    static const CommandFamily family(
        QStringLiteral("schedule"),
        {
            {QStringLiteral("encode"),
             {Option::flag("inactive"), Option::flag("background"), Option::flag("wait"),
              Option::flag("every-day"), Option::valued("weekdays"), Option::valued("day"),
              Option::valued("once"), Option::valued("each"), Option::valued("from"), Option::valued("to")},
             1,
             1,
             QStringLiteral("encode takes QUERYFILE"),
             QStringLiteral(
                 "ksvtool schedule encode [--inactive] [--background] [--wait]\n"
                 "                        (--every-day | --weekdays MASK | --day N)\n"
                 "                        (--once HH:MM | --each HH:MM --from HH:MM --to HH:MM) QUERYFILE\n"
                 "    Prints the automation schedule text of QUERYFILE on one line, as the query editor "
                 "stores\n"
                 "    it ([RunService] 1 of the query file, [RunServiceKsv] of the settings file). MASK is\n"
                 "    seven characters 0 or 1 for Monday to Sunday; N the position 1 to 44 in the editor's\n"
                 "    day-of-month list (1 the first, 30 the last day of the month, 31-37 the first Monday "
                 "to\n"
                 "    Sunday, 38-44 the last ones). --each repeats at that interval between --from and "
                 "--to.\n"
                 "    The schedule is active unless --inactive.\n"),
             runEncode},
            {QStringLiteral("decode"),
             {},
             1,
             1,
             QStringLiteral("decode takes TEXT"),
             QStringLiteral(
                 "ksvtool schedule decode TEXT\n"
                 "    Prints the schedule text as lines active=, days= (every-day, weekdays:MASK or\n"
                 "    day:N), time= (once:HH:MM or each:HH:MM from:HH:MM to:HH:MM), background=,\n"
                 "    wait= and file=. A text whose number columns hold no number exits with 1.\n"),
             runDecode},
        });
    return family;
}
