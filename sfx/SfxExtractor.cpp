/*
 * Runs one self-extraction. load reads the settings and entry list from the program's own file.
 * The front end then consults caption, proposedFolder, fileNames, autoRun and confirmStart, and
 * extract does the work and finally runs the command line. extract relies on a successful load,
 * because it reads m_settings and m_entries. Every question goes through dialogs(), and each
 * extraction uses a fresh ZipMaster whose non-zero OnMessage codes are collected as problems.
 */
#include "SfxExtractor.h"

#include "SfxLog.h"
#include "SfxTexts.h"
#include "ZipMaster.h"
#include "ZipPaths.h"

#include "Dialogs.h"
#include "EntryPath.h"
#include "SystemActions.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace ksv {

namespace {

// The path below base whose components match relative's without regard to case (the command
// line is written in capitals by the programs); components that match nothing keep their text.
QString resolveIgnoringCase(const QString& base, const QString& relative)
{
    // Each component keeps its exact text when that path exists; otherwise the first directory
    // entry equal to it ignoring case is used. Example: base /x, relative "SETUP/RUN.SH", with a
    // folder setup holding run.sh, gives /x/setup/run.sh. Once a component is not found at all,
    // the path is still built from the text as written.
    QString current = base;
    const QStringList parts =
        ZipPaths::normalisedEntryName(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString next = current + QLatin1Char('/') + part;
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + QLatin1Char('/') + entry;
                    break;
                }
            }
        }
        current = next;
    }
    return current;
}

} // namespace

SfxExtractor::SfxExtractor(QString programPath) : m_program(std::move(programPath)) {}

// Fails only when the settings block is missing, and then sets m_error. The entry list is not
// checked, so an archive with no entries still loads.
bool SfxExtractor::load()
{
    const auto settings = SfxFormat::readSettings(m_program);
    if (!settings) {
        qCDebug(lcSfx) << "no settings block, so no archive, in" << m_program;
        m_error = SfxTexts::noArchive(m_program);
        return false;
    }
    m_settings = *settings;
    ZipMaster zip;
    zip.setFileName(m_program);
    m_entries = zip.ZipContents();
    qCDebug(lcSfx) << m_program << "carries" << m_entries.size() << "entries; options" << m_settings.options
                   << "overwrite mode" << int(m_settings.overwriteMode) << "folder"
                   << m_settings.defaultFolder << "command" << m_settings.commandLine;
    return true;
}

QString SfxExtractor::caption() const
{
    // A blank or whitespace-only caption falls back to the default text; any other caption is
    // returned untrimmed.
    return m_settings.caption.trimmed().isEmpty() ? SfxTexts::defaultCaption() : m_settings.caption;
}

// "><pkg" becomes the temporary folder plus "/pkg", and an empty setting becomes the current
// folder; both are cleaned and converted for display. Any other setting is returned trimmed but
// not converted.
QString SfxExtractor::proposedFolder() const
{
    const QString setting = m_settings.defaultFolder.trimmed();
    QString native;
    if (setting.startsWith(QLatin1String("><")))
        native = QDir::tempPath() + QLatin1Char('/') + setting.mid(2);
    else if (setting.isEmpty())
        native = QDir::currentPath();
    else
        return setting;
    return ZipPaths::toDisplay(QDir::cleanPath(native));
}

QStringList SfxExtractor::fileNames() const
{
    QStringList names;
    for (const ZipEntry& entry : m_entries) {
        // Names ending in '/' are folder entries, so they are left out of the list and out of the
        // default selection.
        if (!entry.FileName.endsWith(QLatin1Char('/')))
            names.append(entry.FileName);
    }
    return names;
}

bool SfxExtractor::autoRun() const
{
    return m_settings.has(SfxOption::AutoRunWithBang) &&
           QFileInfo(m_program).fileName().startsWith(QLatin1Char('!'));
}

// The first character chooses the box: 1 gives OK/Cancel, 2 gives Yes/No, and that marker is
// stripped from the text. Any other text is shown for information only and always lets extraction
// go on.
bool SfxExtractor::confirmStart()
{
    const QString message = m_settings.message;
    if (message.isEmpty())
        return true;
    if (message.at(0) == QChar(1))
        return dialogs().message(MessageKind::Confirmation, message.mid(1), {Button::Ok, Button::Cancel},
                                 caption()) == Button::Ok;
    if (message.at(0) == QChar(2))
        return dialogs().message(MessageKind::Confirmation, message.mid(1), {Button::Yes, Button::No},
                                 caption()) == Button::Yes;
    dialogs().message(MessageKind::Information, message, {Button::Ok}, caption());
    return true;
}

int SfxExtractor::extract(const QString& folder, const QStringList& names)
{
    qCDebug(lcSfx) << "extracting"
                   << (names.isEmpty() ? QStringLiteral("every file") : QString::number(names.size()))
                   << "into" << folder;
    // An empty native form gets the same error as a folder that cannot be created. A relative
    // folder is then resolved against the current folder.
    QString native = ZipPaths::toNative(folder.trimmed());
    if (native.isEmpty()) {
        dialogs().message(MessageKind::Error, SfxTexts::cannotCreateFolder(folder), {Button::Ok}, caption());
        return Failed;
    }
    native = QDir::cleanPath(QDir::current().absoluteFilePath(native));
    if (!QDir().mkpath(native)) {
        dialogs().message(MessageKind::Error, SfxTexts::cannotCreateFolder(folder), {Button::Ok}, caption());
        return Failed;
    }

    // Names that no archive entry carries are simply never matched in the loop below.
    const QStringList chosenList = names.isEmpty() ? fileNames() : names;
    const QSet<QString> chosen(chosenList.cbegin(), chosenList.cend());
    // The set is empty only when no names were given and the archive holds no files; this returns
    // Declined, not Failed.
    if (chosen.isEmpty()) {
        dialogs().message(MessageKind::Information, SfxTexts::nothingSelected(), {Button::Ok}, caption());
        return Declined;
    }

    // Files that exist already: replaced, kept or asked about, as the settings say.
    QStringList toExtract;
    bool encrypted = false;
    for (const ZipEntry& entry : m_entries) {
        if (!chosen.contains(entry.FileName))
            continue;
        // A name the extraction refuses (absolute, climbing out with "..") is not asked about:
        // the engine reports it.
        const bool safe = EntryPath::isSafeRelative(entry.FileName);
        const QString target = native + QLatin1Char('/') + EntryPath::relative(entry.FileName);
        if (safe && QFileInfo::exists(target)) {
            bool replace = true;
            // In Confirm mode with NeverAskOverwrite set, replace keeps its initial true, so
            // existing files are replaced without a question.
            switch (m_settings.overwriteMode) {
            case SfxOverwriteMode::Always:
                replace = true;
                break;
            case SfxOverwriteMode::Never:
                replace = false;
                break;
            case SfxOverwriteMode::Confirm:
                if (!m_settings.has(SfxOption::NeverAskOverwrite)) {
                    const Button answer = dialogs().message(
                        MessageKind::Confirmation, SfxTexts::overwriteQuestion(ZipPaths::toDisplay(target)),
                        {Button::Yes, Button::No, Button::Cancel}, caption());
                    // Cancel stops the whole run before anything is written, because extraction
                    // happens only after this loop.
                    if (answer == Button::Cancel) {
                        qCDebug(lcSfx) << "cancelled at the question about" << target;
                        return Declined;
                    }
                    replace = answer == Button::Yes;
                }
                break;
            }
            if (!replace) {
                qCDebug(lcSfx) << "kept, not replaced:" << target;
                continue;
            }
        }
        // One password is asked for when any entry about to be extracted is encrypted, and that
        // password is used for all entries.
        encrypted = encrypted || entry.Encrypted;
        toExtract.append(entry.FileName);
    }

    ZipMaster zip;
    QStringList problems;
    QObject::connect(&zip, &ZipMaster::OnMessage, [&problems](int code, const QString& text) {
        if (code != 0)
            problems.append(text);
    });
    if (encrypted) {
        const auto password = dialogs().password(caption(), SfxTexts::passwordPrompt());
        if (!password) {
            qCDebug(lcSfx) << "password question cancelled";
            return Declined;
        }
        zip.setPassword(*password);
    }
    int extracted = 0;
    // When every existing file was kept, the engine does not run: the success message reports 0
    // files and the command line still runs.
    if (!toExtract.isEmpty()) {
        zip.setFileName(m_program);
        zip.setExtrBaseDir(native);
        // Overwriting is forced on here because files to keep were already removed from toExtract.
        zip.setExtrOptions(ZipMaster::ExtrDirNames | ZipMaster::ExtrOverWrite | ZipMaster::ExtrExactNames);
        zip.setFSpecArgs(toExtract);
        zip.Extract();
        extracted = zip.SuccessCnt();
    }
    qCDebug(lcSfx) << extracted << "of" << toExtract.size() << "files extracted into" << native << ","
                   << problems.size() << "problems";
    // Any reported problem makes the run Failed and skips both the success message and the command
    // line.
    if (!problems.isEmpty()) {
        dialogs().message(MessageKind::Error,
                          SfxTexts::failures(extracted, static_cast<int>(toExtract.size()),
                                             problems.join(QLatin1Char('\r'))),
                          {Button::Ok}, caption());
        return Failed;
    }
    if (!m_settings.has(SfxOption::NoSuccessMessage))
        dialogs().message(MessageKind::Information, SfxTexts::success(extracted, ZipPaths::toDisplay(native)),
                          {Button::Ok}, caption());
    runCommandLine(native);
    return Success;
}

// The whole command is first tried as a program path, which lets a name contain spaces. Only when
// no such file exists is the command split into words, the first word becoming the program. For
// example, "><setup.sh -q" finds no file named "setup.sh -q", so it becomes the folder's setup.sh,
// matched ignoring case, with the argument "-q".
void SfxExtractor::runCommandLine(const QString& nativeFolder)
{
    const QString command = m_settings.commandLine.trimmed();
    if (command.isEmpty())
        return;
    QString program;
    QStringList arguments;
    if (command.startsWith(QLatin1String("><"))) {
        // "><" stands for the extraction folder; the rest names an extracted file.
        program = resolveIgnoringCase(nativeFolder, command.mid(2));
        if (!QFileInfo::exists(program)) {
            arguments = QProcess::splitCommand(command.mid(2));
            if (!arguments.isEmpty())
                program = resolveIgnoringCase(nativeFolder, arguments.takeFirst());
        }
    } else {
        program = ZipPaths::toNative(command);
        if (!QFileInfo::exists(program)) {
            arguments = QProcess::splitCommand(command);
            // In this branch there is no existence check after splitting; a missing program shows
            // up as a failed start.
            program = arguments.isEmpty() ? QString() : ZipPaths::toNative(arguments.takeFirst());
        }
    }
    if (program.isEmpty()) {
        qCDebug(lcSfx) << "command line names no program:" << command;
        return;
    }
    if (m_settings.has(SfxOption::ConfirmCommandLine) &&
        dialogs().message(MessageKind::Confirmation, SfxTexts::runCommand(ZipPaths::toDisplay(program)),
                          {Button::Yes, Button::No}, caption()) != Button::Yes) {
        qCDebug(lcSfx) << "command declined:" << program;
        return;
    }
    qCDebug(lcSfx) << "starting" << program << arguments;
    // A failed start only shows a warning; extract still returns Success.
    if (!systemActions().startProgram(program, arguments))
        dialogs().message(MessageKind::Warning, SfxTexts::commandFailed(ZipPaths::toDisplay(program)),
                          {Button::Ok}, caption());
}

} // namespace ksv
