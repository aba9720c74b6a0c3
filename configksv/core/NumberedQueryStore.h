#pragma once

#include "IniDocument.h"
#include "NumberedQueryRecord.h"
#include "Result.h"

#include <QList>
#include <QString>

#include <optional>

// The numbered queries of the settings file: sections "1" to "150", written as plain numbers.
// Each change is one atomic write under the file's lock that touches only the sections it names:
// every other section, comment and line of the file stays as it is, and what other programs wrote
// meanwhile is kept.
namespace ksv {

struct NumberedQueryEntry
{
    int number = 0;
    NumberedQueryRecord record;
};

namespace NumberedQueryStore {

inline constexpr int FirstNumber = 1;
inline constexpr int LastNumber = 150;

// Status codes.
inline constexpr int BadNumber = 1;
inline constexpr int NumberTaken = 2;
inline constexpr int NoSuchQuery = 3;
inline constexpr int NotWritten = 4;

// "12" (blanks around allowed) gives 12; anything else, "012", "+3", 0 or 151 included, nothing.
std::optional<int> parseNumber(const QString& text);
// Also the message to show.
Result<int> number(const QString& text);
QString sectionName(int number);

// The numbered queries in the order of their numbers. A section whose name is not written as a
// plain number ("07") is no numbered query the runner's TOUS runs: not listed, never touched.
QList<NumberedQueryEntry> list(const IniDocument& settings);
bool exists(const IniDocument& settings, int number);
// The lowest number without a query; 0 when all are used.
int firstFreeNumber(const IniDocument& settings);

// Saves a query the editor loaded as before and now holds as after: only the keys that differ
// are written. With newQuery the section must not exist yet (someone may have made it meanwhile)
// and every key is written.
Status save(const QString& settingsPath, int number, const NumberedQueryRecord& before,
            const NumberedQueryRecord& after, bool newQuery);
// A new section "to" with the key lines of "from".
Status copy(const QString& settingsPath, int from, int to);
// The section "from" becomes "to", in place, with all its lines.
Status renumber(const QString& settingsPath, int from, int to);
Status remove(const QString& settingsPath, int number);

} // namespace NumberedQueryStore

} // namespace ksv
