/*
 * Case-folds the pattern once. Matching then tries the whole mask, then the mask without a
 * trailing ".*", then the mask without a trailing "." for names that have no dot.
 */
#include "DosMask.h"

namespace ksv {

DosMask::DosMask(const QString& pattern) : m_pattern(pattern), m_folded(pattern.toCaseFolded())
{
    // "*" and "*.*" accept every name, so they skip matching altogether.
    m_matchesAll = m_folded == QLatin1String("*") || m_folded == QLatin1String("*.*");
}

bool DosMask::hasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool DosMask::matches(QStringView name) const
{
    if (m_matchesAll)
        return true;
    if (m_folded.isEmpty())
        return false;
    const QString folded = name.toString().toCaseFolded();
    const QStringView pattern(m_folded);
    if (matchFrom(pattern, folded))
        return true;
    // Example: "readme.*" fails on "readme" as a whole; "readme" alone then matches.
    if (pattern.endsWith(QLatin1String(".*")) && matchFrom(pattern.chopped(2), folded))
        return true;
    return pattern.endsWith(u'.') && !folded.contains(u'.') && matchFrom(pattern.chopped(1), folded);
}

bool DosMask::matchFrom(QStringView pattern, QStringView name)
{
    // One back-tracking point, at the last "*" met: linear for the masks people write.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        // Example: "a*c" against "abcc". The star is recorded at n=1. 'c' fails on 'b', so the
        // star absorbs "b". Next, "c" matches at n=2, but the name is not used up. Backtracking
        // again, the star absorbs "bc", and the last 'c' matches.
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starPattern >= 0) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars may match nothing: "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace ksv
