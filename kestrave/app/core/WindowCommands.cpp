/*
 * Turns the main window's key presses, companion-program launches, path-panel layout and folder
 * actions into plain values and log lines, with no widgets involved. Key mapping, command building
 * and geometry depend only on their arguments. emptyWorkFolder and createFolder act on the file
 * system and return a log line stamped with the time they are given. The only shared state is the
 * companion lookup, a function-local static that setCompanionLookup replaces and findCompanion
 * checks before falling back to the program folder.
 */
#include "WindowCommands.h"

#include "Drives.h"
#include "NativePath.h"
#include "PackageFiles.h"
#include "PackagePaths.h"
#include "ProgramFolder.h"
#include "RunnerStartup.h"
#include "RunnerTexts.h"

#include <QDir>
#include <QFileInfo>

namespace ksv::WindowCommands {

namespace {

std::function<QString(const QString&)>& companionLookup()
{
    // Function-local static, created on first use; it stays empty until setCompanionLookup assigns
    // a function.
    static std::function<QString(const QString&)> lookup;
    return lookup;
}

ProgramCommand programCommand(const QString& programFolder, const QString& program,
                              const QStringList& arguments)
{
    ProgramCommand command;
    command.program = program;
    command.arguments = arguments;
    // programFolder must already end with its separator, since the name is appended directly. The
    // arguments are joined with single spaces and never quoted: ("/opt/k/", "a", {"x","y"}) gives
    // "/opt/k/a x y".
    command.commandLine = programFolder + program;
    if (!arguments.isEmpty())
        command.commandLine += QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    return command;
}

} // namespace

KeyCommand commandForKey(int key, Qt::KeyboardModifiers shift)
{
    // Other modifiers, such as the keypad flag, are dropped first, so they never change the
    // command.
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only Alt with nothing else takes this branch; Alt+Shift+F9 falls through to the plain table
    // and gives LargeForm.
    if (shift == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_F9:
            return KeyCommand::OpenLog;
        case Qt::Key_F10:
            return KeyCommand::EmptyWorkFolder;
        case Qt::Key_F11:
            return KeyCommand::OpenQueryOrSettings;
        default:
            return KeyCommand::None;
        }
    }
    switch (key) {
    case Qt::Key_Escape:
        return KeyCommand::Quit;
    case Qt::Key_F5:
        return KeyCommand::FormatFloppy;
    case Qt::Key_F6:
        return KeyCommand::FormatZip;
    case Qt::Key_F7:
        return KeyCommand::Cut;
    case Qt::Key_F8:
        return KeyCommand::Restore;
    case Qt::Key_F9:
        return KeyCommand::LargeForm;
    case Qt::Key_F12:
        return KeyCommand::CreateFolderAndExplore;
    default:
        return KeyCommand::None;
    }
}

bool mentionsQueryFile(const QStringList& arguments)
{
    // value(0) is empty when there are no arguments, so an empty list gives false. The test is a
    // substring match, so "A.KSV.BAK" also counts.
    return arguments.value(0).toUpper().contains(QLatin1String(".KSV"));
}

bool hasQueryFileExtension(const QStringList& arguments)
{
    const QString first = arguments.value(0);
    const qsizetype separator =
        std::max(first.lastIndexOf(QLatin1Char('\\')), first.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    // A dot must come after the last separator of either kind. "C:\Q.KSV\x" fails (dot 4,
    // separator 8), while "C:\Q.ksv" passes. With no dot, -1 is never greater than the separator
    // index.
    return dot > separator && first.mid(dot).toUpper() == QLatin1String(".KSV");
}

ProgramCommand queryEditorCommand(const QString& programFolder, const QStringList& arguments)
{
    if (hasQueryFileExtension(arguments)) {
        // The query file arrives whole in the first argument; the editor gets its long form.
        const QString file = GetShellPathName(arguments.first());
        ProgramCommand command = programCommand(programFolder, QStringLiteral("ksv_pro.exe"), {file});
        // The logged line puts the file in quotes so a path with spaces reads as one item; the
        // arguments list itself stays unquoted.
        command.commandLine = programFolder + QStringLiteral("ksv_pro.exe \"") + file + QLatin1Char('"');
        return command;
    }
    const QString first = arguments.value(0);
    ProgramCommand command = programCommand(programFolder, QStringLiteral("configksv.exe"),
                                            first.isEmpty() ? QStringList() : QStringList{first});
    // An empty argument still leaves the blank after the program's name.
    command.commandLine = programFolder + QStringLiteral("configksv.exe ") + first;
    return command;
}

ProgramCommand adminCommand(const QString& programFolder)
{
    return programCommand(programFolder, QStringLiteral("KSV_ADMIN.EXE"), {});
}

ProgramCommand schedulerCommand(const QString& programFolder)
{
    return programCommand(programFolder, QStringLiteral("Ksv_Run.exe"), {});
}

QString explorerCommand(const QString& path)
{
    return QStringLiteral("explorer.exe /e,/idlist,/root,") + path;
}

QString queryOrSettingsFile(const QStringList& arguments, const QString& settingsFile)
{
    return mentionsQueryFile(arguments) ? arguments.first() : settingsFile;
}

PathPanelGeometry pathPanelGeometry(int position, int panelWidth)
{
    PathPanelGeometry g;
    // For example, position 200 and width 600 give labelWidth 180, comboLeft 220, buttonLeft 205,
    // splitterLeft 200 and comboWidth 370.
    g.labelWidth = position - 20;
    g.comboLeft = position + 20;
    g.buttonLeft = g.comboLeft - 15;
    g.splitterLeft = position;
    g.comboWidth = panelWidth - g.labelWidth - 50;
    return g;
}

QString emptyWorkFolder(const QString& nativeWorkFolder, const QDateTime& now)
{
    // Deletes with the pattern *.* inside the folder; the line ends in the OK mark only when the
    // returned Status tests true.
    const Status deleted = DelAllFile(nativeWorkFolder, QStringLiteral("*.*"));
    return RunnerStartup::dateTimeText(now) + RunnerTexts::emptyWorkFolderLog() +
           (deleted ? RunnerTexts::okMark() : RunnerTexts::errorsMark());
}

bool folderCreationWanted(const QString& dosPath)
{
    // Texts of three characters or fewer, such as "C:\", are never offered.
    if (dosPath.size() < 4)
        return false;
    const QString native = NativePath::of(dosPath);
    // An empty native path still counts as wanted; createFolder then logs the failure.
    return native.isEmpty() || !QFileInfo(native).isDir();
}

QString createFolder(const QString& dosPath, const QDateTime& now)
{
    const QString native = NativePath::of(dosPath);
    // A text without a drive would be taken from the current folder: never created. A drive
    // whose medium refuses writes refuses the folder too (on the simulated platform the folder
    // behind such a drive is writable: only the drive's state tells).
    const bool onWritableDrive = DosPath::driveLetter(dosPath).isNull() || DosPath::writable(dosPath);
    // The checks short-circuit in order, so mkpath runs only for a mapped, absolute path on a
    // writable drive. The final isDir confirms that a folder is really there.
    const bool made = !native.isEmpty() && QDir::isAbsolutePath(native) && onWritableDrive &&
                      QDir().mkpath(native) && QFileInfo(native).isDir();
    return RunnerStartup::dateTimeText(now) +
           (made ? RunnerTexts::createDirOk(dosPath) : RunnerTexts::createDirFailed(dosPath));
}

QString findCompanion(const QString& program)
{
    // A lookup that has been set always wins, even when it returns an empty text.
    if (const auto& lookup = companionLookup())
        return lookup(program);
    return ProgramFolder::companionProgram(program);
}

void setCompanionLookup(std::function<QString(const QString&)> lookup)
{
    companionLookup() = std::move(lookup);
}

} // namespace ksv::WindowCommands
