/*
 * Writes changes into ZIP archives through libzip: it adds files, deletes entries and sets the
 * archive comment, and refuses all three for self-extracting archives. Each operation opens the
 * archive with openForWriting on an ArchiveFileSource, which shares an ArchiveWriteReport with the
 * caller; it then queues its changes in libzip and calls commitArchive. A failed commit is
 * reported by its cause: a cancel first, then a full disk, then any other error. Adding works on
 * two levels: add collects and filters the files, then calls writeArchive again and again,
 * dropping each file the CompressionPipeline could not read, until a write commits or fails for
 * another reason. Progress and cancellation go through the ZipOperationHost, with batchPlanned and
 * batchEnded around each batch.
 */
#include "ZipWriter.h"

#include "ArchiveFileSource.h"
#include "CompressionPipeline.h"
#include "FileCollector.h"
#include "SfxFormat.h"
#include "ZipHandles.h"
#include "ZipLog.h"
#include "ZipOperationHost.h"
#include "ZipPaths.h"
#include "ZipTexts.h"

#include "AtomicFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace ksv {

namespace {

// ZIP's usual time field holds only even seconds, so a file time is rounded down before it is
// compared with a stored time. For example, 1001 becomes 1000, so a file that differs from the
// stored time only by that odd second is not taken as newer.
std::time_t evenSeconds(std::time_t t)
{
    return t - (t % 2);
}

// The hidden temporary file an archive is written to (".NAME.XXXXXX" beside it), possibly left
// behind by a run that was killed.
bool isArchiveTemporary(const QString& fileName, const QString& archivePath)
{
    const QString prefix = QLatin1Char('.') + QFileInfo(archivePath).fileName() + QLatin1Char('.');
    // For an archive "a.zip" the prefix is ".a.zip.", and the name must be exactly six characters
    // longer, such as ".a.zip.Ab3xQ9". A name with a longer or shorter tail is not taken as a
    // temporary file.
    return fileName.size() == prefix.size() + 6 && fileName.startsWith(prefix);
}

// The archive opened for changes through ArchiveFileSource; empty, with *why, when it cannot be.
ZipArchivePtr openForWriting(const QString& absolutePath, qint64 room,
                             const std::shared_ptr<ArchiveWriteReport>& writeReport, int flags, QString* why)
{
    ZipError error;
    // The source is given the free room on the drive and the shared report; callers read the
    // report's diskFull and error fields after a failed commit.
    ZipSourcePtr source = ArchiveFileSource::create(absolutePath, room, writeReport, error.get());
    // zip_open_from_source is tried only when the source was created. A failure at either step
    // leaves its text in error, which becomes *why.
    ZipArchivePtr za(source ? zip_open_from_source(source.get(), flags, error.get()) : nullptr);
    if (!za) {
        *why = QString::fromLocal8Bit(error.text());
        qCDebug(lcZip) << "cannot open" << absolutePath << "for writing:" << *why;
        return nullptr;
    }
    source.release(); // the archive owns it now
    qCDebug(lcZip) << "opened" << absolutePath << "for writing," << zip_get_num_entries(za.get(), 0)
                   << "entries";
    return za;
}

} // namespace

ZipWriter::ZipWriter(ZipOperationHost& host) : m_host(host) {}

bool ZipWriter::isSelfExtracting(const QString& nativePath)
{
    // zipStart gives the offset where the ZIP data begins. An offset above 0 means bytes come
    // before the data, and that marks a self-extracting archive here; no offset, or 0, means a
    // plain archive.
    const auto start = SfxFormat::zipStart(nativePath);
    return start && *start > 0;
}

// ---------------------------------------------------------------------------------------- Add

int ZipWriter::add(const AddRequest& request)
{
    // Reset first, so a failed or cancelled call does not show successes left over from an earlier
    // run.
    m_successCount = 0;
    const QString& shownName = request.displayName;
    if (request.archive.isEmpty())
        return m_host.report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    // A link is followed to the archive it names; a folder, device or FIFO is never replaced.
    const Result<QString> resolved = AtomicFile::resolveTarget(request.archive);
    if (!resolved)
        return m_host.report(ZipCode::WriteError,
                             ZipTexts::cannotWrite(shownName, resolved.status().message()));
    const QString archiveAbsolute = *resolved;
    // Whether the archive already exists decides later whether an add with no files is NothingToDo
    // or just leaves the archive unchanged.
    const bool archiveExists = QFileInfo(archiveAbsolute).isFile();
    if (archiveExists && isSelfExtracting(archiveAbsolute))
        return m_host.report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(shownName));

    FileCollector::Options options;
    options.dirNames = request.dirNames;
    options.recurse = request.recurse;
    options.hidden = request.hidden;
    FileCollector collector(options, request.exclusions);
    // Cancellation is checked after each specification. A cancel during collection therefore
    // returns before any missing or unreadable file is reported and before the archive is opened.
    for (const QString& spec : request.specifications) {
        collector.collect(spec);
        if (!m_host.keepGoing())
            return m_host.report(ZipCode::Info, ZipTexts::cancelled());
    }
    // Problems found during collection are reported one by one but do not stop the add.
    for (const QString& missing : collector.missing())
        m_host.report(ZipCode::FileNotFound, ZipTexts::fileNotFound(missing));
    for (const FileCollector::LeftOut& file : collector.leftOut())
        m_host.report(ZipCode::ReadError, ZipTexts::cannotRead(file.displayPath, file.reason));
    for (const StoredNameClash& clash : collector.clashes())
        m_host.report(ZipCode::NameClash,
                      ZipTexts::nameClash(clash.displayPath, clash.storedName, clash.takenBy));

    // Never store the archive itself or the engine's own temporary files beside it.
    const QString archiveFolder = QFileInfo(archiveAbsolute).absolutePath();
    QList<FileToAdd> files;
    for (const FileToAdd& file : collector.files()) {
        if (file.nativePath == archiveAbsolute)
            continue;
        const QFileInfo info(file.nativePath);
        // Only files in the archive's own folder are checked. A name starting with ZipTmp, or a
        // hidden temporary file of this archive, is skipped there; the same names in other folders
        // are still added.
        if (info.absolutePath() == archiveFolder && (info.fileName().startsWith(QLatin1String("ZipTmp")) ||
                                                     isArchiveTemporary(info.fileName(), archiveAbsolute)))
            continue;
        files.append(file);
    }

    // A file that cannot be read (no permission, a link whose target is gone, a file deleted
    // since the listing) is reported and left out: the others are archived all the same.
    for (auto it = files.begin(); it != files.end();) {
        // Folders are not read, so they always pass. For a file, checkReadable returns an empty
        // string when the file can be read, and the reason otherwise.
        const QString why =
            it->folder ? QString() : CompressionPipeline::checkReadable(it->nativePath, it->rawPath);
        if (why.isEmpty()) {
            ++it;
            continue;
        }
        m_host.report(ZipCode::ReadError, ZipTexts::cannotRead(it->displayPath, why));
        // erase returns the next element, so the iterator is not advanced on this branch.
        it = files.erase(it);
    }

    // A file that fails while the archive is written (it vanished or shrank meanwhile) is left
    // out in the same way and the archive written again without it.
    for (;;) {
        // This is checked on every pass. If every file has been dropped and there is no archive,
        // nothing is created. If the archive exists, writeArchive runs and reports it unchanged.
        if (files.isEmpty() && !archiveExists)
            return m_host.report(ZipCode::NothingToDo, ZipTexts::nothingToDo(shownName));
        QString unreadable;
        QString why;
        const int result = writeArchive(request, files, archiveAbsolute, &unreadable, &why);
        // An empty unreadable means writeArchive has finished for good, whether it committed, was
        // cancelled or failed; its result is final.
        if (unreadable.isEmpty())
            return result;
        qCDebug(lcZip) << "left out while writing:" << unreadable << "-" << why << "; writing again";
        const qsizetype before = files.size();
        // Each pass must drop at least one file, which keeps the loop finite. If removeIf matches
        // nothing, the add stops with a read error instead of writing the same set again. It also
        // closes the batch, which writeArchive leaves open on this path.
        files.removeIf([&](const FileToAdd& file) { return file.nativePath == unreadable; });
        if (files.size() == before) {
            m_host.batchEnded();
            return m_host.report(ZipCode::ReadError,
                                 ZipTexts::cannotRead(ZipPaths::toDisplay(unreadable), why));
        }
        // The dropped file is reported, and the next pass writes the archive again from the
        // shorter list.
        m_host.report(ZipCode::ReadError, ZipTexts::cannotRead(ZipPaths::toDisplay(unreadable), why));
    }
}

int ZipWriter::writeArchive(const AddRequest& request, const QList<FileToAdd>& files,
                            const QString& archiveAbsolute, QString* unreadable, QString* reason)
{
    const QString& shownName = request.displayName;
    // room gives both the free space passed to the source and the read-only flag checked before
    // anything is written.
    const ZipPaths::DriveRoom room = ZipPaths::roomFor(archiveAbsolute);
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    QString openFailure;
    // ZIP_CREATE lets a missing archive be created. remove and setComment open without this flag,
    // so for them the archive must already exist.
    ZipArchivePtr za = openForWriting(archiveAbsolute, room.free, writeReport, ZIP_CREATE, &openFailure);
    if (!za)
        return m_host.report(ZipCode::BadArchive, ZipTexts::badArchive(shownName, openFailure));

    // Existing entries by name. Stored names are case-sensitive: "Report.txt" does not replace
    // "report.txt". A name is found by its bytes as stored (names that are not UTF-8) and as
    // libzip reads it.
    QHash<QByteArray, zip_uint64_t> existing;
    const zip_int64_t entryCount = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < entryCount; ++i) {
        if (const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            existing.insert(QByteArray(name), static_cast<zip_uint64_t>(i));
        // When both lookups give the same bytes, the second insert sets the same index again.
        if (const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0))
            existing.insert(QByteArray(name), static_cast<zip_uint64_t>(i));
    }

    // One file to write and, if it replaces an existing entry, that entry's index.
    struct Planned
    {
        const FileToAdd* file;
        qint64 replaces; // index of the entry it replaces, -1 for a new entry
    };
    QList<Planned> replaced;
    QList<Planned> added;
    QList<const FileToAdd*> folders; // empty folders not yet in the archive
    for (const FileToAdd& file : files) {
        const auto found = existing.constFind(file.storedBytes());
        // A folder already in the archive is left untouched. Only missing folders are added, and
        // folders never go through the pipeline.
        if (file.folder) {
            if (found == existing.constEnd())
                folders.append(&file);
            continue;
        }
        if (found == existing.constEnd()) {
            added.append({&file, -1});
            continue;
        }
        // With update set, an existing entry is kept unless the file is newer (after rounding to
        // even seconds) or has a different size. If the entry cannot be stat'ed, it is replaced.
        // For example, a 500-byte file at time 1001 is skipped when the entry is 500 bytes at time
        // 1000.
        if (request.update) {
            zip_stat_t st;
            if (zip_stat_index(za.get(), *found, 0, &st) == 0) {
                const bool newer = evenSeconds(file.mtime) > st.mtime;
                const bool resized = static_cast<zip_uint64_t>(file.size) != st.size;
                if (!newer && !resized)
                    continue;
            }
        }
        // libzip cannot take new data for a stored entry without compressing it again (asking
        // for "stored" once more counts as no change), so such an entry is replaced by a new one.
        zip_stat_t original;
        // ZIP_FL_UNCHANGED reads the method the entry has in the archive on disk. If the entry
        // cannot be deleted, the file falls through to the replace list.
        if (zip_stat_index(za.get(), *found, ZIP_FL_UNCHANGED, &original) == 0 &&
            (original.valid & ZIP_STAT_COMP_METHOD) && original.comp_method == ZIP_CM_STORE &&
            zip_delete(za.get(), *found) == 0) {
            // The deleted entry frees its name, so the new entry takes the same stored name at a
            // new index after the existing entries.
            added.append({&file, -1});
            continue;
        }
        replaced.append({&file, static_cast<qint64>(*found)});
    }
    // libzip writes the entries in index order; the pipeline must deliver them in that order.
    std::sort(replaced.begin(), replaced.end(),
              [](const Planned& a, const Planned& b) { return a.replaces < b.replaces; });
    // zip_file_add gives new entries indices after all existing ones, in the order they are added.
    // So the sorted replacements followed by the additions match libzip's write order. The hooks
    // look up planned[entry], so the pipeline's entry numbers must follow this list, as the loop
    // below adds them.
    const QList<Planned> planned = replaced + added;

    qint64 totalSize = 0;
    for (const Planned& p : planned)
        totalSize += p.file->size;
    // Only files count toward the planned count and size; folders are left out.
    m_host.batchPlanned(planned.size(), totalSize);
    qCDebug(lcZip) << "planned:" << added.size() << "new," << replaced.size() << "replaced," << folders.size()
                   << "folders," << totalSize << "bytes";

    // Having nothing to write is not an error; this also covers an update where every entry was
    // current. The batch is closed and 0 is returned.
    if (planned.isEmpty() && folders.isEmpty()) {
        m_host.batchEnded();
        m_host.report(ZipCode::Info, ZipTexts::unchanged(shownName));
        return 0;
    }
    // The read-only check comes only after planning. On a read-only medium, an add with nothing
    // new therefore still reports the archive unchanged rather than a write error.
    if (room.readOnly) {
        m_host.batchEnded();
        return m_host.report(ZipCode::WriteError,
                             ZipTexts::cannotWrite(shownName, QStringLiteral("read-only medium")));
    }

    CompressionPipeline::Hooks hooks;
    // Each hook returns the host's keepGoing, so the pipeline stops when the user cancels. entry
    // is the index into planned.
    hooks.entryStarted = [&](int entry) {
        const FileToAdd& file = *planned[entry].file;
        m_host.fileStarted(file.displayPath, file.size);
        return m_host.keepGoing();
    };
    hooks.progress = [&](int entry, qint64 bytes) {
        m_host.fileProgress(planned[entry].file->displayPath, bytes);
        return m_host.keepGoing();
    };
    hooks.waiting = [&] { return m_host.keepGoing(); };
    CompressionPipeline pipeline(request.level, hooks);

    // Suffixes are lower-cased on both sides, so "JPG" in the request matches a file stored as
    // "photo.jpg".
    QSet<QString> storeSuffixes;
    for (const QString& suffix : request.storeSuffixes)
        storeSuffixes.insert(suffix.toLower());
    // One password serves the whole request; an empty password means no entry is encrypted.
    const bool encrypt = !request.password.isEmpty();
    const QByteArray password = request.password.toUtf8();

    QString setupFailure;
    // Folders are added before the files. Any libzip failure here stops the setup and leads to the
    // rollback below.
    for (const FileToAdd* folder : folders) {
        const zip_int64_t index =
            zip_dir_add(za.get(), folder->storedName.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        if (index < 0) {
            setupFailure = QString::fromLocal8Bit(zip_strerror(za.get()));
            break;
        }
        zip_file_set_mtime(za.get(), static_cast<zip_uint64_t>(index), folder->mtime, 0);
        // The Unix folder type and the 0777 permission bits go in the upper 16 bits of the
        // external attributes, and 0x10 goes in the low bits for the folder.
        zip_file_set_external_attributes(za.get(), static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         ((0040000u | (folder->permissions & 0777u)) << 16) | 0x10u);
    }
    for (int i = 0; setupFailure.isEmpty() && i < planned.size(); ++i) {
        const FileToAdd& file = *planned[i].file;
        const QString suffix = QFileInfo(file.storedName).suffix().toLower();
        const auto method = storeSuffixes.contains(suffix) ? CompressionPipeline::Method::Store
                                                           : CompressionPipeline::Method::Auto;
        // The pipeline is only told about the file here; it reads the data after start, while
        // commitArchive pulls it.
        const int entry = pipeline.addEntry(file.nativePath, file.size, file.mtime, method, file.rawPath);
        ZipError error;
        // A null source is taken as a lack of memory; the text in error is not used.
        ZipSourcePtr entrySource = pipeline.createSource(entry, za.get(), error.get());
        if (!entrySource) {
            setupFailure = QStringLiteral("out of memory");
            break;
        }
        zip_int64_t index = -1;
        int originalMethod = -1;
        // originalMethod stays -1 for new entries and for entries whose method libzip cannot
        // report. It is passed to setEntryIndex and setMethod. When the replace succeeds, the
        // entry keeps its index.
        if (planned[i].replaces >= 0) {
            zip_stat_t original;
            if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(planned[i].replaces), ZIP_FL_UNCHANGED,
                               &original) == 0 &&
                (original.valid & ZIP_STAT_COMP_METHOD))
                originalMethod = original.comp_method;
            if (zip_file_replace(za.get(), static_cast<zip_uint64_t>(planned[i].replaces), entrySource.get(),
                                 0) == 0)
                index = planned[i].replaces;
        } else {
            // A name that is not UTF-8 is stored as its bytes, without the UTF-8 flag.
            index = zip_file_add(za.get(), file.storedBytes().constData(), entrySource.get(),
                                 file.rawStoredName.isEmpty() ? ZIP_FL_ENC_GUESS : ZIP_FL_ENC_RAW);
        }
        if (index < 0) {
            setupFailure = QString::fromLocal8Bit(zip_strerror(za.get()));
            break;
        }
        entrySource.release(); // the archive owns it now
        pipeline.setEntryIndex(entry, static_cast<zip_uint64_t>(index), originalMethod);
        // Regular files get the Unix file type and their 0777 permission bits in the upper 16
        // bits, with no low bits set.
        zip_file_set_external_attributes(za.get(), static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         (0100000u | (file.permissions & 0777u)) << 16);
        // The file is stored without compression when its suffix asks for it, when the level is 0,
        // or when it is empty, since an empty file has nothing to compress.
        if (method == CompressionPipeline::Method::Store || request.level == 0 || file.size == 0)
            CompressionPipeline::setMethod(za.get(), static_cast<zip_uint64_t>(index), originalMethod,
                                           ZIP_CM_STORE);
        // Every entry written in this call gets AES-256 with the same password; entries that are
        // not written keep their encryption as it is.
        if (encrypt && zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                               password.constData()) != 0) {
            setupFailure = QString::fromLocal8Bit(zip_strerror(za.get()));
            break;
        }
    }
    // A setup failure happens before the commit, so nothing has been written yet. The whole add is
    // given up, rather than written without the failing entry.
    if (!setupFailure.isEmpty()) {
        qCDebug(lcZip) << "rolled back" << archiveAbsolute << "before writing:" << setupFailure;
        za.reset(); // before the pipeline its entries' sources read from
        m_host.batchEnded();
        return m_host.report(ZipCode::WriteError, ZipTexts::cannotWrite(shownName, setupFailure));
    }

    // libzip calls this during the commit, and a return of 1 cancels it. Only cancelRequested is
    // asked here; the callback in remove asks keepGoing.
    zip_register_cancel_callback_with_state(
        za.get(),
        [](zip_t*, void* state) { return static_cast<ZipOperationHost*>(state)->cancelRequested() ? 1 : 0; },
        nullptr, &m_host);
    // The pipeline runs only around the commit, which is when libzip pulls each entry's data. It
    // is stopped whether or not the commit succeeded.
    pipeline.start();
    const bool committed = commitArchive(za);
    pipeline.stop();
    int result = 0;
    if (!committed) {
        // The error code and text are read before za is reset.
        const int zipError = zip_error_code_zip(zip_get_error(za.get()));
        const QString why = QString::fromLocal8Bit(zip_strerror(za.get()));
        za.reset();
        // Causes are tested in this order: a cancel from the host, the pipeline or libzip; then a
        // full disk seen by the file source; then a file the pipeline could not read; then any
        // other write error.
        if (m_host.cancelRequested() || pipeline.cancelled() || zipError == ZIP_ER_CANCELLED) {
            qCDebug(lcZip) << "rolled back" << archiveAbsolute << "- cancelled";
            m_host.report(ZipCode::Info, ZipTexts::cancelled());
        } else if (writeReport->diskFull) {
            qCDebug(lcZip) << "rolled back" << archiveAbsolute << "- disk full";
            result = m_host.report(ZipCode::DiskFull, ZipTexts::diskFull(shownName));
        } else if (!pipeline.failure().isEmpty()) {
            *unreadable = pipeline.failedFile();
            *reason = pipeline.failure();
            qCDebug(lcZip) << "rolled back" << archiveAbsolute << "-" << *unreadable << "unreadable";
            // batchEnded is not called here; add either writes again or closes the batch.
            return 0; // written again without the file, the batch goes on
        } else {
            qCDebug(lcZip) << "rolled back" << archiveAbsolute << "-" << why << writeReport->error;
            // The source's own error text is used in place of libzip's message when it has one.
            result = m_host.report(
                ZipCode::WriteError,
                ZipTexts::cannotWrite(shownName, writeReport->error.isEmpty() ? why : writeReport->error));
        }
    } else {
        // The success count covers every file written and every new folder, but not the entries
        // that update kept.
        m_successCount = static_cast<int>(planned.size() + folders.size());
        qCDebug(lcZip) << "committed" << archiveAbsolute << "with" << m_successCount
                       << "new or replaced entries";
        m_host.report(ZipCode::Info, ZipTexts::added(m_successCount, shownName));
    }
    m_host.batchEnded();
    return result;
}

// ------------------------------------------------------------------------------------- Delete

int ZipWriter::remove(const QString& archive, const QString& displayName, const QStringList& specifications,
                      bool exactNames)
{
    m_successCount = 0;
    if (archive.isEmpty())
        return m_host.report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    if (!QFileInfo(archive).isFile())
        return m_host.report(ZipCode::BadArchive,
                             ZipTexts::badArchive(displayName, QStringLiteral("file not found")));
    if (isSelfExtracting(archive))
        return m_host.report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(displayName));
    // Returning before the archive is opened means an empty list never rewrites the archive.
    if (specifications.isEmpty())
        return 0; // no specification deletes nothing
    const QString absolute = QFileInfo(archive).absoluteFilePath();
    const ZipPaths::DriveRoom room = ZipPaths::roomFor(absolute);
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    QString openFailure;
    ZipArchivePtr za = openForWriting(absolute, room.free, writeReport, 0, &openFailure);
    if (!za)
        return m_host.report(ZipCode::BadArchive, ZipTexts::badArchive(displayName, openFailure));

    QStringList names;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Names are matched in the form libzip decodes them, and a null name never matches. A name
        // is listed only when zip_delete accepted it, so names holds exactly the entries marked
        // for deletion.
        const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (raw && ZipPaths::entryMatches(specifications, exactNames, name) &&
            zip_delete(za.get(), static_cast<zip_uint64_t>(i)) == 0)
            names.append(name);
    }
    // The planned byte total is 0, because deleting is counted in entries, not bytes.
    m_host.batchPlanned(names.size(), 0);
    int result = 0;
    // No match is not an error: nothing is committed and 0 is returned, even on a read-only
    // medium.
    if (names.isEmpty()) {
        qCDebug(lcZip) << "nothing to delete in" << absolute;
    } else if (room.readOnly) {
        result = m_host.report(ZipCode::WriteError,
                               ZipTexts::cannotWrite(displayName, QStringLiteral("read-only medium")));
    } else {
        // Each deleted name is announced with size 0 before the commit, as progress for the host.
        for (const QString& name : names)
            m_host.fileStarted(name, 0);
        zip_register_cancel_callback_with_state(
            za.get(),
            [](zip_t*, void* state) { return static_cast<ZipOperationHost*>(state)->keepGoing() ? 0 : 1; },
            nullptr, &m_host);
        // On a failed commit the queued deletions go with za, and the cause is reported: a cancel,
        // a full disk, or libzip's text.
        if (!commitArchive(za)) {
            const QString why = QString::fromLocal8Bit(zip_strerror(za.get()));
            za.reset();
            qCDebug(lcZip) << "rolled back" << absolute << "-" << why;
            if (m_host.cancelRequested())
                m_host.report(ZipCode::Info, ZipTexts::cancelled());
            else if (writeReport->diskFull)
                result = m_host.report(ZipCode::DiskFull, ZipTexts::diskFull(displayName));
            else
                result = m_host.report(ZipCode::WriteError, ZipTexts::cannotWrite(displayName, why));
        } else {
            m_successCount = static_cast<int>(names.size());
            qCDebug(lcZip) << "committed" << absolute << "without" << m_successCount << "entries";
            m_host.report(ZipCode::Info, ZipTexts::deleted(m_successCount));
        }
    }
    m_host.batchEnded();
    return result;
}

// ------------------------------------------------------------------------------------ Comment

int ZipWriter::setComment(const QString& archive, const QString& displayName, const QString& comment)
{
    if (isSelfExtracting(archive))
        return m_host.report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(displayName));
    const QString absolute = QFileInfo(archive).absoluteFilePath();
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    QString openFailure;
    ZipArchivePtr za =
        openForWriting(absolute, ZipPaths::roomFor(absolute).free, writeReport, 0, &openFailure);
    if (!za)
        return m_host.report(ZipCode::BadArchive, ZipTexts::badArchive(displayName, openFailure));
    // The ZIP comment length field is 16 bits, so the UTF-8 text is cut to 65535 bytes. An empty
    // text is passed as null, which libzip takes as removing the comment.
    const QByteArray text = comment.toUtf8().left(0xFFFF);
    if (zip_set_archive_comment(za.get(), text.isEmpty() ? nullptr : text.constData(),
                                static_cast<zip_uint16_t>(text.size())) == 0 &&
        commitArchive(za)) {
        qCDebug(lcZip) << "committed" << absolute << "with a new comment";
        return 0;
    }
    // Reached when either zip_set_archive_comment or the commit fails; zip_strerror describes
    // whichever failed. setComment does not change m_successCount.
    const QString why = QString::fromLocal8Bit(zip_strerror(za.get()));
    qCDebug(lcZip) << "rolled back" << absolute << "-" << why;
    return m_host.report(writeReport->diskFull ? ZipCode::DiskFull : ZipCode::WriteError,
                         writeReport->diskFull ? ZipTexts::diskFull(displayName)
                                               : ZipTexts::cannotWrite(displayName, why));
}

} // namespace ksv
