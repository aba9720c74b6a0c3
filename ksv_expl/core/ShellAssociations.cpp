/*
 * Writes and removes the add-on's shell associations. Verb, file-type and icon values go to
 * RegistryStore; registration then adds a desktop entry, optionally the desktop's default for ZIP
 * files, and the file-manager actions. registrationValues and removedKeys fix the order of keys
 * that registerVerbs and removeAssociations walk. Each failing step goes through logFailure and
 * returns false at once, so later steps do not run. currentZipOwner reads the desktop's default
 * for application/zip to choose the file type the ZIP verbs are written under.
 */
#include "ShellAssociations.h"

#include "AtomicFile.h"
#include "DesktopEntry.h"
#include "Dialogs.h"
#include "ExplPaths.h"
#include "ExplTexts.h"
#include "FileManagerActions.h"
#include "MimeDefaults.h"
#include "RunLog.h"
#include "SystemActions.h"
#include "WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace ksv::ShellAssociations {

namespace {

// Registry key paths of the verbs. The ones starting with a backslash are suffixes joined to a
// file type name: AutoFileType + ZipToExeVerb gives "zip_auto_file\shell\Zip To &Exe\command".
const QString FolderVerb = QStringLiteral("Folder\\shell\\Files To &Zip\\command");
const QString ExeVerb = QStringLiteral("exefile\\shell\\Exe To &Zip\\command");
const QString ZipToExeVerb = QStringLiteral("\\shell\\Zip To &Exe\\command");
const QString ZipToFilesVerb = QStringLiteral("\\shell\\Zip To &Files\\command");
// Only removal uses this key and the Winzip type below: their keys are deleted alongside the
// current ones.
const QString OlderVerb = QStringLiteral("\\shell\\Restaurer");
const QString OtherZipType = QStringLiteral("Winzip");

// GenericDataLocation is the per-user data folder, such as ~/.local/share on Linux, giving
// ~/.local/share/applications, where desktop entries are looked up.
QString applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/applications");
}

// A step that failed: the sequence stops, the suite's log and standard error say where.
void logFailure(const QString& what, const QString& file)
{
    // The same line goes to standard error and to the suite's log.
    const QString line = ExplTexts::associationWriteFailed(what, file);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // The log is loaded, extended by one line and saved on every failure, so its earlier lines are
    // kept.
    RunLog log;
    const QString path = ExplPaths::fromProgramFolder().logFile;
    log.load(path);
    log.append(line);
    log.save(path);
}

// A failed registry write is logged under what, with the store's file path; the caller only sees
// false.
bool write(const QList<RegistryStore::Value>& values, const QString& what)
{
    if (RegistryStore::write(values))
        return true;
    logFailure(what, RegistryStore::filePath());
    return false;
}

// Same as write, for deleting a key; the key path itself names the step in the log.
bool removeKey(const QString& key)
{
    if (RegistryStore::removeKey(key))
        return true;
    logFailure(key, RegistryStore::filePath());
    return false;
}

// When the file already holds exactly this content, it is left untouched and the database update
// is skipped. Otherwise the folder is created and the file written atomically.
bool writeDesktopEntry(const QString& program)
{
    const QString path = applicationsFolder() + QLatin1Char('/') + DesktopId;
    const QByteArray content = desktopEntry(program);
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return true;
    current.close();
    // Needed on a profile where the applications folder does not exist yet; its result is not
    // checked, so a missing folder surfaces as a failed write.
    QDir().mkpath(applicationsFolder());
    const Status written = AtomicFile::writeFile(path, content);
    if (!written) {
        WriteFailures::report(path, WriteFailures::reasonOf(written.code()));
        logFailure(AutoFileType, path);
        return false;
    }
    // The desktop learns of the new entry (recorded, not run, on the simulated platform).
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    // Without the tool the entry is still written and the step counts as done.
    if (!tool.isEmpty())
        systemActions().startProgram(tool, {applicationsFolder()});
    return true;
}

} // namespace

// With program /opt/ksv/ksv_expl this yields "/opt/ksv/ksv_expl" -#"%1", %1 being filled by the
// shell with the chosen path.
QString folderCommand(const QString& program)
{
    return QLatin1Char('"') + program + QStringLiteral("\" -#\"%1\"");
}

QString exeCommand(const QString& program)
{
    return program + QStringLiteral(" -&\"%1\"");
}

QString zipToExeCommand(const QString& program)
{
    return program + QStringLiteral(" -&\"%1\"");
}

QString zipToFilesCommand(const QString& program)
{
    return program + QStringLiteral(" -!\"%1\"");
}

QString defaultIcon(const QString& program)
{
    // Registry icon form path,index: index 0 is the first icon in the program.
    return program + QStringLiteral(",0");
}

ZipOwner currentZipOwner()
{
    // An empty id means no default application is set; like ksv_expl's own entry, it counts as
    // owned by zip_auto_file with other false.
    const QString id = systemActions().defaultApplication(ZipMimeType);
    if (id.isEmpty() || id == DesktopId)
        return {AutoFileType, AutoFileType, false};
    QString type = id;
    // Strips the eight characters of ".desktop": "example.desktop" gives type "example", while the
    // name shown comes from the full id.
    if (type.endsWith(QLatin1String(".desktop")))
        type.chop(8);
    return {type, MimeDefaults::applicationName(id), true};
}

QList<RegistryStore::Value> registrationValues(const QString& program, const QString& type)
{
    // registerVerbs relies on this order. It writes entries 0 and 1 as one batch and entries 2 to
    // 5 one at a time.
    return {
        {FolderVerb, {}, folderCommand(program)},
        {ExeVerb, {}, exeCommand(program)},
        {QStringLiteral(".zip"), {}, type},
        {AutoFileType + QStringLiteral("\\defaulticon"), {}, defaultIcon(program)},
        {type + ZipToExeVerb, {}, zipToExeCommand(program)},
        {type + ZipToFilesVerb, {}, zipToFilesCommand(program)},
    };
}

QStringList removedKeys()
{
    // removeAssociations deletes these in this order and stops at the first failure. Each ZIP verb
    // is listed under both zip_auto_file and Winzip.
    return {
        FolderVerb,
        AutoFileType + ZipToExeVerb,
        OtherZipType + ZipToExeVerb,
        AutoFileType + OlderVerb,
        OtherZipType + OlderVerb,
        AutoFileType + ZipToFilesVerb,
        OtherZipType + ZipToFilesVerb,
        ExeVerb,
    };
}

QByteArray desktopEntry(const QString& program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Kestrave archive manager\n");
    text += QStringLiteral("GenericName=Archive manager\n");
    text += QStringLiteral("Comment=Lists, extracts and converts ZIP and self-extracting archives\n");
    // Opening an archive shows its extraction page; the path follows the prefix unquoted so
    // that the desktop's own quoting keeps both in one argument.
    text += QStringLiteral("Exec=") + DesktopEntry::execArgument(program) + QStringLiteral(" -!%f\n");
    text += QStringLiteral("Icon=package-x-generic\n");
    text += QStringLiteral("MimeType=") + ZipMimeType + QStringLiteral(";\n");
    // NoDisplay keeps the entry out of application menus while it can still serve as the handler
    // of ZIP files.
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;Archiving;\n");
    return text.toUtf8();
}

bool registerVerbs(const QString& program)
{
    // Only the folder and exe verbs are written here, as one batch logged under the folder verb;
    // their content does not depend on the type.
    const QList<RegistryStore::Value> verbs = registrationValues(program, AutoFileType).mid(0, 2);
    if (!write(verbs, FolderVerb))
        return false;

    const ZipOwner owner = currentZipOwner();
    QString type = owner.type;
    bool takeZipFiles = false;
    // When another application owns ZIP files and the answer is No, type stays that application's.
    // ".zip" and the ZIP verbs are then written under it, and the desktop default is left alone.
    if (owner.other) {
        const Button answer = dialogs().message(MessageKind::Warning, ExplTexts::zipOwnerQuestion(owner.name),
                                                {Button::Yes, Button::No});
        if (answer == Button::Yes) {
            type = AutoFileType;
            takeZipFiles = true;
        }
    }
    const QList<RegistryStore::Value> values = registrationValues(program, type);
    // Values 2 to 5 are written one by one so that a failure is logged under its exact key path;
    // the || chain stops at the first that fails.
    if (!write({values.at(2)}, values.at(2).keyPath) || !write({values.at(3)}, values.at(3).keyPath) ||
        !write({values.at(4)}, values.at(4).keyPath) || !write({values.at(5)}, values.at(5).keyPath))
        return false;

    // The file type "zip_auto_file" and, when chosen, ZIP files opened by it.
    if (!writeDesktopEntry(program))
        return false;
    // Only when the user took over ZIP files; a failure is logged against the user's
    // mimeapps.list.
    if (takeZipFiles && !MimeDefaults::setDefault(ZipMimeType, DesktopId)) {
        logFailure(QStringLiteral(".zip"),
                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/mimeapps.list"));
        return false;
    }

    QStringList failed;
    // install fills failed with what it could not install; those names are joined into the log
    // line.
    if (!FileManagerActions::install(program, &failed)) {
        logFailure(QStringLiteral("file-manager actions"), failed.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

bool removeAssociations()
{
    const std::optional<QString> ksv = RegistryStore::read(QStringLiteral(".ksv"));
    // An absent value and an empty value both flip to "ksvfile"; any other value becomes empty.
    const QString toggled = ksv.value_or(QString()).isEmpty() ? QStringLiteral("ksvfile") : QString();
    if (!write({{QStringLiteral(".ksv"), {}, toggled}}, QStringLiteral(".ksv")))
        return false;
    for (const QString& key : removedKeys()) {
        if (!removeKey(key))
            return false;
    }
    QStringList failed;
    if (!FileManagerActions::remove(&failed)) {
        logFailure(QStringLiteral("file-manager actions"), failed.join(QStringLiteral(", ")));
        return false;
    }
    // Shown only after every step succeeded; the answer is not used.
    dialogs().message(MessageKind::Plain, ExplTexts::removalDone(), {Button::Ok},
                      ExplTexts::removalCaption());
    return true;
}

} // namespace ksv::ShellAssociations
