/*
 * Performs system actions through desktop services. The screen saver and power-off go over D-Bus,
 * and documents open through xdg-open. Text files and MIME defaults go through xdg-mime, with
 * fallbacks. The screen saver state lives in the inhibit cookie, which the destructor also
 * releases.
 */
#include "SystemActions_linux.h"

#include "CommandLauncher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ksv {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

bool screenSaverServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A connected bus with no bus interface cannot be asked about services, so the service counts
    // as absent.
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kScreenSaverService).value();
}

std::optional<QDBusMessage> callScreenSaver(const QString& method, const QVariantList& arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, method);
    message.setArguments(arguments);
    // This blocks for at most 5 seconds; an error or a timeout comes back as a non-reply message
    // and becomes nullopt.
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    // The program is resolved through PATH first, so a missing tool gives false instead of a
    // failed start.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return false;
    return QProcess::startDetached(executable, arguments);
}

// The desktop file of the default text editor ("org.gnome.gedit.desktop"); empty when unknown.
QString defaultTextEditor()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return {};
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // A missing tool, a timeout, a crash or a non-zero exit all leave the editor unknown.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace

LinuxSystemActions::~LinuxSystemActions()
{
    // An inhibition ends with the bus connection anyway; lift it explicitly all the same.
    if (m_inhibited)
        callScreenSaver(QStringLiteral("UnInhibit"), {m_inhibitCookie});
}

bool LinuxSystemActions::screenSaverActive()
{
    // The saver counts as active only while this object holds no inhibition and the service is
    // registered. A missing service therefore reports inactive.
    return !m_inhibited && screenSaverServiceAvailable();
}

bool LinuxSystemActions::setScreenSaverActive(bool active)
{
    if (active) {
        // Both directions are idempotent: asking for the current state succeeds without a bus
        // call.
        if (!m_inhibited)
            return true;
        if (!callScreenSaver(QStringLiteral("UnInhibit"), {m_inhibitCookie}))
            return false;
        m_inhibited = false;
        return true;
    }
    if (m_inhibited)
        return true;
    const auto reply = callScreenSaver(QStringLiteral("Inhibit"),
                                       {QStringLiteral("Kestrave"), QStringLiteral("Backup running")});
    // The Inhibit reply must carry the cookie; without it there is nothing to lift later, so the
    // call counts as failed.
    if (!reply || reply->arguments().isEmpty())
        return false;
    m_inhibitCookie = reply->arguments().constFirst().toUInt();
    m_inhibited = true;
    return true;
}

bool LinuxSystemActions::shutdown()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // With 30 seconds of blocking, the call can wait on the authorization prompt; only a normal
    // reply counts as success.
    message.setArguments({true}); // interactive: polkit may ask the user
    return bus.call(message, QDBus::Block, 30000).type() == QDBusMessage::ReplyMessage;
}

void LinuxSystemActions::playSound(const QString& nativePath)
{
    // A missing file plays nothing, silently.
    if (!QFileInfo(nativePath).isFile())
        return;
    // paplay is tried before aplay; the first one installed is started and the loop ends. With
    // neither, nothing plays.
    for (const QString& player : {QStringLiteral("paplay"), QStringLiteral("aplay")}) {
        const QString executable = QStandardPaths::findExecutable(player);
        if (executable.isEmpty())
            continue;
        QStringList arguments{nativePath};
        // -q keeps aplay from printing its banner.
        if (player == QLatin1String("aplay"))
            arguments.prepend(QStringLiteral("-q"));
        QProcess::startDetached(executable, arguments);
        return;
    }
}

bool LinuxSystemActions::openDocument(const QString& nativePath)
{
    return startDetached(QStringLiteral("xdg-open"), {nativePath});
}

bool LinuxSystemActions::openFolder(const QString& nativePath)
{
    // A path that is not an existing directory is refused before xdg-open is tried.
    return QFileInfo(nativePath).isDir() && startDetached(QStringLiteral("xdg-open"), {nativePath});
}

bool LinuxSystemActions::openTextFile(const QString& nativePath)
{
    // A query file (".ksv") has no text association of its own: ask for the text editor.
    const QString editor = defaultTextEditor();
    // gtk-launch takes the desktop file id from xdg-mime plus the file; if either step fails, the
    // file opens as a plain document.
    if (!editor.isEmpty() && startDetached(QStringLiteral("gtk-launch"), {editor, nativePath}))
        return true;
    return openDocument(nativePath);
}

bool LinuxSystemActions::startProgram(const QString& program, const QStringList& arguments)
{
    // CommandLauncher::nativeProgram turns the DOS path or name into what QProcess starts.
    return QProcess::startDetached(CommandLauncher::nativeProgram(program), arguments);
}

int LinuxSystemActions::runAndWait(const QString& program, const QStringList& arguments)
{
    return CommandLauncher::runToEnd(program, arguments);
}

bool LinuxSystemActions::ctrlHeld()
{
    return ctrlHeldByProbe();
}

QString LinuxSystemActions::defaultApplication(const QString& mimeType)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!tool.isEmpty()) {
        QProcess query;
        query.setProcessChannelMode(QProcess::SeparateChannels);
        query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit &&
            query.exitCode() == 0) {
            // Output read from stdout only, since SeparateChannels keeps stderr out of the id.
            const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
            // Empty or multi-line output is not a single desktop id and falls through to the
            // association files.
            if (!id.isEmpty() && !id.contains(QLatin1Char('\n')))
                return id;
        } else {
            // On a timeout or failed run the process is killed and reaped briefly before falling
            // back.
            query.kill();
            query.waitForFinished(1000);
        }
    }
    return SystemActions::defaultApplication(mimeType);
}

} // namespace ksv
