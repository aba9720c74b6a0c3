/*
 * Adds, copies, renumbers and removes the numbered query sections of the settings file, and lists
 * and looks them up in a loaded document. Every change goes through edit, which hands its lambda a
 * copy of the document read under the file's lock. The lambda runs the existence and range checks
 * against that fresh copy, and only then changes it. So a number that another program took or
 * removed since the editor loaded the file is refused with a status code instead of overwriting
 * it.
 */
#include "NumberedQueryStore.h"

#include "ConfigTexts.h"
#include "Drives.h"
#include "IniFile.h"

#include <algorithm>
#include <functional>

namespace ksv::NumberedQueryStore {

namespace {

Status notWritten(const QString& settingsPath)
{
    return Status::failure(NotWritten,
                           ConfigTexts::notSaved(DosPath::fromNative(settingsPath).value_or(settingsPath)));
}

// Applies change to the file in one atomic write. change returns the status of its checks; when
// they fail nothing is written.
Status edit(const QString& settingsPath, const std::function<Status(IniDocument&)>& change)
{
    // Stays default until the lambda runs; update is expected to call it before returning, so
    // checked holds the lambda's status when it is read below.
    Status checked;
    IniFile file(settingsPath);
    const bool written = file.update([&](IniDocument& doc) {
        // The change works on a copy so that a failed check leaves doc, and so the file, unchanged
        // even when the lambda already altered some keys.
        IniDocument edited = doc;
        checked = change(edited);
        if (checked)
            doc = edited;
    });
    // A failed check is reported before the write result, so the user sees why nothing changed
    // rather than a generic not-saved message.
    if (!checked)
        return checked;
    return written ? Status::ok() : notWritten(settingsPath);
}

Status checkRange(int number)
{
    // Example: 0 and 151 fail with BadNumber; 1 and 150 pass.
    if (number < FirstNumber || number > LastNumber)
        return Status::failure(BadNumber, ConfigTexts::numberRange());
    return {};
}

Status mustExist(const IniDocument& doc, int number)
{
    if (!exists(doc, number))
        return Status::failure(NoSuchQuery, ConfigTexts::noSuchQuery(number));
    return {};
}

// The range is checked only for a number about to be taken, so no section outside 1 to 150 is ever
// created.
Status mustBeFree(const IniDocument& doc, int number)
{
    if (Status range = checkRange(number); !range)
        return range;
    if (exists(doc, number))
        return Status::failure(NumberTaken, ConfigTexts::numberTaken(number));
    return {};
}

} // namespace

std::optional<int> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Rejecting a leading zero refuses both "0" and "012"; more than three characters cannot be in
    // range. Example: " 42 " trims to "42" and passes these tests.
    if (t.isEmpty() || t.size() > 3 || t.startsWith(QLatin1Char('0')))
        return std::nullopt;
    // Only ASCII digits pass, so "+3" and "-1" end here before toInt could accept a sign.
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int n = t.toInt();
    if (n < FirstNumber || n > LastNumber)
        return std::nullopt;
    return n;
}

Result<int> number(const QString& text)
{
    if (const auto n = parseNumber(text))
        return *n;
    return Status::failure(BadNumber, ConfigTexts::numberRange());
}

QString sectionName(int number)
{
    return QString::number(number);
}

QList<NumberedQueryEntry> list(const IniDocument& settings)
{
    QList<NumberedQueryEntry> out;
    QList<int> seen;
    for (const QString& section : settings.sections()) {
        const auto n = parseNumber(section);
        // A section named " 7" parses after trimming but is skipped, as is a second section with
        // the same number; the first one met is listed.
        if (!n || section.trimmed() != section || seen.contains(*n))
            continue;
        seen.append(*n);
        out.append({*n, NumberedQueryRecord::read(settings, section)});
    }
    // Duplicates are already dropped, so numbers are distinct and the order does not depend on
    // sort stability.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return out;
}

bool exists(const IniDocument& settings, int number)
{
    return settings.hasSection(sectionName(number));
}

int firstFreeNumber(const IniDocument& settings)
{
    // Example: sections 1, 2 and 4 give 3.
    for (int n = FirstNumber; n <= LastNumber; ++n) {
        if (!exists(settings, n))
            return n;
    }
    return 0;
}

Status save(const QString& settingsPath, int number, const NumberedQueryRecord& before,
            const NumberedQueryRecord& after, bool newQuery)
{
    return edit(settingsPath, [&](IniDocument& doc) {
        // A new query needs a free, in-range number; an edited one needs its section still
        // present.
        const Status allowed = newQuery ? mustBeFree(doc, number) : mustExist(doc, number);
        if (allowed)
            after.write(doc, sectionName(number), before, newQuery);
        return allowed;
    });
}

Status copy(const QString& settingsPath, int from, int to)
{
    return edit(settingsPath, [&](IniDocument& doc) {
        Status allowed = mustExist(doc, from);
        if (allowed)
            allowed = mustBeFree(doc, to);
        if (!allowed)
            return allowed;
        const QString target = sectionName(to);
        // A key repeated in the source section is written once, with the value of its first line.
        for (const auto& [key, value] : doc.sectionLines(sectionName(from))) {
            if (!doc.hasKey(target, key))
                doc.setValue(target, key, value);
        }
        // An empty section is still a query number in use.
        if (!doc.hasSection(target))
            doc.setValue(target, QueryKeys::data, QString());
        return Status::ok();
    });
}

Status renumber(const QString& settingsPath, int from, int to)
{
    return edit(settingsPath, [&](IniDocument& doc) {
        Status allowed = mustExist(doc, from);
        if (allowed)
            allowed = mustBeFree(doc, to);
        if (allowed)
            doc.renameSection(sectionName(from), sectionName(to));
        return allowed;
    });
}

Status remove(const QString& settingsPath, int number)
{
    return edit(settingsPath, [&](IniDocument& doc) {
        const Status allowed = mustExist(doc, number);
        if (allowed)
            doc.removeSection(sectionName(number));
        return allowed;
    });
}

} // namespace ksv::NumberedQueryStore
