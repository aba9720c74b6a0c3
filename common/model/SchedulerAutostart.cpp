/*
 * Creates or removes the login autostart entry for the scheduler so that it exists only while
 * automation is on. apply builds the entry with entryText, skips the write when the file already
 * holds that text, and otherwise writes it atomically. Failures to remove the file, make its
 * folder or write it are reported through WriteFailures and returned as a Status.
 * applyFromSettings reads the setting and hands it to apply.
 */
#include "SchedulerAutostart.h"

#include "AtomicFile.h"
#include "DesktopEntry.h"
#include "IniFile.h"
#include "PlatformEnvironment.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ksv::SchedulerAutostart {

namespace {

// Empty when the file cannot be opened, so a missing entry never equals the non-empty entry text
// and always gets written.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString entryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored as well as an empty one, and the path falls back to
    // ~/.config.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart/ksv_run.desktop"));
}

QByteArray entryText(const QString& executable, const QString& programFolderOverride)
{
    QStringList exec;
    // Only an override prefixes the command with env setting KESTRAVE_HOME; each argument goes
    // through DesktopEntry::execArgument.
    if (!programFolderOverride.isEmpty())
        exec << QStringLiteral("env")
             << DesktopEntry::execArgument(QStringLiteral("KESTRAVE_HOME=") + programFolderOverride);
    exec << DesktopEntry::execArgument(executable);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kestrave scheduler\n"
                                        "Comment=Runs the scheduled backup queries at their times\n"
                                        "Exec=") +
                         exec.join(QLatin1Char(' ')) +
                         QStringLiteral("\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

Status apply(bool automate)
{
    const QString path = entryPath();
    if (!automate) {
        // Removal does not need the scheduler to be installed, and an entry that is already
        // missing counts as success.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return Status::ok();
        const QString reason = QStringLiteral("the file cannot be removed");
        WriteFailures::report(path, reason);
        return Status::failure(EACCES, reason);
    }
    const QString executable = ProgramFolder::companionProgram(QStringLiteral("Ksv_Run.exe"));
    if (executable.isEmpty())
        return Status::failure(ENOENT,
                               QStringLiteral("the scheduler ksv_run is not installed beside this program"));
    const QString& home = PlatformEnvironment::current().homeOverride;
    const QString folder =
        home.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(home));
    const QByteArray text = entryText(QFileInfo(executable).absoluteFilePath(), folder);
    // When the text is identical nothing is written, so repeated calls leave the file untouched.
    if (readAll(path) == text)
        return Status::ok();
    if (!QDir().mkpath(QFileInfo(path).path())) {
        const QString reason = QStringLiteral("its folder cannot be created");
        WriteFailures::report(path, reason);
        return Status::failure(EACCES, reason);
    }
    // When the write fails, its own message is reported and the same Status is returned.
    const Status written = AtomicFile::writeFile(path, text);
    if (!written)
        WriteFailures::report(path, written.message());
    return written;
}

Status applyFromSettings()
{
    const IniFile settings(Settings::settingsFilePath());
    return apply(settings.readBool(SettingsKeys::General, SettingsKeys::general::automate, true));
}

} // namespace ksv::SchedulerAutostart
