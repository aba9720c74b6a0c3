/*
 * Formats a removable drive through driveServices and looks for a drive whose capacity is close to
 * 100 million bytes. FormatDrive formats drive A when the letter given is not a removable drive
 * with a readable capacity. FindZipDrive scans the letters from C to Z and stops at the first
 * drive whose capacity cannot be read.
 */
#include "FormatDialog.h"

#include "Drives.h"

namespace ksv {

quint32 FormatDrive(const QString& /*ownerCaption*/, QChar drive)
{
    DriveServices& drives = driveServices();
    QChar letter = drive.toUpper();
    // The letter is kept only if it is a letter from A to Z, is removable and reports a capacity
    // that is not negative.
    const bool keep = letter >= QLatin1Char('A') && letter <= QLatin1Char('Z') &&
                      drives.driveType(letter) == DriveType::Removable && drives.capacity(letter) >= 0;
    if (!keep)
        letter = QLatin1Char('A');
    return static_cast<quint32>(drives.format(letter));
}

QChar FindZipDrive()
{
    DriveServices& drives = driveServices();
    for (char c = 'C'; c <= 'Z'; ++c) {
        const QChar letter = QLatin1Char(c);
        // Sizes are read as 64-bit values: a large fixed disk never wraps into the ZIP range.
        const qint64 size = drives.capacity(letter);
        // A negative capacity ends the scan at once with " ", so no later letters are tried.
        if (size < 0)
            return QLatin1Char(' ');
        const qint64 millions = size / 1000000;
        // Example: 100,431,872 bytes gives 100 millions, which falls in the range 96 to 104; a
        // drive in that range that is not removable gives " ".
        if (millions > 95 && millions < 105)
            return drives.driveType(letter) == DriveType::Removable ? letter : QLatin1Char(' ');
    }
    return QLatin1Char(' ');
}

} // namespace ksv
