#pragma once

#include <QString>

// Pieces of the freedesktop desktop-entry format the suite writes (query launchers, the file
// type registration).
namespace ksv::DesktopEntry {

// One argument of an Exec key: quoted, with the characters the format reserves escaped, and then
// escaped once more as a string value ("%" doubled).
QString execArgument(const QString& argument);
// A string value on one line, backslashes escaped.
QString stringValue(const QString& text);

} // namespace ksv::DesktopEntry
