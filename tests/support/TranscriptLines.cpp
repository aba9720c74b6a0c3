/*
 * Splits the transcript a run writes into lines and picks out questions ("ask|") or records of one
 * action ("act|<action>|") by their leading tag. askLine builds the line a question is expected to
 * leave, escaping its text through Transcript::escape so it compares equal to the written one.
 */
#include "support/TranscriptLines.h"

#include "support/Files.h"

#include "Transcript.h"

namespace ksv::test {

QStringList transcriptLines(const QString& file)
{
    // SkipEmptyParts drops the empty piece after the final newline, so a file of N lines gives N
    // entries and an empty file gives none.
    return readText(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList questionsIn(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("ask|")))
            found << line;
    return found;
}

QStringList actionsIn(const QStringList& lines, const QString& action)
{
    const QString prefix = QStringLiteral("act|") + action + QLatin1Char('|');
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            found << line;
    return found;
}

QString askLine(const QString& kind, const QString& buttons, const QString& text, const QString& answer)
{
    return QStringLiteral("ask|") + kind + QLatin1Char('|') + buttons + QLatin1Char('|') +
           Transcript::escape(text) + QLatin1Char('|') + answer;
}

} // namespace ksv::test
