#pragma once

#include "IniDocument.h"
#include "ScheduleText.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ksv {

// One entry of the scheduler list ([RunServiceKsv] n0, n1, ... of the settings file).
struct SchedulerEntry
{
    int number = 0; // the n of its key
    QString key;    // "n3"
    QString text;   // the schedule text as stored
    Schedule schedule;
    // Why the entry can never run (a text that does not decode, no query file, no day or time
    // part, no weekday chosen); empty when it is sound. Inactive entries may be sound.
    QString problem;

    // Runs at its times: sound and "A" in column 1.
    bool runs() const { return problem.isEmpty() && schedule.active; }
};

struct SchedulerListReading
{
    QList<SchedulerEntry> entries; // in the order of their numbers
    // Lines of the section that are no entry (a key other than n0, n1, ..., a number given twice).
    QStringList strayLines;
};

// Reads every "n<number>" key of [RunServiceKsv], in the order of the numbers, whatever gaps the
// numbering has (a hand-edited list loses no entry). Never fails: what cannot be read is named in
// the entry's problem or among the stray lines.
SchedulerListReading readSchedulerList(const IniDocument& settings);

} // namespace ksv
