// "ksvtool container": the split container engine for scripts and tests.
#include "Commands.h"

#include "Drives.h"
#include "TBackupFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

using ksv::TBackupFile;
using ksv::tool::Arguments;
using ksv::tool::CommandFamily;
using ksv::tool::Option;
using ksv::tool::standardError;
using ksv::tool::standardOutput;

// A path for the engine: DOS paths pass unchanged, native paths become DOS paths through the
// drive table; a native path outside every drive stays native when allowNative is set.
std::optional<QString> enginePath(const QString& path, bool allowNative, QString& error)
{
    // A path already in DOS absolute form is returned as given, without consulting the file system
    // or the drive table.
    if (ksv::DosPath::isDosAbsolute(path))
        return path;
    // A relative argument is first made absolute against the current directory, so "out/a.ksv"
    // given from /home/u becomes /home/u/out/a.ksv before the drive table is tried.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const auto dos = ksv::DosPath::fromNative(absolute))
        return *dos;
    // Backup destinations and restore or list sources pass true here, while specifications pass
    // false, so a specification outside every drive is always a usage error.
    if (allowNative)
        return absolute;
    // The reason is left in error for the caller to hand to usageError; the empty optional is the
    // only failure signal.
    error = ksv::DosPath::outsideDrivesMessage(absolute);
    return std::nullopt;
}

// A file specification: a path with a mask, optionally followed by " /s".
std::optional<QString> engineSpecification(const QString& spec, QString& error)
{
    QString base = spec.trimmed();
    QString suffix;
    // The switch is matched in any case and only at the very end: "data\*.doc /S" splits into
    // "data\*.doc" and the switch, which is appended again as lowercase " /s" once the path is
    // resolved; chopped(3) removes exactly the three characters of the switch.
    if (base.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive)) {
        suffix = QStringLiteral(" /s");
        base = base.chopped(3).trimmed();
    }
    // Only the path with its mask goes through the drive table, never with the native fallback, so
    // every specification reaches the engine in DOS form.
    const auto path = enginePath(base, false, error);
    if (!path)
        return std::nullopt;
    return *path + suffix;
}

void reportErrorsOnStderr(TBackupFile& engine)
{
    // Each engine error is written with its numeric code and flushed at once, so it appears on
    // stderr in order with the missing-volume messages.
    engine.setOnError([](TBackupFile*, qint32 code, const QString& text) {
        standardError() << "ksvtool container: error " << code << ": " << text << "\n" << Qt::flush;
    });
}

// Without --yes the engine asks through the dialogs service; with it, every disk request is
// answered OK (a restore stops when the requested volume is missing, instead of asking forever).
void answerDiskRequests(TBackupFile& engine, bool restoring, const QString& firstVolume)
{
    engine.setOnNeedDisk([restoring, firstVolume](TBackupFile*, quint16 diskId, bool& Continue) {
        // During a backup every request is answered OK without any check.
        if (!restoring) {
            Continue = true;
            return;
        }
        // The volume name is built from the native form of the first volume, so a DOS source is
        // translated back first; the file test then decides the answer, and when the file for
        // diskId is absent Continue is false and the engine stops instead of waiting.
        const QString native =
            ksv::DosPath::isDosAbsolute(firstVolume) ? ksv::DosPath::toNative(firstVolume) : firstVolume;
        const QString volume = TBackupFile::VolumeName(native, diskId);
        Continue = QFileInfo(volume).isFile();
        if (!Continue)
            standardError() << "ksvtool container: volume " << diskId << " is missing: " << volume << "\n"
                            << Qt::flush;
    });
}

int failWithEngineStatus(const TBackupFile& engine, const CommandFamily& family)
{
    // When the engine raised a failure, its status message becomes the command's failure text;
    // otherwise the plain Failed code is returned with nothing printed here.
    if (engine.LastFailureRaised())
        return family.failure(engine.LastStatus().message());
    return ksv::tool::Failed;
}

int runBackup(const Arguments& o, const CommandFamily& family)
{
    TBackupFile engine;
    // The size is parsed as a 64-bit number so that values beyond the 32-bit range are caught:
    // "3000000000" parses but exceeds 0x7fffffff and is a usage error, while "0" is accepted.
    if (const QString maxSize = o.value(QStringLiteral("max-size")); !maxSize.isEmpty()) {
        bool ok = false;
        const qint64 bytes = maxSize.toLongLong(&ok);
        if (!ok || bytes < 0 || bytes > 0x7fffffff)
            return family.usageError(
                QStringLiteral("--max-size takes a number of bytes from 0 to 2147483647"));
        engine.setMaxSize(qint32(bytes));
    }
    if (const QString level = o.value(QStringLiteral("level")); !level.isEmpty()) {
        // The list order must match the enum order, because the position found (fastest 0, none 1,
        // default 2, max 3) is cast straight to TCompressionLevel; matching ignores case.
        static const QStringList levels = {QStringLiteral("fastest"), QStringLiteral("none"),
                                           QStringLiteral("default"), QStringLiteral("max")};
        const qsizetype index = levels.indexOf(level.toLower());
        if (index < 0)
            return family.usageError(QStringLiteral("--level takes fastest, none, default or max"));
        engine.setCompressionLevel(ksv::TCompressionLevel(index));
    }
    // Title and the file-ID flag are set on every run, from whatever the options give.
    engine.setBackupTitle(o.value(QStringLiteral("title")));
    engine.setSaveFileID(o.flag(QStringLiteral("save-file-id")));
    // Both flags only switch a setting on; without them the engine keeps its own defaults.
    if (o.flag(QStringLiteral("incremental")))
        engine.setBackupMode(ksv::TBackupMode::bmIncremental);
    if (o.flag(QStringLiteral("clear-archive-flag")))
        engine.setSetArchiveFlag(true);

    QString error;
    // The backup entry declares at least two positionals, so first() is the destination and mid(1)
    // the specifications; only the destination may stay native.
    const auto dest = enginePath(o.positional.first(), true, error);
    if (!dest)
        return family.usageError(error);
    QStringList specs;
    // Every specification is converted before the engine runs; the first one that fails ends the
    // command with its message.
    for (const QString& spec : o.positional.mid(1)) {
        const auto s = engineSpecification(spec, error);
        if (!s)
            return family.usageError(error);
        specs << *s;
    }
    reportErrorsOnStderr(engine);
    // The disk handler is installed only with --yes, with restoring false, so every request is
    // answered OK.
    if (o.flag(QStringLiteral("yes")))
        answerDiskRequests(engine, false, *dest);
    if (!engine.Backup(specs, *dest))
        return failWithEngineStatus(engine, family);
    // The volume count is printed only after a successful backup.
    standardOutput() << "volumes: " << engine.VolumeNumber() << "\n";
    return ksv::tool::Success;
}

int runRestore(const Arguments& o, const CommandFamily& family)
{
    TBackupFile engine;
    // As with --level, the list order is the TRestoreMode order: "Newer" lowers to "newer", index
    // 2.
    if (const QString mode = o.value(QStringLiteral("restore-mode")); !mode.isEmpty()) {
        static const QStringList modes = {QStringLiteral("all"), QStringLiteral("no-overwrite"),
                                          QStringLiteral("newer"), QStringLiteral("existing"),
                                          QStringLiteral("existing-newer")};
        const qsizetype index = modes.indexOf(mode.toLower());
        if (index < 0)
            return family.usageError(
                QStringLiteral("--restore-mode takes all, no-overwrite, newer, existing or existing-newer"));
        engine.setRestoreMode(ksv::TRestoreMode(index));
    }
    engine.setRestoreFullPath(o.flag(QStringLiteral("full-path")));
    QString error;
    const auto source = enginePath(o.positional.first(), true, error);
    if (!source)
        return family.usageError(error);
    QString destDir;
    // With a single positional, destDir stays empty, which the usage describes as restoring to the
    // stored paths.
    if (o.positional.size() == 2) {
        const auto d = enginePath(o.positional.at(1), true, error);
        if (!d)
            return family.usageError(error);
        destDir = *d;
    }
    // The existence check needs a native path, so a DOS source is translated back before any
    // restore starts.
    const QString sourceNative =
        ksv::DosPath::isDosAbsolute(*source) ? ksv::DosPath::toNative(*source) : *source;
    if (!QFileInfo(sourceNative).isFile())
        return family.failure(o.positional.first() + QStringLiteral(" does not exist"));
    reportErrorsOnStderr(engine);
    if (o.flag(QStringLiteral("yes")))
        answerDiskRequests(engine, true, *source);
    // ok alone decides the exit code, but the rejected and incomplete names are printed in either
    // case.
    const bool ok = engine.Restore(*source, destDir);
    for (const QString& name : engine.RejectedNames())
        standardError() << "ksvtool container: not restored (unsafe name): " << name << "\n";
    for (const QString& name : engine.IncompleteNames())
        standardError() << "ksvtool container: not restored (incomplete, the existing file is kept): " << name
                        << "\n";
    return ok ? ksv::tool::Success : failWithEngineStatus(engine, family);
}

int runList(const Arguments& o, const CommandFamily& family)
{
    QString error;
    const auto source = enginePath(o.positional.first(), true, error);
    if (!source)
        return family.usageError(error);
    TBackupFile engine;
    // The restoring disk handler is installed whether or not --yes is given, so reading the
    // catalog never waits on a dialog and a missing next volume makes it stop.
    answerDiskRequests(engine, true, *source);
    const auto catalog = engine.ReadCatalog(*source);
    // A catalog that cannot be read at all fails with the status message it carries.
    if (!catalog)
        return family.failure(catalog.status().message());
    standardOutput() << "title: " << catalog->title << "\n";
    standardOutput() << "total size: " << catalog->totalSize << "\n";
    standardOutput() << "file count: " << catalog->fileCount << "\n";
    for (const TBackupFile::CatalogEntry& entry : catalog->entries)
        standardOutput() << entry.name << "\t" << entry.date << "\t" << entry.size << "\n";
    // A catalog not read to its end still prints the entries found, then exits Failed with no
    // message.
    return catalog->complete ? ksv::tool::Success : ksv::tool::Failed;
}

} // namespace

const CommandFamily& containerCommands()
{
    // Built once, on the first call, and kept for the program's life; each entry gives the command
    // name, its options, the least and most positionals (-1 where the usage takes any number), the
    // message for a wrong count, the usage text and the handler.
    static const CommandFamily family(
        QStringLiteral("container"),
        {
            {QStringLiteral("backup"),
             {Option::valued("max-size"), Option::valued("level"), Option::valued("title"),
              Option::flag("save-file-id"), Option::flag("incremental"), Option::flag("clear-archive-flag"),
              Option::flag("yes")},
             2,
             -1,
             QStringLiteral("backup needs DEST and at least one SPEC"),
             QStringLiteral(
                 "ksvtool container backup [--max-size BYTES] [--level fastest|none|default|max] [--title "
                 "T]\n"
                 "                         [--save-file-id] [--incremental] [--clear-archive-flag] [--yes] "
                 "DEST SPEC...\n"
                 "    Packs the files matching each SPEC (a path with a mask such as C:\\Data\\*.doc, "
                 "optionally\n"
                 "    followed by \" /s\" for the subfolders) into the split container DEST. --max-size cuts "
                 "it "
                 "into\n"
                 "    volumes of at most BYTES (0 = one volume; otherwise more than 16484); the next volumes "
                 "take\n"
                 "    the extensions .002, .003, ... --incremental stores only files whose archive flag is "
                 "set\n"
                 "    and clears it (as does --clear-archive-flag). --yes answers every disk request with "
                 "OK;\n"
                 "    otherwise the dialogs service asks. The new volumes replace those of an older "
                 "container "
                 "of\n"
                 "    the same name only when all of them are complete.\n"),
             runBackup},
            {QStringLiteral("restore"),
             {Option::valued("restore-mode"), Option::flag("full-path"), Option::flag("yes")},
             1,
             2,
             QStringLiteral("restore takes SOURCE and an optional DESTDIR"),
             QStringLiteral(
                 "ksvtool container restore [--restore-mode all|no-overwrite|newer|existing|existing-newer]\n"
                 "                          [--full-path] [--yes] SOURCE [DESTDIR]\n"
                 "    Restores the container whose first volume is SOURCE into DESTDIR (with --full-path "
                 "below\n"
                 "    it with the stored folders kept), or to the stored paths without DESTDIR. --yes "
                 "answers "
                 "the\n"
                 "    disk requests with OK while the next volume lies beside SOURCE. A file that cannot be\n"
                 "    restored whole (damaged data, a missing volume, a full disk) leaves an existing file "
                 "of\n"
                 "    that name as it was.\n"),
             runRestore},
            {QStringLiteral("list"),
             {Option::flag("yes")},
             1,
             1,
             QStringLiteral("list takes SOURCE"),
             QStringLiteral("ksvtool container list SOURCE\n"
                            "    Prints the title, the total size, the file count, then one line per entry: "
                            "stored name,\n"
                            "    DOS date as a decimal number and restored size, separated by tabs.\n"),
             runList},
        });
    return family;
}
