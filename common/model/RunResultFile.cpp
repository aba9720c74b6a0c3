/*
 * Writes and reads the tab-separated result file named by KESTRAVE_RESULT, one line per run
 * summary, and counts the ok and failed lines when the file is read back.
 */
#include "RunResultFile.h"

#include "AtomicFile.h"

#include <QFile>

namespace ksv::RunResultFile {

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Tabs and line breaks become spaces and runs of blanks collapse, so a title or reason cannot
    // split the line or its fields.
    return text.simplified();
}

QByteArray readAll(const QString& nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString path()
{
    return qEnvironmentVariable("KESTRAVE_RESULT");
}

bool record(bool ok, const QString& title, const QString& reason)
{
    const QString file = path();
    // No result file was asked for, which is not a failure.
    if (file.isEmpty())
        return true;
    QString line =
        (ok ? QStringLiteral("ok") : QStringLiteral("errors")) + QLatin1Char('\t') + oneLine(title);
    if (!ok)
        line += QLatin1Char('\t') + oneLine(reason);
    // The whole file is rewritten with its old contents plus the new line; a missing file starts
    // empty.
    return AtomicFile::writeFile(file, readAll(file) + line.toUtf8() + '\n').isOk();
}

Summary read(const QString& nativePath)
{
    Summary summary;
    const QStringList lines =
        QString::fromUtf8(readAll(nativePath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines starting with neither word are ignored.
        if (fields.first() == QLatin1String("ok")) {
            ++summary.ok;
        } else if (fields.first() == QLatin1String("errors")) {
            if (summary.failed++ == 0) {
                // The fields "errors", "Nightly", "disk full" give "Nightly: disk full"; later
                // failures are only counted.
                summary.firstFailure = fields.value(1);
                if (!fields.value(2).isEmpty())
                    summary.firstFailure += QStringLiteral(": ") + fields.value(2);
            }
        }
    }
    return summary;
}

} // namespace ksv::RunResultFile
