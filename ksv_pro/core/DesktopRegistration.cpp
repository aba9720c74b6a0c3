/*
 * Registers the ".ksv" query type with the desktop in two forms: per-user XDG files (a
 * shared-mime-info package, two desktop entries and a mimeapps.list default), and a list of values
 * handed to RegistryStore. The content builders mimePackage, openEntry, editorEntry and
 * registryValues depend only on the program paths. registerQueryFiles writes their output through
 * writeIfChanged, which skips a file whose bytes already match, and records each path in an
 * Outcome. Only after all writes does it start the database tool for each group whose files
 * changed.
 */
#include "DesktopRegistration.h"

#include "AtomicFile.h"
#include "DesktopEntry.h"
#include "IniDocument.h"
#include "IniFile.h"
#include "SystemActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ksv::DesktopRegistration {

namespace {

const QString kTypeDescription = QStringLiteral("KESTRAVE Backup file");
const QString kIconName = QStringLiteral("package-x-generic");
const QString kOpenEntryName = QStringLiteral("kestrave-open-query.desktop");
const QString kEditorEntryName = QStringLiteral("kestrave-ksv_pro.desktop");
const QString kMimePackageName = QStringLiteral("kestrave-query.xml");

QString mimeType()
{
    // MimeType is a char array; QLatin1String turns it into the QString that every builder here
    // joins.
    return QLatin1String(MimeType);
}

// "program" "%1": the command of a verb, as the registry keeps it.
QString verbCommand(const QString& program)
{
    // Quotes both the program and the placeholder: "/opt/k/kestrave" gives "\"/opt/k/kestrave\"
    // \"%1\"", so a path with spaces stays one argument.
    return QLatin1Char('"') + program + QStringLiteral("\" \"%1\"");
}

QString exec(const QString& program)
{
    // %f is the desktop entry field code for a single file path; the program part comes from
    // DesktopEntry::execArgument.
    return DesktopEntry::execArgument(program) + QStringLiteral(" %f");
}

// Writes the file when its content differs; true when it was written, *failed when it could
// not be.
bool writeIfChanged(const QString& path, const QByteArray& content, bool* failed)
{
    QFile current(path);
    // A missing or unreadable file skips the comparison and is written. An identical file returns
    // false without touching *failed, so the caller must set it to false beforehand.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return false;
    current.close();
    // Creates the parent folder first, since mime/packages or applications may not exist yet under
    // a new data home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!AtomicFile::writeFile(path, content)) {
        *failed = true;
        return false;
    }
    return true;
}

// Makes kestrave the type's default application, unless the user chose one.
bool setDefaultApplication(const QString& configHome, bool* failed)
{
    const QString path = configHome + QStringLiteral("/mimeapps.list");
    const QString section = QStringLiteral("Default Applications");
    // Any value already stored for the type, even one that names another application, leaves the
    // file untouched; only a missing key is added.
    if (IniDocument::fromFile(path).hasKey(section, mimeType()))
        return false;
    QDir().mkpath(configHome);
    IniFile list(path);
    // The value is a semicolon-terminated list of desktop entry names, holding only this program's
    // open entry.
    if (!list.writeString(section, mimeType(), kOpenEntryName + QLatin1Char(';'))) {
        *failed = true;
        return false;
    }
    return true;
}

void refresh(const QString& tool, const QString& folder, Outcome& outcome)
{
    // findExecutable searches PATH. A tool that is not installed is skipped silently and is not
    // counted as a failure.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    if (systemActions().startProgram(program, {folder}))
        outcome.refreshed.append(tool);
}

} // namespace

QList<RegistryStore::Value> registryValues(const Programs& programs)
{
    // The middle field of each value is left empty. The type key follows its subkeys, and ".ksv"
    // comes last.
    return {
        {QStringLiteral("ksvfile\\DefaultIcon"), {}, kIconName},
        {QStringLiteral("ksvfile\\SHELL\\Edit KSV file\\command"), {}, verbCommand(programs.ksvPro)},
        {QStringLiteral("ksvfile\\SHELL\\open\\command"), {}, verbCommand(programs.kestrave)},
        {QStringLiteral("ksvfile"), {}, kTypeDescription},
        {QStringLiteral(".ksv"), {}, QStringLiteral("ksvfile")},
    };
}

QByteArray mimePackage()
{
    // The glob *.ksv maps the extension to the type, and sub-class-of declares the type a kind of
    // text/plain. The comment and icon reuse the constants of the desktop entries.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
        mimeType() + QStringLiteral("\">\n    <comment>") + kTypeDescription +
        QStringLiteral("</comment>\n"
                       "    <sub-class-of type=\"text/plain\"/>\n"
                       "    <generic-icon name=\"") +
        kIconName +
        QStringLiteral("\"/>\n"
                       "    <glob pattern=\"*.ksv\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n");
    return text.toUtf8();
}

QByteArray openEntry(const Programs& programs)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Kestrave\n");
    text += QStringLiteral("GenericName=Backup runner\n");
    text += QStringLiteral("Comment=Runs the backup a query file describes\n");
    text += QStringLiteral("Exec=") + exec(programs.kestrave) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + kIconName + QLatin1Char('\n');
    text += QStringLiteral("MimeType=") + mimeType() + QStringLiteral(";\n");
    // NoDisplay hides this entry from menus while it still serves as the type's handler, which
    // leaves the editor entry as the visible one.
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;Archiving;\n");
    return text.toUtf8();
}

QByteArray editorEntry(const Programs& programs)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Kestrave query editor\n");
    text += QStringLiteral("Comment=Creates, changes and deletes backup queries\n");
    text += QStringLiteral("Exec=") + exec(programs.ksvPro) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + kIconName + QLatin1Char('\n');
    text += QStringLiteral("MimeType=") + mimeType() + QStringLiteral(";\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;Archiving;\n");
    // The action's group must come after the main group, and it must carry its own Exec, which
    // here repeats the editor's command.
    text += QStringLiteral("Actions=EditKsvFile;\n");
    text += QStringLiteral("\n[Desktop Action EditKsvFile]\n");
    text += QStringLiteral("Name=Edit KSV file\n");
    text += QStringLiteral("Exec=") + exec(programs.ksvPro) + QLatin1Char('\n');
    return text.toUtf8();
}

Outcome registerQueryFiles(const Programs& programs)
{
    Outcome outcome;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString applications = dataHome + QStringLiteral("/applications");

    bool mimeChanged = false;
    bool entriesChanged = false;
    // Keeps a file's outcome lists and its group's change flag in step. Both desktop entries share
    // the same entriesChanged flag, so a change to either refreshes once.
    const auto write = [&](const QString& path, const QByteArray& content, bool* changed) {
        bool failed = false;
        if (writeIfChanged(path, content, &failed)) {
            outcome.written.append(path);
            *changed = true;
        }
        if (failed)
            outcome.failed.append(path);
    };
    write(mimeFolder + QStringLiteral("/packages/") + kMimePackageName, mimePackage(), &mimeChanged);
    write(applications + QLatin1Char('/') + kOpenEntryName, openEntry(programs), &entriesChanged);
    write(applications + QLatin1Char('/') + kEditorEntryName, editorEntry(programs), &entriesChanged);
    // mimeapps.list is reported in the same lists as the other files but sets no change flag, so
    // it never triggers a database refresh.
    bool failed = false;
    if (setDefaultApplication(configHome, &failed))
        outcome.written.append(configHome + QStringLiteral("/mimeapps.list"));
    if (failed)
        outcome.failed.append(configHome + QStringLiteral("/mimeapps.list"));

    // The registry values are written on every call, whether or not any file changed.
    outcome.registryWritten = RegistryStore::write(registryValues(programs));

    // The refreshes run after all writes so the tools read the new contents, and each one runs
    // only when its own folder changed.
    if (mimeChanged)
        refresh(QStringLiteral("update-mime-database"), mimeFolder, outcome);
    if (entriesChanged)
        refresh(QStringLiteral("update-desktop-database"), applications, outcome);
    return outcome;
}

} // namespace ksv::DesktopRegistration
