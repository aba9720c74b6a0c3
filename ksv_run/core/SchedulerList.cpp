/*
 * Turns the [RunServiceKsv] section of the settings into scheduler entries. Each line's key must
 * be "n" followed by digits, and the first line with a given number wins. Each value is turned
 * into schedule text, decoded, and judged for the reason it could never run. The entries are then
 * put in the order of their numbers, not the order of the file.
 */
#include "SchedulerList.h"

#include "ScheduleCalendar.h"
#include "SettingsKeys.h"

#include <algorithm>

namespace ksv {

namespace {

// The number of a key "n<digits>" (case ignored), or -1.
int entryNumber(const QString& key)
{
    // At most nine digits pass, so n stays below 2^31 and cannot overflow: "N07" gives 7, while
    // "n", "n1x" and "x3" give -1.
    if (key.size() < 2 || key.size() > 10 || (key.at(0) != QLatin1Char('n') && key.at(0) != QLatin1Char('N')))
        return -1;
    int n = 0;
    for (qsizetype i = 1; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The checks go in order: empty text, decoding error, missing query file, then the calendar's
// reason. The first that applies is returned, and an empty result means the entry is sound.
QString problemOf(const QString& text, const ScheduleDecoding& decoding)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("the entry is empty");
    if (!decoding.ok())
        return decoding.error;
    if (decoding.schedule.queryFile.trimmed().isEmpty())
        return QStringLiteral("no query file (the text is shorter than 39 characters)");
    return ScheduleCalendar::neverRunsReason(decoding.schedule);
}

} // namespace

SchedulerListReading readSchedulerList(const IniDocument& settings)
{
    SchedulerListReading reading;
    QList<int> seen;
    for (const auto& [key, value] : settings.sectionLines(SettingsKeys::RunServiceKsv)) {
        const int number = entryNumber(key);
        if (number < 0) {
            reading.strayLines << QStringLiteral("the key \"%1\" is not of the form n0, n1, ...").arg(key);
            continue;
        }
        // Numbers are compared, not keys, so "n07" after "n7" counts as a repeat of number 7.
        if (seen.contains(number)) {
            reading.strayLines
                << QStringLiteral("the key \"%1\" is given twice; the first one counts").arg(key);
            continue;
        }
        seen << number;
        SchedulerEntry entry;
        entry.number = number;
        // The key is written out again from the number, so "N07" is kept as "n7".
        entry.key = QStringLiteral("n%1").arg(number);
        entry.text = scheduleTextFromValue(value);
        const ScheduleDecoding decoding = decodeSchedule(entry.text);
        entry.schedule = decoding.schedule;
        entry.problem = problemOf(entry.text, decoding);
        reading.entries << entry;
    }
    // Sorting by number puts n10 after n2, whatever order the lines had in the file.
    std::stable_sort(reading.entries.begin(), reading.entries.end(),
                     [](const SchedulerEntry& a, const SchedulerEntry& b) { return a.number < b.number; });
    return reading;
}

} // namespace ksv
