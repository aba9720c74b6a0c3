/*
 * Installs and removes context-menu entries for the four verbs of verbs() in five file managers.
 * Each entry is built from the program path and one verb. Per-user files are written only when
 * their content changes, and are marked so that remove deletes only files carrying the mark.
 * Thunar's uca.xml also holds the user's own actions, so it is edited in place: our action
 * elements are found by their unique-id prefix, cut out, and put back before the closing tag. Both
 * entry points try every file, gather the paths that failed and return true only when none did.
 */
#include "FileManagerActions.h"

#include "AtomicFile.h"
#include "DesktopEntry.h"
#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace ksv::FileManagerActions {

namespace {

// The mark every file and element we write carries.
const QString Mark = QStringLiteral("X-Kestrave-Action");
// Starts the Thunar unique-ids and the Nemo file names; ourThunarAction finds our actions by it,
// so actions with other ids stay untouched.
const QString IdPrefix = QStringLiteral("kestrave-");
const QString Icon = QStringLiteral("package-x-generic");
// The empty Thunar document. It is the base when uca.xml is absent or empty, and a file that
// equals it after our actions are cut out held nothing of the user's.
const QString ThunarSkeleton =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");

// The per-user data folder, for example ~/.local/share on Linux; configHome below is the config
// folder, for example ~/.config.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString dolphinFolder()
{
    return dataHome() + QStringLiteral("/kio/servicemenus");
}
QString nautilusFolder()
{
    return dataHome() + QStringLiteral("/nautilus/scripts");
}
QString cajaFolder()
{
    return configHome() + QStringLiteral("/caja/scripts");
}
QString nemoFolder()
{
    return dataHome() + QStringLiteral("/nemo/actions");
}
QString thunarFile()
{
    return configHome() + QStringLiteral("/Thunar/uca.xml");
}

// One file per kind of target, holding every verb of that kind. For example, "zip" gives
// ".../kio/servicemenus/kestrave-ksv_expl-zip.desktop" with both zip verbs inside.
QString dolphinFile(const QString& applies)
{
    return dolphinFolder() + QStringLiteral("/kestrave-ksv_expl-") + applies + QStringLiteral(".desktop");
}
// One file per verb, for example "kestrave-zip-to-exe.nemo_action".
QString nemoFile(const Verb& verb)
{
    return nemoFolder() + QLatin1Char('/') + IdPrefix + verb.id + QStringLiteral(".nemo_action");
}

// Chosen by applies first and then by id: the two "zip" verbs differ only by id, and both
// exe-to-zip and zip-to-exe fall through to the conversion text.
QString description(const Verb& verb)
{
    if (verb.applies == QLatin1String("folder"))
        return QStringLiteral("Kestrave: zip this folder now onto its target");
    if (verb.id == QLatin1String("zip-to-files"))
        return QStringLiteral("Kestrave: extract this archive");
    return QStringLiteral("Kestrave: convert between ZIP and self-extracting archive");
}

// A program path inside double quotes for a command line that a shell-like parser splits
// (Thunar, Nemo): the characters special there are escaped.
QString doubleQuoted(const QString& program)
{
    // Backslash-escapes ", \, $ and ` and wraps the result in double quotes. For example, /opt/a"b
    // becomes "/opt/a\"b".
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The same for a POSIX shell script.
QString singleQuoted(const QString& text)
{
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen the quote). For example, it's
    // becomes 'it'\''s'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Any applies other than "folder" or "exe" gets the zip type.
QStringList mimeTypes(const QString& applies)
{
    if (applies == QLatin1String("folder"))
        return {QStringLiteral("inode/directory")};
    if (applies == QLatin1String("exe"))
        return {QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload"),
                QStringLiteral("application/x-msdos-program")};
    return {QStringLiteral("application/zip")};
}

QString actionKey(const Verb& verb)
{
    // "files-to-zip" -> "FilesToZip"
    QString key;
    for (const QString& part : verb.id.split(QLatin1Char('-'))) {
        // Empty parts, from doubled or edge hyphens, add nothing.
        if (!part.isEmpty())
            key += part.at(0).toUpper() + part.mid(1);
    }
    return key;
}

// The menu text with the verb's mnemonic, for the menus that show one.
QString mnemonicName(const Verb& verb)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("files-to-zip"), QStringLiteral("Files To &Zip")},
        {QStringLiteral("exe-to-zip"), QStringLiteral("Exe To &Zip")},
        {QStringLiteral("zip-to-exe"), QStringLiteral("Zip To &Exe")},
        {QStringLiteral("zip-to-files"), QStringLiteral("Zip To &Files")}};
    // An id missing from the table falls back to the verb's plain name.
    return names.value(verb.id, verb.name);
}

// Reads a whole file. A missing file gives empty content with ok set to true, so callers treat it
// like an empty one; only a file that exists but cannot be opened sets ok to false.
QByteArray readOrEmpty(const QString& path, bool* ok)
{
    *ok = true;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return file.readAll();
}

// Ownership is the mark's text anywhere in the file; a file that cannot be read counts as not
// ours.
bool isOurs(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readOrEmpty(path, &ok);
    return ok && bytes.contains(Mark.toUtf8());
}

// Writes the file when its content differs; a script is made executable. A file of the user's
// that bears the name is left alone.
bool writeIfChanged(const QString& path, const QByteArray& content, bool executable, QStringList* failed)
{
    // Only marked content is guarded this way. A same-named file without the mark is the user's:
    // it is skipped and counted as success. The uca.xml content carries no mark, so that file is
    // always written here.
    if (content.contains(Mark.toUtf8()) && QFileInfo::exists(path) && !isOurs(path))
        return true;
    bool ok = false;
    const QByteArray current = readOrEmpty(path, &ok);
    const QFile::Permissions run = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Identical content is not written again; only missing execute bits are added. For example,
    // mode 0644 becomes 0755.
    if (ok && QFileInfo::exists(path) && current == content) {
        if (executable && (QFile::permissions(path) & run) != run)
            QFile::setPermissions(path, QFile::permissions(path) | run);
        return true;
    }
    // Creates any missing parent folders before the write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Status written = AtomicFile::writeFile(path, content);
    // The failure is reported through WriteFailures and the path is added to the caller's list.
    if (!written) {
        WriteFailures::report(path, WriteFailures::reasonOf(written.code()));
        failed->append(path);
        return false;
    }
    if (executable)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther | run);
    return true;
}

// A missing file, or one without the mark, needs nothing and counts as success; only a marked file
// that cannot be deleted is recorded.
bool removeIfOurs(const QString& path, QStringList* failed)
{
    if (!QFileInfo::exists(path) || !isOurs(path))
        return true;
    if (QFile::remove(path))
        return true;
    failed->append(path);
    return false;
}

// The <action> elements of uca.xml that carry our unique-id, each with the line end after it.
const QRegularExpression& ourThunarAction()
{
    // The tempered (?:(?!</action>).)* keeps every match inside a single action element, so a
    // user's action before ours is never swallowed. DotMatchesEverything lets a match span lines,
    // and the trailing blanks and one line end go with the element, so no empty line is left
    // behind.
    static const QRegularExpression re(QStringLiteral("<action>(?:(?!</action>).)*<unique-id>") + IdPrefix +
                                           QStringLiteral("(?:(?!</action>).)*</action>[ \\t]*\\r?\\n?"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// True only when the first element is <actions> and the rest of the text parses without error.
bool isThunarFile(const QString& text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            break;
    }
    if (xml.hasError() || xml.name() != QLatin1String("actions"))
        return false;
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

QString thunarAction(const QString& program, const Verb& verb)
{
    QString patterns = QStringLiteral("*");
    QString kind = QStringLiteral("<directories/>");
    // Folders match "*" under <directories/>; the zip and exe verbs match their extension in three
    // spellings under <other-files/>.
    if (verb.applies == QLatin1String("zip")) {
        patterns = QStringLiteral("*.zip;*.ZIP;*.Zip");
        kind = QStringLiteral("<other-files/>");
    } else if (verb.applies == QLatin1String("exe")) {
        patterns = QStringLiteral("*.exe;*.EXE;*.Exe");
        kind = QStringLiteral("<other-files/>");
    }
    // Thunar puts the path in for %f already quoted for its parser, so the prefix and the path
    // arrive as one argument.
    const QString command = doubleQuoted(program) + QLatin1Char(' ') + verb.prefix + QStringLiteral("%f");
    QString a;
    a += QStringLiteral("<action>\n");
    a += QStringLiteral("\t<icon>") + Icon + QStringLiteral("</icon>\n");
    a += QStringLiteral("\t<name>") + xmlEscaped(verb.name) + QStringLiteral("</name>\n");
    a += QStringLiteral("\t<submenu></submenu>\n");
    a += QStringLiteral("\t<unique-id>") + IdPrefix + verb.id + QStringLiteral("</unique-id>\n");
    a += QStringLiteral("\t<command>") + xmlEscaped(command) + QStringLiteral("</command>\n");
    a += QStringLiteral("\t<description>") + xmlEscaped(description(verb)) +
         QStringLiteral("</description>\n");
    a += QStringLiteral("\t<range>1</range>\n");
    a += QStringLiteral("\t<patterns>") + patterns + QStringLiteral("</patterns>\n");
    a += QLatin1Char('\t') + kind + QLatin1Char('\n');
    a += QStringLiteral("</action>\n");
    return a;
}

} // namespace

// The single table of verbs: id, menu name, argument prefix and kind of target. Two verbs share
// "-&" and two share "zip"; this order is the order of the entries in every file.
QList<Verb> verbs()
{
    return {
        {QStringLiteral("files-to-zip"), QStringLiteral("Files To Zip"), QStringLiteral("-#"),
         QStringLiteral("folder")},
        {QStringLiteral("exe-to-zip"), QStringLiteral("Exe To Zip"), QStringLiteral("-&"),
         QStringLiteral("exe")},
        {QStringLiteral("zip-to-exe"), QStringLiteral("Zip To Exe"), QStringLiteral("-&"),
         QStringLiteral("zip")},
        {QStringLiteral("zip-to-files"), QStringLiteral("Zip To Files"), QStringLiteral("-!"),
         QStringLiteral("zip")},
    };
}

// Every path install may write: 3 Dolphin files, then 3 per verb for 4 verbs, then uca.xml, which
// makes 16.
QStringList files()
{
    QStringList all;
    for (const QString& applies : {QStringLiteral("folder"), QStringLiteral("exe"), QStringLiteral("zip")})
        all << dolphinFile(applies);
    for (const Verb& verb : verbs()) {
        all << nautilusFolder() + QLatin1Char('/') + verb.name;
        all << cajaFolder() + QLatin1Char('/') + verb.name;
        all << nemoFile(verb);
    }
    all << thunarFile();
    return all;
}

// For "zip" this gives Actions=ZipToExe;ZipToFiles; with one Desktop Action group each. Each
// group's Exec runs the program with one argument made of the prefix and the path, for example
// "-!%f". An applies that no verb has gives empty Actions.
QByteArray dolphinServiceMenu(const QString& program, const QString& applies)
{
    QStringList keys;
    QString actions;
    for (const Verb& verb : verbs()) {
        if (verb.applies != applies)
            continue;
        keys << actionKey(verb);
        // Inside double quotes the file manager puts the path in quoted for them, so the prefix
        // and the path stay one argument even where they hold spaces.
        actions += QStringLiteral("\n[Desktop Action ") + actionKey(verb) + QStringLiteral("]\n");
        actions += QStringLiteral("Name=") + mnemonicName(verb) + QLatin1Char('\n');
        actions += QStringLiteral("Icon=") + Icon + QLatin1Char('\n');
        actions += QStringLiteral("Exec=") + DesktopEntry::execArgument(program) + QStringLiteral(" \"") +
                   verb.prefix + QStringLiteral("%f\"\n");
    }
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Service\n");
    text += QStringLiteral("ServiceTypes=KonqPopupMenu/Plugin\n");
    text += QStringLiteral("X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n");
    text += QStringLiteral("MimeType=") + mimeTypes(applies).join(QLatin1Char(';')) + QStringLiteral(";\n");
    text += QStringLiteral("Actions=") + keys.join(QLatin1Char(';')) + QStringLiteral(";\n");
    text += Mark + QStringLiteral("=true\n");
    text += actions;
    return text.toUtf8();
}

// The script makes each argument absolute with $PWD and tests it: a directory for "folder", a
// regular file with the right extension in any case otherwise. exec hands the first match to the
// program, so at most one item is handled per run. For example, "docs" selected in /home/u runs
// the program with "-#/home/u/docs".
QByteArray script(const QString& program, const Verb& verb)
{
    QString test;
    if (verb.applies == QLatin1String("folder"))
        test = QStringLiteral("[ -d \"$f\" ]");
    else if (verb.applies == QLatin1String("exe"))
        test = QStringLiteral("case \"$f\" in *.[eE][xX][eE]) [ -f \"$f\" ] ;; *) false ;; esac");
    else
        test = QStringLiteral("case \"$f\" in *.[zZ][iI][pP]) [ -f \"$f\" ] ;; *) false ;; esac");
    QString text;
    text += QStringLiteral("#!/bin/sh\n");
    text += QStringLiteral("# ") + Mark + QStringLiteral(": ") + verb.name +
            QStringLiteral(". Written by ksv_expl; \"ksv_expl #DEL#!\" removes it.\n");
    text += QStringLiteral("program=") + singleQuoted(program) + QLatin1Char('\n');
    text += QStringLiteral("for f in \"$@\"; do\n");
    text += QStringLiteral("    case \"$f\" in /*) ;; *) f=\"$PWD/$f\" ;; esac\n");
    text += QStringLiteral("    if ") + test + QStringLiteral("; then\n");
    text += QStringLiteral("        exec \"$program\" \"") + verb.prefix + QStringLiteral("$f\"\n");
    text += QStringLiteral("    fi\n");
    text += QStringLiteral("done\n");
    return text.toUtf8();
}

QByteArray nemoAction(const QString& program, const Verb& verb)
{
    // "dir;" for the folder verb; the archive verbs list their extension in three spellings.
    QString extensions = QStringLiteral("dir;");
    if (verb.applies == QLatin1String("zip"))
        extensions = QStringLiteral("zip;ZIP;Zip;");
    else if (verb.applies == QLatin1String("exe"))
        extensions = QStringLiteral("exe;EXE;Exe;");
    QString text;
    text += QStringLiteral("[Nemo Action]\n");
    text += QStringLiteral("Active=true\n");
    text += QStringLiteral("Name=") + verb.name + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + description(verb) + QLatin1Char('\n');
    // Nemo puts the path in double quotes (Quote), right after the prefix: one argument.
    text += QStringLiteral("Exec=") + doubleQuoted(program) + QLatin1Char(' ') + verb.prefix +
            QStringLiteral("%F\n");
    text += QStringLiteral("Icon-Name=") + Icon + QLatin1Char('\n');
    text += QStringLiteral("Selection=s\n");
    text += QStringLiteral("Extensions=") + extensions + QLatin1Char('\n');
    text += QStringLiteral("Quote=double\n");
    text += Mark + QStringLiteral("=true\n");
    return text.toUtf8();
}

// ok is false when the text is not an <actions> document, and the caller must then leave the file
// alone. Empty text is accepted and gives an empty result. An empty result also means that only
// the skeleton was left, that is nothing of the user's; a file that differs from the skeleton only
// in spacing is kept.
QString thunarWithout(const QString& text, bool* ok)
{
    *ok = text.isEmpty() || isThunarFile(text);
    if (!*ok)
        return {};
    QString without = text;
    without.remove(ourThunarAction());
    return without == ThunarSkeleton ? QString() : without;
}

QString thunarWith(const QString& text, const QString& program, bool* ok)
{
    // Our old actions are cut out first, so repeated installs never add them twice.
    QString base = thunarWithout(text, ok);
    if (!*ok)
        return {};
    if (base.isEmpty())
        base = ThunarSkeleton;
    // The last closing tag, so our actions go after every existing action.
    const qsizetype end = base.lastIndexOf(QStringLiteral("</actions>"));
    if (end < 0) {
        *ok = false;
        return {};
    }
    QString ours;
    for (const Verb& verb : verbs())
        ours += thunarAction(program, verb);
    // After the user's own actions, at the start of the closing tag's line.
    qsizetype at = end;
    // Steps back over the blanks before the tag. For example, in "</action>\n  </actions>" the
    // insertion goes right after the "\n", and the two blanks stay in front of "</actions>". When
    // the tag shares a line with other text, a line end is put in front of ours.
    while (at > 0 && (base.at(at - 1) == QLatin1Char(' ') || base.at(at - 1) == QLatin1Char('\t')))
        --at;
    if (at > 0 && base.at(at - 1) != QLatin1Char('\n'))
        ours.prepend(QLatin1Char('\n'));
    return base.insert(at, ours);
}

// Every file is tried even after a failure. An unreadable or unparsable uca.xml is recorded as
// failed and is not written. failed may be null; the return value alone still tells the outcome.
bool install(const QString& program, QStringList* failed)
{
    QStringList failures;
    for (const QString& applies : {QStringLiteral("folder"), QStringLiteral("exe"), QStringLiteral("zip")})
        writeIfChanged(dolphinFile(applies), dolphinServiceMenu(program, applies), true, &failures);
    for (const Verb& verb : verbs()) {
        writeIfChanged(nautilusFolder() + QLatin1Char('/') + verb.name, script(program, verb), true,
                       &failures);
        writeIfChanged(cajaFolder() + QLatin1Char('/') + verb.name, script(program, verb), true, &failures);
        writeIfChanged(nemoFile(verb), nemoAction(program, verb), false, &failures);
    }
    bool read = false;
    const QByteArray uca = readOrEmpty(thunarFile(), &read);
    bool parsed = false;
    const QString updated = read ? thunarWith(QString::fromUtf8(uca), program, &parsed) : QString();
    if (!read || !parsed)
        failures << thunarFile();
    else
        writeIfChanged(thunarFile(), updated.toUtf8(), false, &failures);
    if (failed)
        *failed = failures;
    return failures.isEmpty();
}

bool remove(QStringList* failed)
{
    QStringList failures;
    for (const QString& applies : {QStringLiteral("folder"), QStringLiteral("exe"), QStringLiteral("zip")})
        removeIfOurs(dolphinFile(applies), &failures);
    for (const Verb& verb : verbs()) {
        removeIfOurs(nautilusFolder() + QLatin1Char('/') + verb.name, &failures);
        removeIfOurs(cajaFolder() + QLatin1Char('/') + verb.name, &failures);
        removeIfOurs(nemoFile(verb), &failures);
    }
    // uca.xml is only touched when it exists, with three outcomes: it is recorded as failed when
    // it cannot be read or parsed, deleted when nothing of the user's remains, and rewritten only
    // when something was actually cut out.
    if (QFileInfo::exists(thunarFile())) {
        bool read = false;
        const QByteArray uca = readOrEmpty(thunarFile(), &read);
        bool parsed = false;
        const QString without = read ? thunarWithout(QString::fromUtf8(uca), &parsed) : QString();
        if (!read || !parsed) {
            failures << thunarFile();
        } else if (without.isEmpty()) {
            // The file held only what install created.
            if (!QFile::remove(thunarFile()))
                failures << thunarFile();
        } else if (without.toUtf8() != uca) {
            writeIfChanged(thunarFile(), without.toUtf8(), false, &failures);
        }
    }
    if (failed)
        *failed = failures;
    return failures.isEmpty();
}

} // namespace ksv::FileManagerActions
