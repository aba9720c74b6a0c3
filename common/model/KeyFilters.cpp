/*
 * Decides which characters the archive-name and target-path fields accept, either one keystroke at
 * a time or a whole pasted text at once.
 */
#include "KeyFilters.h"

namespace ksv::KeyFilters {

namespace {

bool allowed(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 8 || u == 13 || u == ' ')
        return true;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    return u < 128 && QStringLiteral("!#$&*-.:@\\_~").contains(c);
}

} // namespace

QChar nameKey(QChar c)
{
    return allowed(c) ? c : QChar(Refused);
}

bool nameText(const QString& text)
{
    for (const QChar c : text) {
        // Backspace and Enter pass as keystrokes but are refused inside pasted text.
        if (c.unicode() == 8 || c.unicode() == 13 || !allowed(c))
            return false;
    }
    return true;
}

} // namespace ksv::KeyFilters
