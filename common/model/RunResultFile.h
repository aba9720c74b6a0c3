#pragma once

#include <QString>
#include <QStringList>

// How the runner's runs ended, for the program that started it. The scheduler starts `kestrave`
// with KESTRAVE_RESULT=<file> in its environment; the runner then appends one line per summary:
// "ok" or "errors", a tab, the query's title, and for errors a tab and the reason the summary
// gave. (The runner's exit status is 0 after a run with errors too: the errors are in the log and
// the window.)
namespace ksv::RunResultFile {

// The file named by KESTRAVE_RESULT, or empty.
QString path();
// Appends a summary's line to the file; nothing when KESTRAVE_RESULT is unset. False when it
// could not be written.
bool record(bool ok, const QString& title, const QString& reason = {});

struct Summary
{
    int ok = 0;
    int failed = 0;
    QString firstFailure; // "<title>: <reason>" of the first failed summary
    bool any() const { return ok + failed > 0; }
};
// Reads a result file; a missing file reads as no summary at all.
Summary read(const QString& nativePath);

} // namespace ksv::RunResultFile
