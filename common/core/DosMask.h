#pragma once

#include <QString>
#include <QStringView>

namespace ksv {

// The one file mask of the system, as its file searches have always read masks ("C:\Data\*.doc",
// "ZipTmp*.*", the filter of a query): used by the ZIP engine, the split container, the file
// search, the run-time package routines and the runner alike.
//
// - Letter case is ignored.
// - "*" stands for any run of characters (none included, dots included), "?" for exactly one.
//   Every other character stands for itself ("[", "]" and "\" included).
// - A mask ending in ".*" also matches the name without that extension: "*.*" matches every
//   name, with or without a dot, "ZipTmp*.*" also "ZipTmp2", "readme.*" also "readme".
// - A mask ending in "." matches names without any dot: "readme." matches "readme", "*." every
//   name without extension.
// - An empty mask matches no name.
class DosMask
{
public:
    DosMask() = default;
    explicit DosMask(const QString& pattern);

    bool matches(QStringView name) const;
    const QString& pattern() const { return m_pattern; }

    static bool matches(const QString& pattern, QStringView name) { return DosMask(pattern).matches(name); }
    // Whether a text holds "*" or "?" (a mask rather than one name).
    static bool hasWildcards(QStringView text);

private:
    static bool matchFrom(QStringView pattern, QStringView name);

    QString m_pattern;
    QString m_folded; // the pattern, case-folded
    bool m_matchesAll = false;
};

} // namespace ksv
