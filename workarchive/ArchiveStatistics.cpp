/*
 * Turns a finished archive's entry list into its figures and the texts that show them. of() sums
 * the entries' sizes, reductionPercent() derives a rounded percentage from the two sums, and the
 * two text functions only format numbers the caller already has.
 */
#include "ArchiveStatistics.h"

namespace ksv {

ArchiveStatistics ArchiveStatistics::of(const QList<ZipEntry>& contents)
{
    ArchiveStatistics s;
    for (const ZipEntry& entry : contents) {
        // Each size is cast to 32 bits before it is added, so the sums wrap modulo 2^32 as the
        // header states.
        s.compressed += static_cast<quint32>(entry.CompressedSize);
        s.uncompressed += static_cast<quint32>(entry.UncompressedSize);
    }
    return s;
}

int ArchiveStatistics::reductionPercent(quint32 compressed, quint32 uncompressed)
{
    // Either sum at 0 gives 0 rather than a division by zero or a meaningless figure.
    if (compressed == 0 || uncompressed == 0)
        return 0;
    // Exact integer arithmetic: 100 x (u - c) / u, rounded half to even.
    const qint64 numerator = 100 * (qint64(uncompressed) - qint64(compressed));
    const qint64 denominator = uncompressed;
    const bool negative = numerator < 0;
    const qint64 n = negative ? -numerator : numerator;
    qint64 quotient = n / denominator;
    const qint64 twiceRemainder = 2 * (n % denominator);
    // The rounding works on the magnitude, so negatives round the same way. Example: compressed 1,
    // uncompressed 8 gives numerator 700, quotient 87, remainder 4; twice that equals 8, a tie,
    // and 87 is odd, so the result is 88. Compressed 9, uncompressed 8 gives magnitude 100,
    // quotient 12, another tie, and 12 is even, so the result is -12.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient % 2) == 1))
        ++quotient;
    return static_cast<int>(negative ? -quotient : quotient);
}

QString ArchiveStatistics::summaryText(int files, int reduction, const QString& elapsed)
{
    return QStringLiteral("[ ") + QString::number(files) + QStringLiteral(" / ") +
           QString::number(reduction) + QStringLiteral("%") + QStringLiteral(" / ") + elapsed +
           QStringLiteral("]");
}

QString ArchiveStatistics::hintText(const QString& date, int files, int reduction, const QString& elapsed)
{
    return QStringLiteral("|Date : ") + date + QStringLiteral(" / ") + QString::number(files) +
           QStringLiteral(" Processed files") + QStringLiteral(" / ") + QStringLiteral("Reduction : ") +
           QString::number(reduction) + QStringLiteral("%") + QStringLiteral(" / ") +
           QStringLiteral("Time : ") + elapsed;
}

} // namespace ksv
