/*
 * Builds a simulated platform's drive table in memory through chained calls, where the setters
 * change the drive appended last, then renders it as one key=value section per drive and writes it
 * through writeFile. install also points this process at the written file through
 * useSimulatedDrives, which sets the environment variables, rereads them and installs simulated
 * drive services.
 */
#include "support/DriveTable.h"

#include "support/Files.h"

#include "DriveServices_simulated.h"
#include "Drives.h"
#include "PlatformEnvironment.h"

#include <QFile>

namespace ksv::test {

DriveTable& DriveTable::add(const SimulatedDrive& drive)
{
    m_drives.append(drive);
    return *this;
}

DriveTable& DriveTable::drive(QChar letter, const QString& root, const QString& type)
{
    SimulatedDrive d;
    d.letter = letter;
    d.root = root;
    d.type = type;
    return add(d);
}

DriveTable& DriveTable::fixed(QChar letter, const QString& root, qint64 bytes)
{
    // A capacity of 0 is passed on as it is; text() then leaves the key out, so the drive reports
    // the free space of its folder.
    return drive(letter, root).capacity(bytes);
}

DriveTable& DriveTable::removable(QChar letter, const QString& root, qint64 bytes)
{
    return drive(letter, root, QStringLiteral("removable")).capacity(bytes);
}

DriveTable& DriveTable::capacity(qint64 bytes)
{
    // Each of these setters changes m_drives.last(), so at least one drive must have been added
    // before it is called.
    m_drives.last().capacity = bytes;
    return *this;
}

DriveTable& DriveTable::present(bool inserted)
{
    m_drives.last().present = inserted;
    return *this;
}

DriveTable& DriveTable::readOnly(bool protectedAgainstWrites)
{
    m_drives.last().readOnly = protectedAgainstWrites;
    return *this;
}

DriveTable& DriveTable::label(const QString& text)
{
    m_drives.last().label = text;
    return *this;
}

QByteArray DriveTable::text(const char* lineEnd) const
{
    QByteArray out;
    // Every line is UTF-8 followed by lineEnd, so passing "\r\n" gives a CRLF file from the same
    // table.
    const auto line = [&out, lineEnd](const QString& text) { out += text.toUtf8() + lineEnd; };
    // Example: fixed(u'C', "/s/c") then removable(u'A', "/s/a").readOnly() gives "[C]",
    // "root=/s/c", "type=fixed", then "[A]", "root=/s/a", "type=removable", "capacity=1457664",
    // "readonly=1", one a line.
    for (const SimulatedDrive& d : m_drives) {
        line(QStringLiteral("[") + d.letter + QStringLiteral("]"));
        line(QStringLiteral("root=") + d.root);
        line(QStringLiteral("type=") + d.type);
        if (d.capacity > 0)
            line(QStringLiteral("capacity=") + QString::number(d.capacity));
        if (!d.present)
            line(QStringLiteral("present=0"));
        if (d.readOnly)
            line(QStringLiteral("readonly=1"));
        if (!d.label.isEmpty())
            line(QStringLiteral("label=") + d.label);
    }
    return out;
}

bool DriveTable::write(const QString& file, const char* lineEnd) const
{
    return writeFile(file, text(lineEnd));
}

bool DriveTable::install(const QString& file, const char* lineEnd) const
{
    // A failed write has already failed the running test inside writeFile, and this process's
    // environment is then left as it was.
    if (!write(file, lineEnd))
        return false;
    useSimulatedDrives(file);
    return true;
}

void useSimulatedDrives(const QString& file)
{
    // The variables are set before reload so that the platform environment rereads the new values,
    // and the drive services are built last, from the same file.
    qputenv("KESTRAVE_PLATFORM", "simulated");
    qputenv("KESTRAVE_DRIVES", QFile::encodeName(file));
    PlatformEnvironment::reload();
    installDriveServices(new SimulatedDriveServices(file));
}

} // namespace ksv::test
