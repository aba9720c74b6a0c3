#pragma once

// Files and bytes for tests: writing fixtures, reading results, incompressible data, times.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ksv::test {

// Writes bytes to path (creating its folder, replacing the file). A failure fails the running
// test with the path in the message, and returns false.
bool writeFile(const QString& path, const QByteArray& bytes);
// The same with text written as UTF-8.
bool writeText(const QString& path, const QString& text);

// The bytes of a file; empty when it is missing or unreadable.
QByteArray readFile(const QString& path);
// The bytes of a file, or "<missing>" when it cannot be read: a comparison with expected bytes
// (even empty ones) then fails when the file is not there.
QByteArray readFileOrMissing(const QString& path);
// The text of a file read as UTF-8; empty when it is missing.
QString readText(const QString& path);
// The lines of a text file ("\n" ends a line; a last empty line is dropped, inner ones kept).
QStringList readLines(const QString& path);

// Bytes that do not compress, the same for the same seed.
QByteArray randomBytes(qsizetype size, quint32 seed = 7);

// Sets the modification time of an existing file; false when it cannot.
bool setModifiedTime(const QString& path, const QDateTime& when);

// Total size of the files below a folder, hidden ones included.
qint64 folderSize(const QString& folder);
// Every entry of a folder (hidden ones too), sorted by name: shows temporary leftovers.
QStringList folderEntries(const QString& folder);
// Bytes the file system holding folder still gives a plain user; -1 when unknown.
qint64 availableBytes(const QString& folder);

} // namespace ksv::test
