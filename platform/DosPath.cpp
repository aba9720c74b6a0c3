// Conversion between the system's DOS paths and native paths through the drive table.
#include "Drives.h"

#include "PlatformEnvironment.h"
#include "PlatformTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ksv::DosPath {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool hasDriveLetter(const QString& path)
{
    // Only ASCII letters count, so "é:x" has no drive. "C:" alone qualifies here, while
    // isDosAbsolute also needs a separator after the colon.
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() &&
           path.at(0).unicode() < 128;
}

QString joinNative(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The entry of folder called name: exactly, else without regard to case; empty when none.
QString matchEntry(const QString& folder, const QString& name)
{
    const QString exact = joinNative(folder, name);
    // isSymLink is checked as well, so a link whose target is missing still matches exactly;
    // exists follows links and would miss it.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    // Falls back to a case-insensitive scan in name order. When entries differ only in case, the
    // first in that order wins.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinNative(folder, entry);
    }
    return {};
}

} // namespace

bool isDosAbsolute(const QString& path)
{
    return hasDriveLetter(path) && path.size() >= 3 && isSeparator(path.at(2));
}

QChar driveLetter(const QString& dosPath)
{
    return hasDriveLetter(dosPath) ? dosPath.at(0).toUpper() : QChar();
}

QString toNative(const QString& dosPath)
{
    // Without a drive letter only the separators change, so "a\b" becomes the relative path "a/b".
    if (!hasDriveLetter(dosPath)) {
        QString native = dosPath;
        native.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return native;
    }
    const QChar letter = driveLetter(dosPath);
    const DriveServices& services = driveServices();
    const auto info = services.drive(letter);
    // An unknown drive, or a drive with no medium, gives an empty path, which callers take as
    // failure.
    if (!info || !services.mediumPresent(letter))
        return {};

    // "C:x" is taken as "C:\x": there is no current folder per drive.
    const QString rest = dosPath.mid(2);
    const bool trailingSeparator = !rest.isEmpty() && isSeparator(rest.back());
    QStringList components;
    // "." is dropped, and ".." removes the previous component but never climbs above the drive
    // root: "C:\..\x" becomes root/x.
    for (const QString& part :
         rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components << part;
    }

    QString native = info->root;
    bool resolving = true;
    // Each component is matched to an existing entry so that the disk's own case is kept. After
    // the first missing one, the rest are joined as written. With root "/srv/c" holding "Data",
    // "C:\DATA\new\f" gives "/srv/c/Data/new/f".
    for (const QString& component : components) {
        if (resolving) {
            const QString match = matchEntry(native, component);
            if (!match.isEmpty()) {
                native = match;
                continue;
            }
            resolving = false; // nothing below a missing entry can exist
        }
        native = joinNative(native, component);
    }
    if (trailingSeparator && !native.endsWith(QLatin1Char('/')))
        native += QLatin1Char('/');
    return native;
}

std::optional<QString> fromNative(const QString& nativePath)
{
    if (nativePath.isEmpty())
        return std::nullopt;
    const QString absolute =
        QDir::isAbsolutePath(nativePath) ? nativePath : QDir::current().absoluteFilePath(nativePath);
    // The trailing slash is noted before cleanPath removes it, so "/srv/c/a/" can come back as
    // "C:\a\".
    const bool trailingSeparator = absolute.size() > 1 && absolute.endsWith(QLatin1Char('/'));
    const QString clean = QDir::cleanPath(absolute);

    std::optional<DriveInfo> best;
    for (const DriveInfo& info : driveServices().drives()) {
        const QString& root = info.root;
        // The longest containing root wins, so a drive at "/srv/c/sub" beats one at "/srv/c" for
        // paths below it. A root of "/" contains every path.
        const bool inside =
            clean == root || root == QLatin1String("/") || clean.startsWith(root + QLatin1Char('/'));
        if (inside && (!best || root.size() > best->root.size()))
            best = info;
    }
    if (!best)
        return std::nullopt;

    // With root "/srv/c" and clean path "/srv/c/a/b", rest becomes "a\b" and the result is
    // "C:\a\b". The root itself gives "C:\".
    QString rest = clean.mid(best->root.size());
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString dos = QString(best->letter) + QLatin1String(":\\") + rest;
    if (trailingSeparator && !rest.isEmpty())
        dos += QLatin1Char('\\');
    return dos;
}

std::optional<QString> normalise(const QString& anyPath)
{
    // A drive path is only given an upper-case letter and backslashes; it is not checked against
    // the drive table. Relative text stays relative.
    if (hasDriveLetter(anyPath)) {
        QString dos = anyPath;
        dos[0] = dos.at(0).toUpper();
        dos.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return dos;
    }
    if (anyPath.startsWith(QLatin1Char('/')))
        return fromNative(anyPath);
    QString relative = anyPath;
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return relative;
}

QString outsideDrivesMessage(const QString& nativePath)
{
    return PlatformEnvironment::current().simulated ? PlatformTexts::outsideSimulatedDrives(nativePath)
                                                    : PlatformTexts::outsideDrives(nativePath);
}

bool writable(const QString& dosPath)
{
    const QChar letter = driveLetter(dosPath);
    if (letter.isNull())
        return false;
    const DriveServices& services = driveServices();
    if (!services.drive(letter) || !services.mediumPresent(letter))
        return false;
    // Writable needs a known drive with its medium present, a path that resolves, and a folder the
    // drive services do not report as read-only.
    const QString native = toNative(dosPath);
    return !native.isEmpty() && !services.folderReadOnly(native);
}

} // namespace ksv::DosPath
