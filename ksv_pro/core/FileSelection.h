#pragma once

#include "EditedQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ksv {

// The lists of the file selection dialog without its widgets: the save list of pairs (shown
// entry, stored entry) that stay together through every operation, and the exclusion list.
// Duplicates are found without regard to case. Positions are list rows, from 0.
//
// Entries (F a folder ending with "\", M the filter, N a file name, P and S "1" or "0" for
// "Pathnames" and "Sub directories"):
//   folder with filter: shown F + M, stored F + M + "<>" + P + S
//   single file:        shown and stored F + N (after a flag change: F + N + "<>" + P + S)
//   exclusion:          F + M or F + N
class FileSelection
{
public:
    const QList<SelectionPair>& saveList() const { return m_saved; }
    const QStringList& excludeList() const { return m_excluded; }
    bool isSorted() const { return m_sorted; }

    // Empties the save list and the exclusion list (sorting, once chosen, stays).
    void clear();
    // Replaces both lists (a query was loaded); sorted when sorting was chosen.
    void load(const QList<SelectionPair>& saved, const QStringList& excluded);

    // "Save =>" with no file selected: the folder with the filter. Returns the row of the new pair,
    // or -1 when an equal shown entry is listed already.
    int addFolder(const QString& folder, const QString& mask, bool storePath, bool subDirs);
    // "Save =>" for one selected file; -1 when listed already.
    int addFile(const QString& folder, const QString& name);
    // "Ignore =>": one exclusion (F + M or F + N); -1 when listed already.
    int exclude(const QString& entry);

    // "Remove <==": the pairs and exclusions at these rows.
    void removeSaved(QList<int> rows);
    void removeExcluded(QList<int> rows);

    // "Sort list": by shown entry, without regard to case; later additions keep the order.
    void sort();

    // A flag box clicked: the stored entries of the pairs at these rows become shown entry +
    // "<>" + P + S (single files gain the suffix).
    void setFlags(const QList<int>& rows, bool storePath, bool subDirs);

    // "<>" + P + S, always four characters.
    static QString suffix(bool storePath, bool subDirs);
    // The flags a stored entry carries (the two characters after its "<>", "1" meaning on), or
    // nullopt without "<>". "Sub directories" on brings "Pathnames" with it, as a click on the
    // entry shows them.
    static std::optional<std::pair<bool, bool>> flagsOf(const QString& stored);

    // Hints of the lists for the entry clicked.
    static QString savedEntryHint(const QString& shown, bool storePath, bool subDirs);
    static QString excludedEntryHint(const QString& entry);
    static QString removeHint(const QString& entry);

private:
    int insertSaved(const SelectionPair& pair);
    bool savedContains(const QString& shown) const;

    QList<SelectionPair> m_saved;
    QStringList m_excluded;
    bool m_sorted = false;
};

} // namespace ksv
