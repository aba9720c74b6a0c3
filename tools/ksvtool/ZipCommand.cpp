// ksvtool zip: the zip engine from the command line.

#include "Commands.h"

#include "ZipMaster.h"
#include "ZipPaths.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

using ksv::tool::Arguments;
using ksv::tool::CommandFamily;
using ksv::tool::Option;
using ksv::tool::standardError;
using ksv::tool::standardOutput;

// The number is stored through value only when it parses and lies within low..high inclusive;
// otherwise value keeps what it held and the caller stops with a usage error.
bool parseNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    *value = n;
    return true;
}

// The password of --password or --password-file (whose first line is the password; "-" reads
// it from standard input). False with *error set when it cannot be had or is empty: an empty
// password would silently write an archive that is not encrypted.
bool passwordOption(const Arguments& p, QString* password, QString* error)
{
    // Callers reach this only when hasPassword is true, so when inLine is false the file option is
    // the source.
    const bool inLine = p.has(QStringLiteral("password"));
    const bool fromFile = p.has(QStringLiteral("password-file"));
    if (inLine && fromFile) {
        *error = QStringLiteral("give either --password or --password-file, not both");
        return false;
    }
    if (inLine) {
        *password = p.value(QStringLiteral("password"));
    } else {
        const QString name = p.value(QStringLiteral("password-file"));
        QFile file;
        // "-" opens standard input through the same QFile, so a piped password is read like a
        // file; any other name is opened read-only.
        const bool opened = name == QLatin1String("-")
                                ? file.open(stdin, QIODevice::ReadOnly)
                                : (file.setFileName(name), file.open(QIODevice::ReadOnly));
        if (!opened) {
            *error = QStringLiteral("cannot read the password file ") + name + QStringLiteral(": ") +
                     file.errorString();
            return false;
        }
        // Only the first line is used; the loop strips any mix of trailing CR and LF, so
        // "secret\r\n" yields "secret".
        QByteArray line = file.readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        *password = QString::fromUtf8(line);
    }
    // An empty result is refused from either source, with a message naming which source gave it.
    if (password->isEmpty()) {
        *error = inLine ? QStringLiteral(
                              "the password is empty: give a password, or leave out --password to write an "
                              "archive that is not encrypted")
                        : QStringLiteral("the password file holds no password on its first line");
        return false;
    }
    return true;
}

bool hasPassword(const Arguments& p)
{
    // Either option counts as asking for a password, even one that turns out empty; passwordOption
    // then refuses it.
    return p.has(QStringLiteral("password")) || p.has(QStringLiteral("password-file"));
}

void connectMessages(ksv::ZipMaster& zip, bool verbose)
{
    // Messages with a nonzero code always go to stderr with the code appended; code-0 messages
    // appear only with --verbose.
    QObject::connect(&zip, &ksv::ZipMaster::OnMessage, [verbose](int code, const QString& text) {
        if (code != 0)
            standardError() << "ksvtool zip: " << text << " [" << code << "]\n" << Qt::flush;
        else if (verbose)
            standardError() << "ksvtool zip: " << text << "\n" << Qt::flush;
    });
}

int runAdd(const Arguments& p, const CommandFamily& family)
{
    // 6 is the level when --level is absent; a level that is not a number or lies outside 0..9 is
    // a usage error.
    int level = 6;
    if (p.has(QStringLiteral("level")) && !parseNumber(p.value(QStringLiteral("level")), 0, 9, &level))
        return family.usageError(QStringLiteral("--level takes 0 to 9"));
    QString password;
    // The password is read and checked before the engine exists, so a bad password option fails
    // without touching the archive.
    if (hasPassword(p)) {
        QString why;
        if (!passwordOption(p, &password, &why))
            return family.usageError(why);
    }
    ksv::ZipMaster zip;
    connectMessages(zip, p.flag(QStringLiteral("verbose")));
    zip.setFileName(p.positional.first());
    zip.setAddCompLevel(level);
    unsigned options = 0;
    if (p.flag(QStringLiteral("recurse")))
        options |= ksv::ZipMaster::AddRecurseDirs;
    if (p.flag(QStringLiteral("dir-names")))
        options |= ksv::ZipMaster::AddDirNames;
    if (p.flag(QStringLiteral("hidden")))
        options |= ksv::ZipMaster::AddHiddenFiles;
    if (p.flag(QStringLiteral("update")))
        options |= ksv::ZipMaster::AddUpdate;
    // Encryption is switched on only together with a password, and passwordOption never succeeds
    // with an empty one.
    if (!password.isEmpty()) {
        zip.setPassword(password);
        options |= ksv::ZipMaster::AddEncrypt;
    }
    zip.setAddOptions(options);
    zip.setFSpecArgs(p.positional.mid(1));
    zip.setFSpecArgsExcl(p.values(QStringLiteral("exclude")));
    int result = zip.Add();
    // A file left out (not found, unreadable, a clash of stored names) fails the command even
    // though the archive holds the others.
    const bool leftOut = zip.ErrCode() != 0;
    // The comment is written only when Add returned 0, and its own return then replaces result.
    if (result == 0 && p.has(QStringLiteral("comment")))
        result = zip.setZipComment(p.value(QStringLiteral("comment")));
    // A cancelled run exits Failed whatever result holds.
    if (zip.Cancel())
        return ksv::tool::Failed;
    // Success needs both a zero result and no left-out file.
    return result == 0 && !leftOut ? ksv::tool::Success : ksv::tool::Failed;
}

int runList(const Arguments& p, const CommandFamily& family)
{
    ksv::ZipMaster zip;
    zip.setFileName(p.positional.first());
    // The archive is checked on its native path before its contents are read; one that cannot be
    // read fails with the bad-archive text.
    if (!ksv::SfxFormat::zipStart(ksv::ZipPaths::toNative(p.positional.first())))
        return family.failure(
            ksv::ZipTexts::badArchive(p.positional.first(), QStringLiteral("cannot be read")));
    for (const ksv::ZipEntry& e : zip.ZipContents()) {
        // One tab-separated line per entry; the last column is "*" for an encrypted entry and
        // empty otherwise, leaving the line ending in a tab.
        standardOutput() << e.FileName << '\t' << e.UncompressedSize << '\t' << e.CompressedSize << '\t'
                         << e.DateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << '\t'
                         << (e.Encrypted ? "*" : "") << '\n';
    }
    // The archive comment goes to stderr, keeping stdout to entry lines only.
    if (!zip.ZipComment().isEmpty())
        standardError() << "comment: " << zip.ZipComment() << '\n';
    return ksv::tool::Success;
}

int runExtractOrTest(const Arguments& p, const CommandFamily& family, bool test)
{
    ksv::ZipMaster zip;
    connectMessages(zip, p.flag(QStringLiteral("verbose")));
    zip.setFileName(p.positional.first());
    // In both modes a given password is checked first; a refused one is a usage error before
    // extraction.
    if (hasPassword(p)) {
        QString password;
        QString why;
        if (!passwordOption(p, &password, &why))
            return family.usageError(why);
        zip.setPassword(password);
    }
    unsigned options = 0;
    if (p.flag(QStringLiteral("dir-names")))
        options |= ksv::ZipMaster::ExtrDirNames;
    if (p.flag(QStringLiteral("overwrite")))
        options |= ksv::ZipMaster::ExtrOverWrite;
    // Test sets ExtrTest and uses neither destination nor specifications; extract takes positional
    // 1 as the base folder and any further positionals as specifications.
    if (test) {
        options |= ksv::ZipMaster::ExtrTest;
    } else {
        zip.setExtrBaseDir(p.positional.at(1));
        zip.setFSpecArgs(p.positional.mid(2));
    }
    zip.setExtrOptions(options);
    const int result = zip.Extract();
    if (test) {
        // Count minus SuccessCnt gives the bad entries: 10 counted with 8 good gives bad 2 and
        // Failed, even when Extract returned 0.
        const int bad = zip.Count() - zip.SuccessCnt();
        standardOutput() << zip.SuccessCnt() << " of " << zip.Count() << " entries good\n";
        return (result == 0 && bad == 0) ? ksv::tool::Success : ksv::tool::Failed;
    }
    // The extracted count is printed even when Extract fails.
    standardOutput() << zip.SuccessCnt() << " files extracted\n";
    return result == 0 ? ksv::tool::Success : ksv::tool::Failed;
}

int runDelete(const Arguments& p, const CommandFamily&)
{
    ksv::ZipMaster zip;
    connectMessages(zip, p.flag(QStringLiteral("verbose")));
    zip.setFileName(p.positional.first());
    zip.setFSpecArgs(p.positional.mid(1));
    const int result = zip.Delete();
    // The deleted count is printed whatever Delete returned.
    standardOutput() << zip.SuccessCnt() << " entries deleted\n";
    return result == 0 ? ksv::tool::Success : ksv::tool::Failed;
}

int runSfx(const Arguments& p, const CommandFamily& family)
{
    ksv::ZipMaster zip;
    connectMessages(zip, false);
    zip.setFileName(p.positional.first());
    zip.setSFXCaption(p.value(QStringLiteral("caption")));
    zip.setSFXDefaultDir(p.value(QStringLiteral("default-dir")));
    zip.setSFXCommandLine(p.value(QStringLiteral("command")));
    // "\1" and "\2" written as text choose the message box's buttons.
    QString message = p.value(QStringLiteral("message"));
    // A typed backslash and digit at the start become one control character: "\2Proceed?" becomes
    // char 2 followed by "Proceed?"; an escape anywhere else stays as typed.
    if (message.startsWith(QLatin1String("\\1")))
        message = QChar(1) + message.mid(2);
    else if (message.startsWith(QLatin1String("\\2")))
        message = QChar(2) + message.mid(2);
    zip.setSFXMessage(message);
    int options = 0;
    // --options must be a number from 0 to 63; without it the options are 0.
    if (p.has(QStringLiteral("options")) && !parseNumber(p.value(QStringLiteral("options")), 0, 63, &options))
        return family.usageError(QStringLiteral("--options takes a bit set from 0 to 63"));
    zip.setSFXOptions(static_cast<unsigned>(options));
    // --overwrite is applied after setSFXOptions, so NeverAskOverwrite is added to the options
    // already set; done first, it would be replaced by the plain --options value.
    if (p.flag(QStringLiteral("overwrite"))) {
        zip.setSFXOverWriteMode(ksv::SfxOverwriteMode::Always);
        zip.setSFXOptions(zip.SFXOptions() | ksv::SfxOption::NeverAskOverwrite);
    }
    // An icon the engine cannot read ends the command before any conversion.
    if (p.has(QStringLiteral("icon")) && !zip.setSFXIconFile(p.value(QStringLiteral("icon"))))
        return family.failure(QStringLiteral("cannot read the icon ") + p.value(QStringLiteral("icon")));
    if (p.has(QStringLiteral("stub")))
        zip.setSFXPath(p.value(QStringLiteral("stub")));
    // The force flag decides whether an existing NAME.exe is replaced; without it the usage says
    // the conversion exits 1 and leaves that file alone.
    zip.setConvertReplacesExisting(p.flag(QStringLiteral("force")));
    return zip.ConvertSFX() == 0 ? ksv::tool::Success : ksv::tool::Failed;
}

int runUnsfx(const Arguments& p, const CommandFamily&)
{
    ksv::ZipMaster zip;
    connectMessages(zip, false);
    zip.setFileName(p.positional.first());
    zip.setConvertReplacesExisting(p.flag(QStringLiteral("force")));
    return zip.ConvertZIP() == 0 ? ksv::tool::Success : ksv::tool::Failed;
}

int runCopy(const Arguments& p, const CommandFamily&)
{
    ksv::ZipMaster zip;
    // The CopyResult is printed as its integer value, and the exit is Success only for Ok.
    const ksv::CopyResult result = zip.CopyFile(p.positional[0], p.positional[1]);
    standardOutput() << static_cast<int>(result) << '\n';
    return result == ksv::CopyResult::Ok ? ksv::tool::Success : ksv::tool::Failed;
}

} // namespace

const CommandFamily& zipCommands()
{
    // Shared by extract and test so both accept the same two password options; add lists them
    // inline among its own.
    static const QList<Option> passwordOptions{Option::valued("password"), Option::valued("password-file")};
    // Built once on the first call; the extract and test entries bind the test argument through
    // small lambdas around runExtractOrTest.
    static const CommandFamily family(
        QStringLiteral("zip"),
        {
            {QStringLiteral("add"),
             {Option::valued("level"), Option::flag("recurse"), Option::flag("dir-names"),
              Option::flag("hidden"), Option::flag("update"), Option::valued("password"),
              Option::valued("password-file"), Option::valued("exclude"), Option::valued("comment"),
              Option::flag("verbose")},
             2,
             -1,
             QStringLiteral("add needs an archive and at least one specification"),
             QStringLiteral(
                 "ksvtool zip add [--level N] [--recurse] [--dir-names] [--hidden] [--update]\n"
                 "                [--password P | --password-file FILE] [--exclude SPEC]... [--comment TEXT] "
                 "[--verbose]\n"
                 "                ARCHIVE SPEC...\n"
                 "    Adds the files named by each SPEC (folder + mask such as C:\\Data\\*.*, or one file) "
                 "to "
                 "ARCHIVE.\n"
                 "    --level 0 stores, 1-9 deflate (default 6); a password encrypts with AES-256 (WinZip "
                 "AE-2).\n"
                 "    --password-file reads the password from the first line of FILE (\"-\": standard "
                 "input);\n"
                 "    --password P is visible to every user of the machine (ps, /proc): prefer "
                 "--password-file.\n"
                 "    An empty password is refused. Exit 1 when any file was left out (the others are "
                 "stored).\n"),
             runAdd},
            {QStringLiteral("list"),
             {},
             1,
             1,
             QStringLiteral("list needs one archive"),
             QStringLiteral("ksvtool zip list ARCHIVE\n"
                            "    One line per entry: name, size, compressed size, date and time, \"*\" when "
                            "encrypted (tab-separated).\n"),
             runList},
            {QStringLiteral("extract"),
             passwordOptions +
                 QList<Option>{Option::flag("dir-names"), Option::flag("overwrite"), Option::flag("verbose")},
             2, -1, QStringLiteral("extract needs an archive and a destination folder"),
             QStringLiteral(
                 "ksvtool zip extract [--dir-names] [--overwrite] [--password P | --password-file "
                 "FILE] ARCHIVE DESTDIR [SPEC...]\n"
                 "    Extracts every entry, or those matching a SPEC (\"*\" and \"?\", any case).\n"),
             [](const Arguments& p, const CommandFamily& f) { return runExtractOrTest(p, f, false); }},
            {QStringLiteral("test"), passwordOptions + QList<Option>{Option::flag("verbose")}, 1, 1,
             QStringLiteral("test needs one archive"),
             QStringLiteral("ksvtool zip test [--password P | --password-file FILE] ARCHIVE\n"),
             [](const Arguments& p, const CommandFamily& f) { return runExtractOrTest(p, f, true); }},
            {QStringLiteral("delete"),
             {Option::flag("verbose")},
             2,
             -1,
             QStringLiteral("delete needs an archive and at least one specification"),
             QStringLiteral("ksvtool zip delete ARCHIVE SPEC...\n"),
             runDelete},
            {QStringLiteral("sfx"),
             {Option::flag("overwrite"), Option::flag("force"), Option::valued("caption"),
              Option::valued("default-dir"), Option::valued("command"), Option::valued("message"),
              Option::valued("options"), Option::valued("icon"), Option::valued("stub")},
             1,
             1,
             QStringLiteral("sfx needs one archive"),
             QStringLiteral(
                 "ksvtool zip sfx [--caption T] [--default-dir D] [--command C] [--message M] [--overwrite]\n"
                 "                [--options N] [--icon FILE] [--stub FILE] [--force] ARCHIVE\n"
                 "    Turns NAME.zip into the self-extracting program NAME.exe; an existing NAME.exe is left "
                 "alone\n"
                 "    (exit 1) unless --force replaces it. D \"><\" = the user's temporary folder;\n"
                 "    C beginning with \"><\" runs from the extraction folder; M beginning with \\1 asks "
                 "OK/Cancel, \\2 Yes/No;\n"
                 "    N: 1 confirm command, 2 allow changes, 4 run at once when named !*, 8 never ask before "
                 "overwriting,\n"
                 "    32 no success message.\n"),
             runSfx},
            {QStringLiteral("unsfx"),
             {Option::flag("force")},
             1,
             1,
             QStringLiteral("unsfx needs one archive"),
             QStringLiteral("ksvtool zip unsfx [--force] ARCHIVE\n"
                            "    Turns NAME.exe back into NAME.zip (byte for byte the ZIP it was made from); "
                            "an existing\n"
                            "    NAME.zip is left alone (exit 1) unless --force replaces it.\n"),
             runUnsfx},
            {QStringLiteral("copy"),
             {},
             2,
             2,
             QStringLiteral("copy needs a source and a target"),
             QStringLiteral(
                 "ksvtool zip copy SOURCE TARGET\n"
                 "    Copies an archive; prints the result: 0, -1 target not created, -2 read/write "
                 "error or disk full,\n"
                 "    -3 source missing or not an archive, -9 other error.\n"),
             runCopy},
        });
    return family;
}
