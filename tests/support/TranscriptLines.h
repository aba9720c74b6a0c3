#pragma once

// Reading the transcript a run writes to the file KESTRAVE_TRANSCRIPT names:
//   ask|<kind>|<buttons joined by +>|<text, CR written \r and LF \n>|<answer>
//   act|<action>|<details>

#include <QString>
#include <QStringList>

namespace ksv::test {

// Every line of the transcript file; empty when there is none.
QStringList transcriptLines(const QString& file);
// The questions ("ask|...") among lines.
QStringList questionsIn(const QStringList& lines);
// The actions "act|<action>|..." among lines.
QStringList actionsIn(const QStringList& lines, const QString& action);
// The line a question leaves, e.g. askLine("warning", "Yes+No", text, "Yes").
QString askLine(const QString& kind, const QString& buttons, const QString& text, const QString& answer);

} // namespace ksv::test
