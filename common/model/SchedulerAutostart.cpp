#include "SchedulerAutostart.h"

#include "AtomicFile.h"
#include "IniFile.h"
#include "PlatformEnvironment.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace ksv::SchedulerAutostart {

namespace {

// One argument of an Exec line: quoted when it holds a reserved character, with the double
// quote, the backquote, the dollar sign and the backslash escaped inside the quotes.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(),
                                                         [](QChar c) { return reserved.contains(c); });
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!quote)
        return text;
    QString quoted;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The value of a key of type string: a backslash is written as two (the Exec rules above apply to
// the value after this unescaping).
QString stringValue(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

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
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart/ksv_run.desktop"));
}

QByteArray entryText(const QString& executable, const QString& programFolderOverride)
{
    QStringList exec;
    if (!programFolderOverride.isEmpty())
        exec << QStringLiteral("env")
             << execArgument(QStringLiteral("KESTRAVE_HOME=") + programFolderOverride);
    exec << execArgument(executable);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kestrave scheduler\n"
                                        "Comment=Runs the scheduled backup queries at their times\n"
                                        "Exec=") +
                         stringValue(exec.join(QLatin1Char(' '))) +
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
    if (readAll(path) == text)
        return Status::ok();
    if (!QDir().mkpath(QFileInfo(path).path())) {
        const QString reason = QStringLiteral("its folder cannot be created");
        WriteFailures::report(path, reason);
        return Status::failure(EACCES, reason);
    }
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
