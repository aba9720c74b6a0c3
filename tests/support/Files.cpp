/*
 * Helpers for tests that create fixture files, read results back, make reproducible data, stamp
 * modification times and measure folders and free space. Writing goes through writeFile, which
 * reports a failure to the running QTest test, while the readers never fail and give empty bytes
 * or "<missing>" instead. The text helpers wrap the byte helpers with UTF-8.
 */
#include "support/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <sys/statvfs.h>

namespace ksv::test {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folder is created first, so a fixture deep inside a fresh sandbox can be written
    // without preparing its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, like an open or flush error; qVerify(false) records the
    // path and the file's error in the running test but does not leave the caller, hence the
    // returned bool.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        QTest::qVerify(false, "writeFile", qPrintable(path + QStringLiteral(": ") + file.errorString()),
                       __FILE__, __LINE__);
    return written;
}

bool writeText(const QString& path, const QString& text)
{
    return writeFile(path, text.toUtf8());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readFileOrMissing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString readText(const QString& path)
{
    return QString::fromUtf8(readFile(path));
}

QStringList readLines(const QString& path)
{
    QStringList lines = readText(path).split(QLatin1Char('\n'));
    // Example: "a\nb\n" splits into "a", "b", "" and the trailing empty entry is dropped; "a\n\nb"
    // keeps its inner empty line; an empty or missing file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The generator is seeded, so the same seed and size always give the same bytes, and
    // bounded(256) spreads them over 0 to 255.
    QRandomGenerator random(seed);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

bool setModifiedTime(const QString& path, const QDateTime& when)
{
    // Opened for appending: the stamp must come after the last write, which would change it again.
    QFile file(path);
    return file.open(QIODevice::Append) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    // Subdirectories are searched too, but only files are counted, so folders add nothing to the
    // total.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

qint64 availableBytes(const QString& folder)
{
    struct statvfs st
    {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    // f_bavail counts the blocks left to a non-privileged user, in units of f_frsize: 1000 blocks
    // of 4096 bytes give 4096000.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

} // namespace ksv::test
