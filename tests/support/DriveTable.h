#pragma once

// The drive table of the simulated platform (the file KESTRAVE_DRIVES names): one section per
// drive letter with its root folder, type, capacity, presence, write protection and label.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

namespace ksv::test {

// A 1.44 MB floppy disk.
inline constexpr qint64 FloppyCapacity = 1457664;

struct SimulatedDrive
{
    QChar letter;
    QString root;                           // absolute, or relative to the drive table's folder
    QString type = QStringLiteral("fixed"); // fixed, removable, cdrom, remote, ...
    qint64 capacity = 0;                    // 0: the free space of the folder holding the root
    bool present = true;
    bool readOnly = false;
    QString label;
    QString extra; // further "key=value" lines, written as they are
};

// Built drive by drive, then written; the setters after a drive change that drive:
//   DriveTable().fixed(u'C', box.path("c")).removable(u'A', box.path("a")).label("KSV-1-2").write(file);
class DriveTable
{
public:
    DriveTable& add(const SimulatedDrive& drive);
    // A drive of any type ("fixed", "removable", "cdrom", ...) with the real free space.
    DriveTable& drive(QChar letter, const QString& root, const QString& type = QStringLiteral("fixed"));
    DriveTable& fixed(QChar letter, const QString& root, qint64 capacity = 0);
    DriveTable& removable(QChar letter, const QString& root, qint64 capacity = FloppyCapacity);

    // Of the drive added last:
    DriveTable& capacity(qint64 bytes);
    DriveTable& present(bool inserted);
    DriveTable& readOnly(bool protectedAgainstWrites = true);
    DriveTable& label(const QString& text);

    // The text of the file; keys at their default values are left out.
    QByteArray text(const char* lineEnd = "\n") const;
    // Writes the file (a failure fails the running test).
    bool write(const QString& file, const char* lineEnd = "\n") const;
    // Writes the file and makes it this process's drive table (see useSimulatedDrives).
    bool install(const QString& file, const char* lineEnd = "\n") const;

    const QList<SimulatedDrive>& drives() const { return m_drives; }

private:
    QList<SimulatedDrive> m_drives;
};

// Makes file this process's simulated drive table: sets KESTRAVE_PLATFORM=simulated and
// KESTRAVE_DRIVES, rereads the platform environment and installs the simulated drive services.
void useSimulatedDrives(const QString& file);

} // namespace ksv::test
