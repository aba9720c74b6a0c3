/*
 * Matches names against a DOS wildcard pattern: the constructor turns each * into .* and each ?
 * into one character, escapes every other character and anchors the result, so the whole name must
 * match, ignoring case. The patterns "*" and "*.*" skip the regular expression and match every
 * name, including names without a dot.
 */
#include "DosMask.h"

namespace ksv {

DosMask::DosMask(const QString& pattern) : m_pattern(pattern)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
        m_matchesAll = true;
        return;
    }
    QString expression;
    expression.reserve(pattern.size() * 2 + 4);
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // DotMatchesEverything lets * and ? also match a line break inside a name.
    m_regex = QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                 QRegularExpression::CaseInsensitiveOption |
                                     QRegularExpression::DotMatchesEverythingOption);
    m_regex.optimize();
}

bool DosMask::matches(const QString& name) const
{
    if (m_matchesAll)
        return true;
    return m_regex.match(name).hasMatch();
}

bool DosMask::hasWildcards(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

} // namespace ksv
