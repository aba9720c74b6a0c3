/*
 * Reads and writes the freedesktop MIME association files with a small line parser. readLines
 * splits a file into lines, isSection tracks "[name]" headers, and idsIn collects the
 * semicolon-separated ids listed for one key in one section. fromFiles searches in three tiers:
 * mimeapps.list files, then defaults.list, then mimeinfo.cache. It returns the first id whose
 * desktop file desktopFile can find. setDefault rewrites only the matching entry in the user's
 * config mimeapps.list and saves the file through AtomicFile.
 */
#include "MimeDefaults.h"

#include "AtomicFile.h"
#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ksv::MimeDefaults {

namespace {

const QString DefaultSection = QStringLiteral("Default Applications");

// A missing or unreadable file gives an empty list, which reads as a file with no entries. A CR
// left by CRLF line endings is dropped from each line.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Any trimmed line in brackets is a header. *name is written only when true is returned.
bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// The ids a section lists for mimeType, in order (MIME types compare without regard to case).
QStringList idsIn(const QString& path, const QString& section, const QString& mimeType)
{
    QStringList ids;
    QString current;
    for (const QString& line : readLines(path)) {
        QString name;
        if (isSection(line, &name)) {
            current = name;
            continue;
        }
        if (current != section)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(mimeType, Qt::CaseInsensitive) != 0)
            continue;
        // Every matching key in the section contributes, in file order:
        // "text/plain=a.desktop;b.desktop;" gives a.desktop, b.desktop.
        for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        }
    }
    return ids;
}

// The desktops named by XDG_CURRENT_DESKTOP, lower case, in order.
QStringList currentDesktops()
{
    QStringList desktops;
    // "ubuntu:GNOME" gives ubuntu and then gnome, so ubuntu-mimeapps.list is read before
    // gnome-mimeapps.list.
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    return desktops;
}

// The association files in the order they are read.
QStringList mimeappsFiles()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders += applicationFolders();
    const QStringList desktops = currentDesktops();
    QStringList files;
    // Config folders come before application folders, and inside each folder the desktop-specific
    // files come before the plain one.
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& desktop : desktops)
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

} // namespace

QStringList applicationFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/applications");
    // A data folder that is listed twice is searched only once.
    folders.removeDuplicates();
    return folders;
}

QString desktopFile(const QString& desktopId)
{
    // Ids containing "/" are rejected, so an id cannot name a path outside the application
    // folders.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return {};
    for (const QString& folder : applicationFolders()) {
        const QString direct = folder + QLatin1Char('/') + desktopId;
        if (QFileInfo(direct).isFile())
            return direct;
        // "kde-foo.desktop" is the id of "kde/foo.desktop".
        QString nested = desktopId;
        // Each dash after the first character is turned into "/" on its own, from left to right.
        // "kde-foo-bar.desktop" tries "kde/foo-bar.desktop" and then "kde-foo/bar.desktop".
        for (qsizetype dash = nested.indexOf(QLatin1Char('-')); dash > 0;
             dash = nested.indexOf(QLatin1Char('-'), dash + 1)) {
            QString candidate = nested;
            candidate[dash] = QLatin1Char('/');
            if (QFileInfo(folder + QLatin1Char('/') + candidate).isFile())
                return folder + QLatin1Char('/') + candidate;
        }
    }
    return {};
}

QString applicationName(const QString& desktopId)
{
    QString fallback = desktopId;
    if (fallback.endsWith(QLatin1String(".desktop")))
        fallback.chop(8);
    const QString file = desktopFile(desktopId);
    if (file.isEmpty())
        return fallback;
    QString current;
    for (const QString& line : readLines(file)) {
        QString name;
        if (isSection(line, &name)) {
            current = name;
            continue;
        }
        // Only the plain "Name=" key of [Desktop Entry] matches; localised keys such as
        // "Name[de]=" do not. An empty value falls back to the id.
        if (current == QLatin1String("Desktop Entry") && line.startsWith(QLatin1String("Name="))) {
            const QString value = line.mid(5).trimmed();
            return value.isEmpty() ? fallback : value;
        }
    }
    return fallback;
}

QString fromFiles(const QString& mimeType)
{
    // Ids whose desktop file is not installed are skipped, and the first installed one wins.
    for (const QString& file : mimeappsFiles()) {
        for (const QString& id : idsIn(file, DefaultSection, mimeType)) {
            if (!desktopFile(id).isEmpty())
                return id;
        }
    }
    const QStringList folders = applicationFolders();
    for (const QString& folder : folders) {
        for (const QString& id : idsIn(folder + QStringLiteral("/defaults.list"), DefaultSection, mimeType)) {
            if (!desktopFile(id).isEmpty())
                return id;
        }
    }
    for (const QString& folder : folders) {
        for (const QString& id :
             idsIn(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType)) {
            if (!desktopFile(id).isEmpty())
                return id;
        }
    }
    return {};
}

bool setDefault(const QString& mimeType, const QString& desktopId)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = folder + QStringLiteral("/mimeapps.list");
    // Only the user's writable config location is changed; the folder is created when it is
    // missing.
    QDir().mkpath(folder);
    QFile file(path);
    QByteArray original;
    if (file.exists()) {
        // An existing file that cannot be read is left alone rather than overwritten.
        if (!file.open(QIODevice::ReadOnly)) {
            WriteFailures::report(path, QStringLiteral("the file cannot be read"));
            return false;
        }
        original = file.readAll();
        file.close();
    }
    // Only the entry of the type changes; the user's other lines keep their bytes.
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    QStringList lines = QString::fromUtf8(original).split(QLatin1Char('\n'));
    const bool finalNewline = original.isEmpty() || original.endsWith('\n');
    // The empty element after a final newline is dropped so that the join adds the newline back
    // once: "a\nb\n" splits into a, b, "" and rejoins as "a\nb\n".
    if (finalNewline && !lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    bool replaced = false;
    QString current;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSection(lines.at(i), &name)) {
            current = name;
            if (name == DefaultSection)
                sectionAt = i;
            continue;
        }
        if (current != DefaultSection)
            continue;
        // insertAt follows the last non-blank line of the section, so an added entry goes after
        // the existing entries and before any blank lines.
        if (!lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        if (eq > 0 && lines.at(i).left(eq).trimmed().compare(mimeType, Qt::CaseInsensitive) == 0) {
            // A trailing CR is kept so that a file with CRLF line endings keeps them.
            const bool crlf = lines.at(i).endsWith(QLatin1Char('\r'));
            lines[i] = entry + (crlf ? QStringLiteral("\r") : QString());
            replaced = true;
            // Only the first matching key is replaced; any later duplicates stay as they are.
            break;
        }
    }
    if (!replaced) {
        if (sectionAt < 0) {
            // A blank line separates the new section from the text before it.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + DefaultSection + QLatin1Char(']') << entry;
        } else {
            // In a section with no entries, the new entry goes directly after the header.
            lines.insert(insertAt < 0 ? sectionAt + 1 : insertAt, entry);
        }
    }
    const QByteArray data = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    // Nothing is written when the entry already reads exactly the same.
    if (data == original)
        return true;
    const Status written = AtomicFile::writeFile(path, data);
    if (!written)
        WriteFailures::report(path, WriteFailures::reasonOf(written.code()));
    return written.isOk();
}

} // namespace ksv::MimeDefaults
