/*
 * Keeps the dialog's save list of shown/stored pairs and its exclusion list in step with the
 * buttons. Every addition first checks for a case-insensitive duplicate, then returns the new row,
 * or -1 if it is refused. Once sorting is on, insertSaved places each new pair by binary search,
 * so the save list stays ordered without being sorted again. Removals take rows in any order and
 * may repeat them. The static helpers build and parse the four-character flag suffix of stored
 * entries and compose the hint texts.
 */
#include "FileSelection.h"

#include "AddFormTexts.h"

#include <algorithm>

namespace ksv {

namespace {

// Compares shown entries only and ignores case, so "B.ksv" ranks with "b.ksv"; the stored flags
// never affect the order.
bool lessShown(const SelectionPair& a, const SelectionPair& b)
{
    return a.shown.compare(b.shown, Qt::CaseInsensitive) < 0;
}

void removeRows(auto& list, QList<int> rows)
{
    // From the last row to the first, so the rows still to remove keep their places.
    std::sort(rows.begin(), rows.end());
    // Repeated rows are dropped. Otherwise rows {3, 3} would remove row 3 and then also the pair
    // that moved up into it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Rows out of range are skipped without notice.
        if (*it >= 0 && *it < list.size())
            list.removeAt(*it);
    }
}

} // namespace

void FileSelection::clear()
{
    m_saved.clear();
    m_excluded.clear();
}

void FileSelection::load(const QList<SelectionPair>& saved, const QStringList& excluded)
{
    m_saved = saved;
    m_excluded = excluded;
    // Sorting stays chosen across loads, so a loaded list is put in order here. The sort is
    // stable, so pairs that compare equal keep their loaded order.
    if (m_sorted)
        std::stable_sort(m_saved.begin(), m_saved.end(), lessShown);
}

bool FileSelection::savedContains(const QString& shown) const
{
    return std::any_of(m_saved.cbegin(), m_saved.cend(), [&](const SelectionPair& p) {
        return p.shown.compare(shown, Qt::CaseInsensitive) == 0;
    });
}

int FileSelection::insertSaved(const SelectionPair& pair)
{
    // Only shown entries are compared, so the same folder and filter with other flags is refused.
    if (savedContains(pair.shown))
        return -1;
    if (!m_sorted) {
        m_saved.append(pair);
        return int(m_saved.size() - 1);
    }
    // The duplicate check above leaves no equal entry, so this finds the first greater one.
    // Inserting "b.ksv" into [a.ksv, C.ksv] gives row 1.
    const auto at = std::upper_bound(m_saved.begin(), m_saved.end(), pair, lessShown);
    const int row = int(at - m_saved.begin());
    m_saved.insert(row, pair);
    return row;
}

int FileSelection::addFolder(const QString& folder, const QString& mask, bool storePath, bool subDirs)
{
    const QString entry = folder + mask;
    // A folder entry stores its flags from the start: "C:\q\" + "*.ksv" with both flags on is
    // stored as "C:\q\*.ksv<>11".
    return insertSaved({entry, entry + suffix(storePath, subDirs)});
}

int FileSelection::addFile(const QString& folder, const QString& name)
{
    const QString entry = folder + name;
    return insertSaved({entry, entry});
}

int FileSelection::exclude(const QString& entry)
{
    // Exclusions are never sorted; a new one always goes to the end.
    if (m_excluded.contains(entry, Qt::CaseInsensitive))
        return -1;
    m_excluded.append(entry);
    return int(m_excluded.size() - 1);
}

void FileSelection::removeSaved(QList<int> rows)
{
    removeRows(m_saved, std::move(rows));
}

void FileSelection::removeExcluded(QList<int> rows)
{
    removeRows(m_excluded, std::move(rows));
}

void FileSelection::sort()
{
    m_sorted = true;
    std::stable_sort(m_saved.begin(), m_saved.end(), lessShown);
}

void FileSelection::setFlags(const QList<int>& rows, bool storePath, bool subDirs)
{
    for (const int row : rows) {
        if (row >= 0 && row < m_saved.size())
            m_saved[row].stored = m_saved[row].shown + suffix(storePath, subDirs);
    }
}

QString FileSelection::suffix(bool storePath, bool subDirs)
{
    return QStringLiteral("<>") + (storePath ? QLatin1Char('1') : QLatin1Char('0')) +
           (subDirs ? QLatin1Char('1') : QLatin1Char('0'));
}

std::optional<std::pair<bool, bool>> FileSelection::flagsOf(const QString& stored)
{
    // The last "<>" counts, so a "<>" inside the entry itself is passed over.
    const qsizetype mark = stored.lastIndexOf(QLatin1String("<>"));
    if (mark < 0)
        return std::nullopt;
    // This may yield fewer than two characters; a missing character reads as off, so "x<>1" gives
    // (true, false).
    const QString flags = stored.mid(mark + 2, 2);
    const bool subDirs = flags.size() > 1 && flags.at(1) == QLatin1Char('1');
    // "x<>01" gives (true, true): subdirectories switch pathnames on.
    const bool storePath = (!flags.isEmpty() && flags.at(0) == QLatin1Char('1')) || subDirs;
    return std::make_pair(storePath, subDirs);
}

QString FileSelection::savedEntryHint(const QString& shown, bool storePath, bool subDirs)
{
    QString hint = shown;
    if (storePath)
        hint += AddFormTexts::withPathnames();
    if (subDirs)
        hint += AddFormTexts::withSubdirectories();
    return hint;
}

QString FileSelection::excludedEntryHint(const QString& entry)
{
    // An entry holding "*" gets the directory-exclusion text appended; any other entry is shown
    // unchanged.
    return entry.contains(QLatin1Char('*')) ? entry + AddFormTexts::exclusionOfDirectory() : entry;
}

QString FileSelection::removeHint(const QString& entry)
{
    return AddFormTexts::removeFromList() + entry;
}

} // namespace ksv
