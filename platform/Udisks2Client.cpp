/*
 * Wraps udisks2 method calls on the system bus. Device paths become object paths, and call() does
 * each request. property() reads values through org.freedesktop.DBus.Properties.Get on top of
 * call(). Each public operation maps a device to its block object and runs one or a few calls.
 * eject and format unmount first.
 */
#include "Udisks2Client.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>

namespace ksv {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// udisks2 names objects after the device with every character other than a letter or digit
// written as "_" and two hex digits.
QString escapeObjectName(const QString& name)
{
    // For example, "dm-0" becomes "dm_2d0", because "-" is 0x2d; "sdb1" stays unchanged.
    QString out;
    for (const QChar c : name) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
        else
            out += QStringLiteral("_%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

QString Udisks2Client::blockObjectPath(const QString& device)
{
    // Anything outside /dev gives an empty path, which call() turns into nullopt before touching
    // the bus.
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    // Symlinks such as /dev/disk/by-label entries resolve to the real node, whose name udisks2
    // uses. A path that does not resolve is used as given.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(canonical.isEmpty() ? device : canonical).fileName();
    return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + escapeObjectName(name);
}

std::optional<QVariant> Udisks2Client::call(const QString& objectPath, const QString& interface,
                                            const QString& method, const QVariantList& arguments,
                                            int timeoutMs) const
{
    // An empty object path is what blockObjectPath returns for a non-device, so every public call
    // fails here without bus traffic.
    if (objectPath.isEmpty())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, objectPath, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    // An error reply or a timeout (25 seconds by default) gives nullopt, separate from success.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    // A reply with no arguments, as from Unmount, still counts as success and carries an invalid
    // QVariant.
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().constFirst();
}

std::optional<QVariant> Udisks2Client::property(const QString& objectPath, const QString& interface,
                                                const QString& name) const
{
    const auto reply = call(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("Get"), {interface, name});
    if (!reply)
        return std::nullopt;
    // Get returns the value wrapped in a D-Bus variant, which is unwrapped here.
    return reply->value<QDBusVariant>().variant();
}

std::optional<QString> Udisks2Client::label(const QString& device) const
{
    const auto value = property(blockObjectPath(device), kBlock, QStringLiteral("IdLabel"));
    if (!value)
        return std::nullopt;
    // A device with no label gives an empty string; nullopt only when the call itself failed.
    return value->toString();
}

bool Udisks2Client::setLabel(const QString& device, const QString& label)
{
    return call(blockObjectPath(device), kFilesystem, QStringLiteral("SetLabel"),
                {label, QVariant::fromValue(QVariantMap())})
        .has_value();
}

bool Udisks2Client::unmount(const QString& device)
{
    return call(blockObjectPath(device), kFilesystem, QStringLiteral("Unmount"),
                {QVariant::fromValue(QVariantMap())})
        .has_value();
}

std::optional<QString> Udisks2Client::mount(const QString& device)
{
    const auto reply = call(blockObjectPath(device), kFilesystem, QStringLiteral("Mount"),
                            {QVariant::fromValue(QVariantMap())});
    if (!reply)
        return std::nullopt;
    // Mount replies with the mount point path as its first argument.
    return reply->toString();
}

bool Udisks2Client::eject(const QString& device)
{
    const QString block = blockObjectPath(device);
    // Nothing is ejected unless the unmount succeeds.
    if (!unmount(device))
        return false;
    const auto drive = property(block, kBlock, QStringLiteral("Drive"));
    const QString drivePath = drive ? drive->value<QDBusObjectPath>().path() : QString();
    // udisks2 uses "/" for a block device with no drive, as with a loop device. That case, or a
    // failed lookup, ends successfully after the unmount.
    if (drivePath.isEmpty() || drivePath == QLatin1String("/"))
        return true;
    const auto ejectable = property(drivePath, kDrive, QStringLiteral("Ejectable"));
    // Drives that do not report Ejectable stay as they are; the Eject result is ignored.
    if (ejectable && ejectable->toBool())
        call(drivePath, kDrive, QStringLiteral("Eject"), {QVariant::fromValue(QVariantMap())});
    // The medium is unmounted: it has left the drive table whether or not the drive moved.
    return true;
}

bool Udisks2Client::format(const QString& device, const QString& fsType)
{
    const QString block = blockObjectPath(device);
    // An unmount failure is ignored, and if the device is still mounted, Format itself fails.
    unmount(device);           // may already be unmounted
    const QVariantMap options; // a quick format: no erase
    // 600000 ms, since a format can take far longer than the 25 second default.
    constexpr int kFormatTimeoutMs = 10 * 60 * 1000;
    return call(block, kBlock, QStringLiteral("Format"), {fsType, QVariant::fromValue(options)},
                kFormatTimeoutMs)
        .has_value();
}

} // namespace ksv
