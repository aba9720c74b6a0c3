#pragma once

#include "DriveServices_simulated.h"
#include "Drives.h"
#include "PlatformEnvironment.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

// Helpers of the zip and self-extractor tests over the shared ones of tests/support: files,
// simulated drives, outside tools.
namespace ksv::ziptest {

using test::folderSize;
using test::readFile;
using test::writeFile;

// Text that deflates well, seeded so reruns see the same bytes.
inline QByteArray textData(qint64 size, quint32 seed = 1)
{
    static const char* words[] = {"backup ", "archive ", "floppy ", "query ",
                                  "medium ", "folder ",  "zip\n",   "data "};
    QRandomGenerator random(seed);
    QByteArray out;
    out.reserve(size);
    while (out.size() < size)
        out += words[random.bounded(8)];
    out.truncate(size);
    return out;
}

inline QByteArray randomData(qint64 size, quint32 seed = 7)
{
    return test::randomBytes(size, seed);
}

inline void setModified(const QString& path, const QDateTime& when)
{
    test::setModifiedTime(path, when);
}

// Writes a drives file with one drive per (letter, root, capacity; 0 = real free space) and
// installs the simulated drive services on it.
inline void installDrives(const QString& drivesFile,
                          const QList<std::tuple<QChar, QString, qint64, bool>>& drives)
{
    test::DriveTable table;
    for (const auto& [letter, root, capacity, readOnly] : drives)
        table.fixed(letter, root, capacity).readOnly(readOnly);
    table.install(drivesFile, "\r\n");
}

// Temporary files of the engine: "ZipTmp…" and the hidden ".NAME.XXXXXX" an archive or copy is
// written to before it replaces NAME.
inline QStringList temporaryLeftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("ZipTmp*"), QStringLiteral(".*.??????")},
                                  QDir::Files | QDir::Hidden);
}

using Run = test::ProgramRun;

inline Run run(const QString& program, const QStringList& arguments, const QString& folder = {},
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QByteArray& input = {})
{
    return test::runProgram(program, arguments, environment, test::RunOptions().in(folder).withInput(input));
}

inline bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

inline QStringList entryNames(const ZipMaster& zip)
{
    QStringList names;
    for (const ZipEntry& e : zip.ZipContents())
        names.append(e.FileName);
    names.sort();
    return names;
}

// Records the events of an engine.
struct EventLog
{
    QList<std::pair<int, qint64>> progress; // kind, size
    QList<std::pair<int, QString>> messages;

    void attach(ZipMaster& zip)
    {
        QObject::connect(&zip, &ZipMaster::OnProgress, [this](int kind, const QString&, qint64 size) {
            progress.append({kind, size});
        });
        QObject::connect(&zip, &ZipMaster::OnMessage, [this](int code, const QString& text) {
            messages.append({code, text});
        });
    }
    QList<int> codes() const
    {
        QList<int> result;
        for (const auto& m : messages)
            if (m.first != 0)
                result.append(m.first);
        return result;
    }
};

} // namespace ksv::ziptest
