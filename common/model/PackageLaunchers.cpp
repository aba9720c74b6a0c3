/*
 * Writes desktop launchers into a folder: one for each non-empty numbered query in the settings
 * file and one for each distinct file listed in its KsvFile section. Each launcher runs the
 * kestrave program with a single argument, which is the query section or the file, and carries a
 * marker line holding that argument. Before writing, launchers in the folder that have the
 * launcher prefix and that marker are deleted, so the folder ends up holding only the current set.
 */
#include "PackageLaunchers.h"

#include "AtomicFile.h"
#include "CommandLauncher.h"
#include "DesktopEntry.h"
#include "IniDocument.h"
#include "NativePath.h"
#include "PackagePaths.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ksv {

namespace {

// Only files containing a line that starts with this key and "=" count as ours and may be deleted.
const QString kMarkerKey = QStringLiteral("X-Kestrave-Query");
const QString kLauncherPrefix = QStringLiteral("kestrave-query-");

QString kestraveExecutable()
{
    // Without a companion program, falls back to "kestrave" beside this program.
    QString exe = ProgramFolder::companionProgram(QStringLiteral("kestrave.exe"));
    if (exe.isEmpty())
        exe = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrave");
    return exe;
}

QString safeFileName(const QString& text)
{
    QString out;
    // "My Backup.ksv" gives "my_backup_ksv": ASCII letters and digits are lowercased, "-" is kept,
    // and anything else becomes "_".
    for (const QChar c : text)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c.toLower()
                                                                                    : QLatin1Char('_');
    return out.left(60);
}

// One launcher to write: its file name in the folder, the Name= and optional Comment= texts, and
// the single argument passed on the Exec line and stored after the marker key.
struct Launcher
{
    QString fileName;
    QString name;
    QString comment;
    QString argument;
};

bool writeLauncher(const QString& folder, const Launcher& l)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + DesktopEntry::stringValue(l.name) + QLatin1Char('\n');
    if (!l.comment.isEmpty())
        text += QStringLiteral("Comment=") + DesktopEntry::stringValue(l.comment) + QLatin1Char('\n');
    // The program and the argument are quoted separately, so spaces in either stay inside one
    // argument.
    text += QStringLiteral("Exec=") + DesktopEntry::execArgument(kestraveExecutable()) + QLatin1Char(' ') +
            DesktopEntry::execArgument(l.argument) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;Archiving;\n");
    text += kMarkerKey + QLatin1Char('=') + DesktopEntry::stringValue(l.argument) + QLatin1Char('\n');

    const QString path = folder + QLatin1Char('/') + l.fileName;
    if (!AtomicFile::writeFile(path, text.toUtf8()))
        return false;
    // Desktops run only launchers marked executable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    return true;
}

bool isOurLauncher(const QString& path)
{
    QFile f(path);
    // An unreadable file is not treated as ours and is left in place.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray marker = kMarkerKey.toUtf8() + '=';
    while (!f.atEnd()) {
        if (f.readLine().startsWith(marker))
            return true;
    }
    return false;
}

} // namespace

int WinExecAndWait32(const QString& Cmd, int Show, bool Wait)
{
    // The window-show mode has no effect; a blank command returns -1 without running anything.
    Q_UNUSED(Show);
    if (Cmd.trimmed().isEmpty())
        return -1;
    return CommandLauncher::run(Cmd, Wait);
}

Result<int> CreerIconesDemarrer2(const QString& Ini, const QString& Dir)
{
    const QString folder = QDir::cleanPath(NativePath::of(Dir));
    // cleanPath leaves an empty mapped path as "" and turns "./" into "."; both are refused.
    if (folder.isEmpty() || folder == QLatin1String("."))
        return Status::failure(1, QStringLiteral("Unknown folder: %1").arg(Dir));
    if (!QDir().mkpath(folder))
        return Status::failure(2, QStringLiteral("Cannot create the folder %1").arg(Dir));

    const IniDocument settings = IniDocument::fromFile(NativePath::of(Ini));
    QList<Launcher> launchers;
    for (int n = QueryKeys::FirstNumberedQuery; n <= QueryKeys::LastNumberedQuery; ++n) {
        const QString section = QString::number(n);
        if (!settings.hasSection(section))
            continue;
        Query query;
        const NumberedQuery numbered = NumberedQuery::load(settings, section, query);
        if (numbered.empty)
            continue;
        // Section "3" gives the file "kestrave-query-3.desktop" with the name "Kestrave 3 - "
        // followed by the query's archive.
        launchers.append({kLauncherPrefix + section + QStringLiteral(".desktop"),
                          QStringLiteral("Kestrave %1 - %2").arg(section, query.arch), numbered.label,
                          section});
    }
    const auto known = settings.sectionLines(SettingsKeys::KsvFile);
    QStringList seenFiles;
    for (const auto& [key, value] : known) {
        if (key.compare(SettingsKeys::history::last, Qt::CaseInsensitive) == 0 || value.isEmpty())
            continue;
        // A file listed twice (case ignored) gets one launcher; the running count in the name
        // keeps apart files whose names give the same safeFileName, as in "file-a_b-1" and
        // "file-a_b-2".
        if (seenFiles.contains(value, Qt::CaseInsensitive))
            continue;
        seenFiles.append(value);
        const QString name = FileNameAlone(value);
        launchers.append({kLauncherPrefix + QStringLiteral("file-") + safeFileName(name) + QLatin1Char('-') +
                              QString::number(seenFiles.size()) + QStringLiteral(".desktop"),
                          QStringLiteral("Kestrave - %1").arg(name), value, value});
    }

    // Remove our earlier launchers first, so a removed query loses its launcher.
    const QStringList existing =
        QDir(folder).entryList({kLauncherPrefix + QStringLiteral("*.desktop")}, QDir::Files);
    for (const QString& entry : existing) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (isOurLauncher(path))
            QFile::remove(path);
    }
    int written = 0;
    for (const Launcher& l : launchers) {
        // A failed write stops here: launchers already written stay, the old ones are already
        // deleted, and no count is returned.
        if (!writeLauncher(folder, l))
            return Status::failure(3, QStringLiteral("Cannot write %1").arg(l.fileName));
        ++written;
    }
    return written;
}

} // namespace ksv
