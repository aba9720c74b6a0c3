/*
 * Small path helpers for the archive manager. Names and extensions are edited on the text alone,
 * existence checks go through NativePath's mapping from DOS to native paths, and a key filter
 * serves folder entry. Both backslash and slash count as separators wherever one is sought.
 */
#include "ManagerPaths.h"

#include "NativePath.h"
#include "PackagePaths.h"

#include "Drives.h"

#include <QDir>
#include <QFileInfo>

namespace ksv::ManagerPaths {

namespace {

// Returns -1 when there is no separator, so fileNamePart then returns the whole path.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString changeExtension(const QString& path, const QString& extension)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder, so "C:\a.b\file" with ".zip" gives
    // "C:\a.b\file.zip".
    if (dot < 0 || dot < lastSeparator(path))
        return path + extension;
    return path.left(dot) + extension;
}

QString fileNamePart(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString native(const QString& path)
{
    return NativePath::of(path);
}

bool fileExists(const QString& path)
{
    const QString file = native(path);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

bool folderExists(const QString& path)
{
    const QString folder = native(path);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

QString shown(const QString& path)
{
    return NativePath::toDos(path);
}

QString longForm(const QString& path)
{
    QString absolute = path;
    // Leaves POSIX-absolute and DOS-absolute paths, and the empty path, as they are.
    if (!absolute.isEmpty() && !absolute.startsWith(QLatin1Char('/')) && !DosPath::isDosAbsolute(absolute))
        absolute = QDir::cleanPath(QDir::current().absoluteFilePath(absolute));
    return GetShellPathName(absolute);
}

bool isPathKey(QChar key)
{
    const char16_t c = key.unicode();
    // Character 8 is Backspace and 13 is Enter.
    if (c == 8 || c == 13 || c == ' ')
        return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return QStringView(u"@!#$&*-.:\\_~").contains(key);
}

} // namespace ksv::ManagerPaths
