/*
 * Turns SearchFile into separate specifications, then walks each one's folder tree depth first.
 * Matching entries go to OnFileFind and each folder visited goes to OnChangeFolder, both as
 * TSearchRec values built from QFileInfo. Stop is checked between entries, and the afterEntry hook
 * runs after each one. Execute clears Stop and the earlier results, sets busy while it runs, and
 * calls OnFinish even when stopped.
 */
#include "FileFind.h"

#include "WildcardMask.h"

#include "Drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ksv {

namespace {

// Folders get faDirectory and size 0, files get faArchive; names starting with "." get faHidden
// and unwritable entries get faReadOnly. faSysFile is never set.
TSearchRec recordFor(const QFileInfo& info)
{
    TSearchRec rec;
    rec.Name = info.fileName();
    rec.Size = info.isDir() ? 0 : info.size();
    rec.Time = info.lastModified();
    if (info.isDir())
        rec.Attr |= TSearchRec::faDirectory;
    else
        rec.Attr |= TSearchRec::faArchive;
    if (info.fileName().startsWith(QLatin1Char('.')))
        rec.Attr |= TSearchRec::faHidden;
    if (!info.isWritable())
        rec.Attr |= TSearchRec::faReadOnly;
    return rec;
}

// "C:\Data\*.doc" gives "C:\Data\"; a path with no backslash gives an empty string.
QString folderPart(const QString& dosPath)
{
    const qsizetype slash = dosPath.lastIndexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : dosPath.left(slash + 1);
}

} // namespace

// Example: "C:\Data\*.doc;*.txt;sub\*.z;D:\x\*.y" gives "C:\Data\*.doc", "C:\Data\*.txt",
// "C:\Data\sub\*.z" and "D:\x\*.y". Only an item holding ":" starts from scratch, and empty items
// are skipped.
QStringList splitSearchSpecifications(const QString& searchFile)
{
    QStringList specifications;
    const QStringList items =
        QString(searchFile).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char(';'));
    QString previous;
    for (const QString& item : items) {
        if (item.isEmpty())
            continue;
        const QString spec =
            previous.isEmpty() || item.contains(QLatin1Char(':')) ? item : folderPart(previous) + item;
        specifications << spec;
        previous = spec;
    }
    return specifications;
}

void TFileSearch::Execute()
{
    Stop = false;
    m_busy = true;
    m_filesFound.clear();
    for (const QString& specification : splitSearchSpecifications(m_searchFile)) {
        if (Stop)
            break;
        searchSpecification(specification);
    }
    // OnFinish runs whether the search ended normally or through Stop.
    if (OnFinish)
        OnFinish(this);
    m_busy = false;
}

void TFileSearch::searchSpecification(const QString& specification)
{
    const QString folder = folderPart(specification);
    const QString mask = specification.mid(folder.size());
    const QString native = DosPath::toNative(folder);
    // A specification with no backslash has no folder, so it searches nothing.
    if (folder.isEmpty())
        return;
    TSearchRec record;
    // For "C:\" this gives "C:", a drive root, which keeps a default record with an empty Name.
    const QString withoutSlash = folder.chopped(1);
    if (!native.isEmpty() && !withoutSlash.endsWith(QLatin1Char(':'))) // a drive root has no entry
        record = recordFor(QFileInfo(native));
    walk(folder, native, mask, record);
}

void TFileSearch::walk(const QString& dosFolder, const QString& nativeFolder, const QString& mask,
                       const TSearchRec& record)
{
    if (OnChangeFolder)
        OnChangeFolder(dosFolder, record);

    // The file system's own order, every kind of entry, hidden ones included. A folder on an
    // unknown drive, or one that cannot be read, simply has no entries.
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList entries =
        nativeFolder.isEmpty() ? QFileInfoList() : QDir(nativeFolder).entryInfoList(filters, QDir::Unsorted);

    const WildcardMask matcher(mask);
    for (const QFileInfo& entry : entries) {
        if (Stop)
            return;
        // Matches are recorded in FilesFound only when OnFileFind is set.
        if (matcher.matches(entry.fileName()) && OnFileFind) {
            OnFileFind(dosFolder, recordFor(entry));
            m_filesFound << dosFolder + entry.fileName();
        }
        letEventsRun();
    }

    // A second pass for the sub-folders keeps a folder's matches before any of its sub-folders.
    for (const QFileInfo& entry : entries) {
        letEventsRun();
        if (Stop)
            return;
        // Links to folders are not entered, so a link pointing back up the tree cannot make the
        // walk endless.
        if (entry.isDir() && !entry.isSymLink() && RecurseSubFolders)
            walk(dosFolder + entry.fileName() + QLatin1Char('\\'), entry.filePath(), mask, recordFor(entry));
        letEventsRun();
    }
}

void TFileSearch::letEventsRun()
{
    if (afterEntry)
        afterEntry();
}

} // namespace ksv
