#pragma once

// A temporary folder for one test (or one test case) on the simulated platform: the drive
// table, the scripted answers and the transcript live in it, beside the drives' root folders.
//
//   Sandbox box;
//   DriveTable().fixed('C', box.path("c")).install(box.drivesFile());   // in this process
//   box.useScript({"Yes"});
//   ... run ...
//   QVERIFY(box.transcript().contains(askLine(...)));
//
//   runProgram(programPath("kestrave"), {"TOUS"}, box.programEnvironment().home(box.path("home")));

#include "support/DriveTable.h"
#include "support/Programs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ksv::test {

class Sandbox
{
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The native path of relative inside the sandbox; the sandbox itself when empty.
    QString path(const QString& relative = {}) const;
    // Creates a folder inside the sandbox (and its parents); returns its path.
    QString makeFolder(const QString& relative) const;

    QString drivesFile() const { return path(QStringLiteral("drives.ini")); }
    QString scriptFile() const { return path(QStringLiteral("script.txt")); }
    QString transcriptFile() const { return path(QStringLiteral("transcript.txt")); }

    // Writes the drive table to drivesFile().
    bool writeDrives(const DriveTable& drives, const char* lineEnd = "\n") const;
    // Writes the answers to scriptFile(), one a line.
    bool writeScript(const QStringList& answers) const;
    // Writes the answers and makes them this process's script (KESTRAVE_SCRIPT), from the first.
    void useScript(const QStringList& answers) const;
    // Makes transcriptFile() this process's transcript (KESTRAVE_TRANSCRIPT).
    void useTranscript() const;

    // The transcript's lines so far.
    QStringList transcript() const;

    // The environment of a real executable run in this sandbox: the simulated platform with
    // drivesFile(), transcriptFile() and no one at the keyboard (KESTRAVE_UNATTENDED=1).
    ProgramEnvironment programEnvironment() const;

private:
    QTemporaryDir m_dir;
};

} // namespace ksv::test
