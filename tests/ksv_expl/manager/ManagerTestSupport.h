#pragma once

// Shared by the archive manager's tests: a sandbox with drive C: and the program folder on it,
// scripted answers with a transcript, and small archives made by the engine or by other tools.

#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

namespace ksv::test {

// C: is <sandbox>/c, the program folder C:\prog\ (KESTRAVE_HOME), files to archive under
// C:\src\. Every question is answered from the script and written to the transcript.
class ManagerFixture
{
public:
    ManagerFixture()
    {
        QDir(box.path()).mkpath(QStringLiteral("c/prog"));
        QDir(box.path()).mkpath(QStringLiteral("c/src"));
        DriveTable().fixed(u'C', box.path(QStringLiteral("c"))).install(box.drivesFile());
        setEnv("KESTRAVE_HOME", box.path(QStringLiteral("c/prog")));
        box.useTranscript();
        box.useScript({});
        installDialogs(new ScriptedDialogs);
    }
    ~ManagerFixture()
    {
        setEnv("KESTRAVE_SCRIPT", {});
        setEnv("KESTRAVE_TRANSCRIPT", {});
        setEnv("KESTRAVE_HOME", {});
    }
    ManagerFixture(const ManagerFixture&) = delete;
    ManagerFixture& operator=(const ManagerFixture&) = delete;

    // The native path of a path on drive C:.
    QString c(const QString& relative = {}) const { return box.path(QStringLiteral("c/") + relative); }

    // Writes the files below C:\src\ and stores them (names relative to it, with folders) in
    // the archive C:\<archive>; returns the archive's DOS path.
    QString makeArchive(const QString& archive, const QList<std::pair<QString, QByteArray>>& files)
    {
        for (const auto& [name, bytes] : files)
            writeFile(c(QStringLiteral("src/") + name), bytes);
        const QString dos =
            QStringLiteral("C:\\") + QString(archive).replace(QLatin1Char('/'), QLatin1Char('\\'));
        ZipMaster zip;
        zip.setFileName(dos);
        zip.setAddOptions(ZipMaster::AddDirNames | ZipMaster::AddRecurseDirs | ZipMaster::AddHiddenFiles);
        const QString current = QDir::currentPath();
        QDir::setCurrent(c(QStringLiteral("src")));
        QStringList relative;
        for (const auto& file : files)
            relative.append(QString(file.first).replace(QLatin1Char('/'), QLatin1Char('\\')));
        zip.setFSpecArgs(relative);
        const int result = zip.Add();
        QDir::setCurrent(current);
        return result == 0 ? dos : QString();
    }

    void answer(const QStringList& lines) const { box.useScript(lines); }
    QStringList questions() const { return questionsIn(box.transcript()); }
    // The texts of the questions, in order.
    QStringList questionTexts() const
    {
        QStringList texts;
        for (const QString& line : questions())
            texts.append(line.section(QLatin1Char('|'), 3, -2));
        return texts;
    }

    Sandbox box;
};

inline bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The transcript form of a text ("\r" written as \r).
inline QString transcribed(QString text)
{
    return text.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

} // namespace ksv::test
