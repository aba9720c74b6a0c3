#pragma once

#include <QString>

// Paths as the archive manager handles them: in the system's DOS form when a drive holds them
// ("C:\Data\a.zip"), native otherwise.
namespace ksv::ManagerPaths {

// Path with its extension (the text after the last dot of its last component) replaced by
// extension (given with its dot), or with extension added when it has none.
QString changeExtension(const QString& path, const QString& extension);
// The file part of a path (after its last "\" or "/").
QString fileNamePart(const QString& path);
// Native path of a DOS or native path; empty for an unknown drive or a drive without medium.
QString native(const QString& path);
bool fileExists(const QString& path);
bool folderExists(const QString& path);
// The DOS form of a native path when a drive holds it, else the path as given.
QString shown(const QString& path);
// A path named on the command line: relative paths are taken from the current folder, then
// the long form (package GetShellPathName).
QString longForm(const QString& path);

// The characters a folder combo takes from the keyboard: Backspace, Enter, space, the letters
// A to Z and a to z, the digits and @ ! # $ & * - . : \ _ ~. Any other key is discarded.
bool isPathKey(QChar key);

} // namespace ksv::ManagerPaths
