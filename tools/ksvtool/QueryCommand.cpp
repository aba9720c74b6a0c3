// "ksvtool query": a query file as the runner will read it, without running it.
#include "Commands.h"

#include "Drives.h"
#include "IniFile.h"
#include "NativePath.h"
#include "PackagePaths.h"
#include "PackageTime.h"
#include "Query.h"
#include "ScheduleText.h"
#include "Settings.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

using ksv::tool::Arguments;
using ksv::tool::CommandFamily;
using ksv::tool::standardOutput;

QString bit(bool value)
{
    // Booleans print as 1 or 0, so every flag line keeps the same key=value shape.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

int runShow(const Arguments& o, const CommandFamily& family)
{
    const QString given = o.positional.first();
    // NativePath::of may give an empty string; that is treated like a missing file, so both cases
    // print the same failure.
    const QString native = ksv::NativePath::of(given);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return family.failure(given + QStringLiteral(" is no query file that exists"));
    const ksv::QueryFile file = ksv::QueryFile::load(native);
    const ksv::Query& q = file.options;
    // The general settings are read only for dm, which chooses the date prefix on the target line.
    const ksv::GeneralSettings general =
        ksv::GeneralSettings::load(ksv::IniFile(ksv::Settings::settingsFilePath()));

    QTextStream& out = standardOutput();
    // The file line shows the absolute path in DOS form, whichever form was given.
    out << "file=" << ksv::NativePath::toDos(QFileInfo(native).absoluteFilePath()) << "\n";
    out << "arch=" << q.arch << "\n";
    out << "dest=" << q.dest << "\n";
    // Where the runner copies the archive: the destination, today's date prefix, the name.
    out << "target="
        << ksv::AppendSlash(q.dest) + ksv::Jour(general.dm, q.date) +
               ksv::MakeArchName(QStringLiteral("\\") + q.arch, q.sfx, true)
        << "\n";
    out << "level=" << q.level << "\n";
    out << "maxfile=" << q.maxfile << "\n";
    out << "date=" << bit(q.date) << "\n";
    out << "update=" << bit(q.update) << "\n";
    out << "pass=" << bit(q.pass) << "\n";
    out << "sfx=" << bit(q.sfx) << "\n";
    out << "eject=" << bit(q.eject) << "\n";
    out << "qw95=" << bit(q.qw95) << "\n";
    out << "autoclose=" << bit(q.autoclose) << "\n";
    out << "note=" << q.note << "\n";
    // The application lines appear only when the file names one; an empty folder prints the note
    // that it is searched for when the query runs.
    if (!file.nameExeKsv.isEmpty()) {
        out << "application=" << file.nameExeKsv << "\n";
        out << "application-folder="
            << (file.patchExeKsv.isEmpty() ? QStringLiteral("(searched on the drives when the query runs)")
                                           : file.patchExeKsv)
            << "\n";
    }
    if (!file.toRun.isEmpty())
        out << "run-before=" << file.toRun << "\n";
    // The query's storepath and subdir settings go to the decoder with the raw add entries; each
    // decoded entry then prints its own path and subfolder flags.
    const QList<ksv::IncludeEntry> entries =
        ksv::IncludeDecoder::decodeAll(file.addEntries(), q.storepath, q.subdir);
    for (const ksv::IncludeEntry& entry : entries)
        out << "include=" << entry.path << " paths=" << bit(entry.storePath)
            << " subdirs=" << bit(entry.subDirs) << "\n";
    for (const QString& exclusion : file.excEntries())
        out << "exclude=" << exclusion << "\n";
    // A missing or empty schedule prints none; an unreadable one prints the decoder's error in
    // parentheses, and the command still exits with Success.
    if (!file.schedule || file.schedule->isEmpty()) {
        out << "schedule=none\n";
    } else {
        const ksv::ScheduleDecoding decoded = ksv::decodeSchedule(*file.schedule);
        out << "schedule="
            << (decoded.ok() ? ksv::describeSchedule(decoded.schedule)
                             : QStringLiteral("unreadable (") + decoded.error + QLatin1Char(')'))
            << "\n";
    }
    out << Qt::flush;
    return ksv::tool::Success;
}

} // namespace

const CommandFamily& queryCommands()
{
    // Built once on the first call; show takes no options and exactly one FILE.
    static const CommandFamily family(
        QStringLiteral("query"),
        {
            {QStringLiteral("show"),
             {},
             1,
             1,
             QStringLiteral("show takes FILE"),
             QStringLiteral(
                 "ksvtool query show FILE\n"
                 "    Prints the query file as kestrave will read it, one key=value line each: the archive\n"
                 "    name, the destination and the target path with today's date prefix, the options, the\n"
                 "    application and the program run before, every entry to save completed and with the\n"
                 "    flags it is stored with (include=PATH paths=0|1 subdirs=0|1), every exclusion, and "
                 "the\n"
                 "    automation schedule in words. Nothing is run or written.\n"),
             runShow},
        });
    return family;
}
