/*
 * Builds text for desktop-entry files: Exec arguments with two layers of escaping, and string
 * values kept on one line.
 */
#include "DesktopEntry.h"

namespace ksv::DesktopEntry {

QString execArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Backslashes are doubled after the first escapes, so a$b becomes "a\$b" and then "a\\$b" in
    // the file.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return quoted;
}

QString stringValue(const QString& text)
{
    QString v = text;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\n'), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1String(" "));
    return v;
}

} // namespace ksv::DesktopEntry
