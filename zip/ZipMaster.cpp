/*
 * Runs ZipMaster's archive operations on top of libzip: adding files, extracting and testing
 * entries, deleting entries, setting the archive comment, converting between plain and
 * self-extracting archives, copying an archive, and asking for a password. Each public operation
 * refuses to start while m_busy is set, then holds a BusyScope that clears the counters and error
 * state for its run. report() keeps the last non-zero code and message and emits OnMessage, and
 * keepGoing() runs the idle callback and reads m_cancel between blocks. Writes open the archive
 * through an ArchiveFileSource that is given the drive's free space and a shared
 * ArchiveWriteReport, and libzip writes the changes in zip_close. Add, Delete and the comment
 * change reread the contents afterwards through refreshContents().
 */
#include "ZipMaster.h"

#include "ArchiveFileSource.h"
#include "AtomicFile.h"
#include "CompressionPipeline.h"
#include "DosMask.h"
#include "FileCollector.h"
#include "WinZipAesReader.h"
#include "ZipDirectory.h"
#include "ZipPaths.h"
#include "ZipReadSource.h"

#include "AtomicFile.h"
#include "Dialogs.h"
#include "Drives.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ksv {

namespace {

// CopyBlock is the buffer size CopyFile reads the source with; ExtractBlock is the buffer size
// extractEntries reads entries with.
constexpr qint64 CopyBlock = 1 << 20;
constexpr qint64 ExtractBlock = 256 << 10;

// Rounds a time down to an even number of seconds: 1001 gives 1000 and 1000 stays 1000. Update
// mode uses it before comparing a file's time with an entry's stored time, since entry times in
// the DOS format step by two seconds.
std::time_t evenSeconds(std::time_t t)
{
    return t - (t % 2);
}

QString libzipError(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Free bytes where a native path is written (-1 unknown) and whether its folder refuses writes.
struct DriveRoom
{
    qint64 free = -1;
    bool readOnly = false;
};

// The drive services are asked only when driveOf() recognises the path. Otherwise free stays -1,
// which turns off the room checks, and readOnly stays false.
DriveRoom roomFor(const QString& nativePath)
{
    DriveRoom room;
    if (ZipPaths::driveOf(nativePath)) {
        room.free = driveServices().folderFreeSpace(nativePath);
        room.readOnly = driveServices().folderReadOnly(nativePath);
    }
    return room;
}

// The hidden temporary file an archive is written to (".NAME.XXXXXX" beside it), possibly left
// behind by a run that was killed.
bool isArchiveTemporary(const QString& fileName, const QString& archivePath)
{
    // Matches '.' + archive name + '.' followed by exactly six more characters of any kind.
    // Example: for Data.zip, '.Data.zip.a1B2c3' matches and '.Data.zip.tmp' does not.
    const QString prefix = QLatin1Char('.') + QFileInfo(archivePath).fileName() + QLatin1Char('.');
    return fileName.size() == prefix.size() + 6 && fileName.startsWith(prefix);
}

// Sets both the access and the modification time to mtime; a failure is ignored.
void setModificationTime(const QString& nativePath, std::time_t mtime)
{
    struct timeval times[2];
    times[0].tv_sec = mtime;
    times[0].tv_usec = 0;
    times[1] = times[0];
    ::utimes(QFile::encodeName(nativePath).constData(), times);
}

} // namespace

// Marks the engine busy for one operation and resets cancel, the success count and the last error
// when it starts. The destructor clears busy on every return path, so the next call is not
// refused.
struct ZipMaster::BusyScope
{
    explicit BusyScope(ZipMaster& zip) : m_zip(zip)
    {
        m_zip.m_busy = true;
        m_zip.m_cancel = false;
        m_zip.m_successCount = 0;
        m_zip.m_errorCode = 0;
        m_zip.m_errorMessage.clear();
    }
    ~BusyScope() { m_zip.m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ZipMaster& m_zip;
};

// Store suffixes start as the default list; writeArchive lowercases them when it matches them.
ZipMaster::ZipMaster(QObject* parent) : QObject(parent), m_storeSuffixes(defaultStoreSuffixes()) {}

ZipMaster::~ZipMaster() = default;

// writeArchive stores files with these suffixes without compression.
QStringList ZipMaster::defaultStoreSuffixes()
{
    return {QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("z"),   QStringLiteral("zip"),
            QStringLiteral("zoo"), QStringLiteral("arc"), QStringLiteral("lzh"), QStringLiteral("arj"),
            QStringLiteral("taz"), QStringLiteral("tgz"), QStringLiteral("lha")};
}

void ZipMaster::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    // The contents list and comment are reread for the new name at once; an empty or missing file
    // leaves them empty.
    refreshContents();
}

void ZipMaster::setAddCompLevel(int level)
{
    // Levels outside 0–9 are clamped: 12 becomes 9 and -1 becomes 0.
    m_level = std::clamp(level, 0, 9);
}

bool ZipMaster::setSFXIconFile(const QString& path)
{
    // The icon is read whole when it is set. A file that cannot be opened leaves the previous icon
    // in place and returns false.
    QFile file(ZipPaths::toNative(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_sfx.icon = file.readAll();
    return true;
}

QString ZipMaster::nativeArchive() const
{
    return ZipPaths::toNative(m_fileName);
}

// An archive counts as self-extracting when its ZIP data starts after byte 0. A file for which
// SfxFormat gives no start counts as not self-extracting.
bool ZipMaster::isSelfExtracting(const QString& native) const
{
    const auto start = SfxFormat::zipStart(native);
    return start && *start > 0;
}

// A non-zero code becomes the run's last error and message; code 0 is only emitted and never
// overwrites them.
int ZipMaster::report(int code, const QString& text)
{
    if (code != 0) {
        m_errorCode = code;
        m_errorMessage = text;
    }
    emit OnMessage(code, text);
    return code;
}

// Called between units of work. When an idle callback is set, it runs before m_cancel is read.
bool ZipMaster::keepGoing()
{
    if (m_idle)
        m_idle();
    return !m_cancel;
}

// Rebuilds m_contents and m_comment from the archive on disk. Any failure to open leaves them
// empty rather than stale, and entries whose stat fails are skipped.
void ZipMaster::refreshContents()
{
    m_contents.clear();
    m_comment.clear();
    const QString native = nativeArchive();
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return;
    int error = 0;
    zip_t* za = ZipReadSource::open(native, &error);
    if (!za)
        return;
    int commentLength = 0;
    // The comment is decoded as UTF-8 using its given length, since libzip passes that length
    // along with it.
    if (const char* comment = zip_get_archive_comment(za, &commentLength, 0))
        m_comment = QString::fromUtf8(comment, commentLength);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    m_contents.reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        ZipEntry entry;
        entry.FileName = QString::fromUtf8(st.name);
        entry.CompressedSize = static_cast<qint64>(st.comp_size);
        entry.UncompressedSize = static_cast<qint64>(st.size);
        entry.DateTime = QDateTime::fromSecsSinceEpoch(st.mtime);
        entry.CRC32 = st.crc;
        entry.CompressionMethod = st.comp_method;
        entry.EncryptionMethod = st.encryption_method;
        entry.Encrypted = st.encryption_method != ZIP_EM_NONE;
        m_contents.append(entry);
    }
    // The archive was only read, so it is discarded rather than closed.
    zip_discard(za);
}

// ---------------------------------------------------------------------------------------- Add

int ZipMaster::Add()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    // The contents are reread after every add, whether it succeeded or failed.
    BusyScope busy(*this);
    const int result = addFiles();
    refreshContents();
    return result;
}

// Collects the files named by m_specs, reports missing, unreadable and clashing names, filters out
// the archive and its temporaries, and writes the archive. A file that fails during the write is
// removed from the list and the write is repeated.
int ZipMaster::addFiles()
{
    const QString archive = nativeArchive();
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    // A link is followed to the archive it names; a folder, device or FIFO is never replaced.
    const Result<QString> resolved = AtomicFile::resolveTarget(archive);
    if (!resolved)
        return report(ZipCode::WriteError, ZipTexts::cannotWrite(m_fileName, resolved.status().message()));
    const QString archiveAbsolute = *resolved;
    const bool archiveExists = QFileInfo(archiveAbsolute).isFile();
    // A self-extracting archive is never updated in place.
    if (archiveExists && isSelfExtracting(archiveAbsolute))
        return report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(m_fileName));

    FileCollector::Options options;
    options.dirNames = m_addOptions & AddDirNames;
    options.recurse = m_addOptions & AddRecurseDirs;
    options.hidden = m_addOptions & AddHiddenFiles;
    FileCollector collector(options, m_exclusions);
    // keepGoing is checked after each spec, so a cancel during a long listing stops before
    // anything is written.
    for (const QString& spec : m_specs) {
        collector.collect(spec);
        if (!keepGoing())
            return report(ZipCode::Info, ZipTexts::cancelled());
    }
    // These are reported but do not stop the run: the files that were found are still archived.
    for (const QString& missing : collector.missing())
        report(ZipCode::FileNotFound, ZipTexts::fileNotFound(missing));
    for (const FileCollector::LeftOut& file : collector.leftOut())
        report(ZipCode::ReadError, ZipTexts::cannotRead(file.displayPath, file.reason));
    for (const StoredNameClash& clash : collector.clashes())
        report(ZipCode::NameClash, ZipTexts::nameClash(clash.displayPath, clash.storedName, clash.takenBy));

    // Never store the archive itself or the engine's own temporary files beside it.
    const QString archiveFolder = QFileInfo(archiveAbsolute).absolutePath();
    QList<FileToAdd> files;
    for (const FileToAdd& file : collector.files()) {
        // Compared as native path strings against the resolved archive path.
        if (file.nativePath == archiveAbsolute)
            continue;
        const QFileInfo info(file.nativePath);
        // Only files in the archive's own folder are filtered out: names that begin with ZipTmp
        // and this archive's hidden temporaries.
        if (info.absolutePath() == archiveFolder && (info.fileName().startsWith(QLatin1String("ZipTmp")) ||
                                                     isArchiveTemporary(info.fileName(), archiveAbsolute)))
            continue;
        files.append(file);
    }

    // A file that cannot be read (no permission, a link whose target is gone, a file deleted
    // since the listing) is reported and left out: the others are archived all the same.
    for (auto it = files.begin(); it != files.end();) {
        // Folders have no data to read, so only files are checked.
        const QString why =
            it->folder ? QString() : CompressionPipeline::checkReadable(it->nativePath, it->rawPath);
        if (why.isEmpty()) {
            ++it;
            continue;
        }
        report(ZipCode::ReadError, ZipTexts::cannotRead(it->displayPath, why));
        // erase returns the next element, so the loop neither skips an element nor repeats one.
        it = files.erase(it);
    }

    // A file that fails while the archive is written (it vanished or shrank meanwhile) is left
    // out in the same way and the archive written again without it.
    for (;;) {
        // With nothing to add, an existing archive is still opened and reported unchanged, but a
        // missing archive is never created empty.
        if (files.isEmpty() && !archiveExists)
            return report(ZipCode::NothingToDo, ZipTexts::nothingToDo(m_fileName));
        QString unreadable;
        QString why;
        // writeArchive sets unreadable only when the pipeline failed on one file. Any other
        // outcome, success or error, ends the loop with its result.
        const int result = writeArchive(files, archiveAbsolute, &unreadable, &why);
        if (unreadable.isEmpty())
            return result;
        const qsizetype before = files.size();
        // Removes every entry that has that native path.
        files.removeIf([&](const FileToAdd& file) { return file.nativePath == unreadable; });
        // When the failing file is not in the list, removing nothing would repeat the same write,
        // so the loop stops with a read error instead.
        if (files.size() == before) {
            emit OnProgress(EndOfBatch, QString(), 0);
            return report(ZipCode::ReadError, ZipTexts::cannotRead(ZipPaths::toDisplay(unreadable), why));
        }
        report(ZipCode::ReadError, ZipTexts::cannotRead(ZipPaths::toDisplay(unreadable), why));
    }
}

// Opens or creates the archive through ArchiveFileSource, plans which files replace an entry, are
// added or are skipped, hands each file to a CompressionPipeline as a libzip source, and commits
// with zip_close. It returns 0 with unreadable and reason set when one source file failed during
// the write, so that addFiles can try again without it.
int ZipMaster::writeArchive(const QList<FileToAdd>& files, const QString& archiveAbsolute,
                            QString* unreadable, QString* reason)
{
    const DriveRoom room = roomFor(archiveAbsolute);
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    zip_error_t error;
    zip_error_init(&error);
    // room.free is handed to the source along with the shared write report, which is later read
    // for disk-full and its error text.
    zip_source_t* source = ArchiveFileSource::create(archiveAbsolute, room.free, writeReport, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_CREATE, &error) : nullptr;
    if (!za) {
        const QString why = libzipError(&error);
        // Freed here only when the source was created but the archive failed to open from it.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, why));
    }
    zip_error_fini(&error);

    // Existing entries by name. Stored names are case-sensitive: "Report.txt" does not replace
    // "report.txt". A name is found by its bytes as stored (names that are not UTF-8) and as
    // libzip reads it.
    QHash<QByteArray, zip_uint64_t> existing;
    const zip_int64_t entryCount = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < entryCount; ++i) {
        // Both the raw bytes and libzip's decoded name are keys for the same index, so a file
        // finds its entry however the stored name is encoded.
        if (const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            existing.insert(QByteArray(name), static_cast<zip_uint64_t>(i));
        if (const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0))
            existing.insert(QByteArray(name), static_cast<zip_uint64_t>(i));
    }

    struct Planned
    {
        const FileToAdd* file;
        qint64 replaces; // index of the entry it replaces, -1 for a new entry
    };
    QList<Planned> replaced;
    QList<Planned> added;
    QList<const FileToAdd*> folders; // empty folders not yet in the archive
    const bool update = m_addOptions & AddUpdate;
    // Each file ends up in replaced, added or skipped. A folder that is already in the archive is
    // left alone.
    for (const FileToAdd& file : files) {
        const auto found = existing.constFind(file.storedBytes());
        if (file.folder) {
            if (found == existing.constEnd())
                folders.append(&file);
            continue;
        }
        if (found == existing.constEnd()) {
            added.append({&file, -1});
            continue;
        }
        if (update) {
            zip_stat_t st;
            if (zip_stat_index(za, *found, 0, &st) == 0) {
                // In update mode an existing entry is kept unless the file is newer after rounding
                // to even seconds, or its size differs. When the stat fails, the entry is
                // replaced.
                const bool newer = evenSeconds(file.mtime) > st.mtime;
                const bool resized = static_cast<zip_uint64_t>(file.size) != st.size;
                if (!newer && !resized)
                    continue;
            }
        }
        // libzip cannot take new data for a stored entry without compressing it again (asking
        // for "stored" once more counts as no change), so such an entry is replaced by a new one.
        zip_stat_t original;
        // The stored entry's method is read from the unchanged archive. The file is added as a new
        // entry only when the deletion succeeds; otherwise it falls through to replacement.
        if (zip_stat_index(za, *found, ZIP_FL_UNCHANGED, &original) == 0 &&
            (original.valid & ZIP_STAT_COMP_METHOD) && original.comp_method == ZIP_CM_STORE &&
            zip_delete(za, *found) == 0) {
            added.append({&file, -1});
            continue;
        }
        replaced.append({&file, static_cast<qint64>(*found)});
    }
    // libzip writes the entries in index order; the pipeline must deliver them in that order.
    std::sort(replaced.begin(), replaced.end(),
              [](const Planned& a, const Planned& b) { return a.replaces < b.replaces; });
    // Replacements come first in index order, followed by new entries, which take indexes after
    // all existing ones.
    QList<Planned> planned = replaced + added;

    // These totals reach the progress listener before the first NewFile.
    qint64 totalSize = 0;
    for (const Planned& p : planned)
        totalSize += p.file->size;
    emit OnProgress(TotalFiles2Process, QString(), planned.size());
    emit OnProgress(TotalSize2Process, QString(), totalSize);

    // With nothing to write, the archive is discarded untouched and the run counts as a success.
    if (planned.isEmpty() && folders.isEmpty()) {
        zip_discard(za);
        emit OnProgress(EndOfBatch, QString(), 0);
        report(ZipCode::Info, ZipTexts::unchanged(m_fileName));
        return 0;
    }
    // Read-only is checked only after planning, so an unchanged archive on a read-only medium is
    // still reported as unchanged.
    if (room.readOnly) {
        zip_discard(za);
        emit OnProgress(EndOfBatch, QString(), 0);
        return report(ZipCode::WriteError,
                      ZipTexts::cannotWrite(m_fileName, QStringLiteral("read-only medium")));
    }

    CompressionPipeline::Hooks hooks;
    // The hooks capture planned by reference and index it by the pipeline's entry number, so
    // entries must be added to the pipeline in planned's order, as the loop below does.
    hooks.entryStarted = [&](int entry) {
        const FileToAdd& file = *planned[entry].file;
        emit OnProgress(NewFile, file.displayPath, file.size);
        return keepGoing();
    };
    hooks.progress = [&](int entry, qint64 bytes) {
        emit OnProgress(ProgressUpdate, planned[entry].file->displayPath, bytes);
        return keepGoing();
    };
    hooks.waiting = [&] { return keepGoing(); };
    CompressionPipeline pipeline(m_level, hooks);

    // Suffixes are compared in lowercase: 'PNG' in the list matches both 'photo.png' and
    // 'photo.PNG'.
    QSet<QString> storeSuffixes;
    for (const QString& suffix : m_storeSuffixes)
        storeSuffixes.insert(suffix.toLower());
    // Encryption needs both the option and a non-empty password; without a password, files are
    // stored unencrypted.
    const bool encrypt = (m_addOptions & AddEncrypt) && !m_password.isEmpty();
    const QByteArray password = m_password.toUtf8();

    QString setupFailure;
    // Folders are added first. Their external attributes carry the Unix directory type and
    // permission bits in the high 16 bits and the DOS directory attribute 0x10 in the low byte.
    for (const FileToAdd* folder : folders) {
        const zip_int64_t index = zip_dir_add(za, folder->storedName.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        if (index < 0) {
            setupFailure = QString::fromLocal8Bit(zip_strerror(za));
            break;
        }
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), folder->mtime, 0);
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         ((0040000u | (folder->permissions & 0777u)) << 16) | 0x10u);
    }
    // Each planned file gets a pipeline entry and a libzip source. The first failure stops the
    // setup, and the archive is then discarded below.
    for (int i = 0; setupFailure.isEmpty() && i < planned.size(); ++i) {
        const FileToAdd& file = *planned[i].file;
        const QString suffix = QFileInfo(file.storedName).suffix().toLower();
        // Listed suffixes are stored; for every other file the pipeline chooses (Auto).
        const auto method = storeSuffixes.contains(suffix) ? CompressionPipeline::Method::Store
                                                           : CompressionPipeline::Method::Auto;
        const int entry = pipeline.addEntry(file.nativePath, file.size, file.mtime, method, file.rawPath);
        zip_error_init(&error);
        zip_source_t* entrySource = pipeline.createSource(entry, za, &error);
        zip_error_fini(&error);
        if (!entrySource) {
            setupFailure = QStringLiteral("out of memory");
            break;
        }
        zip_int64_t index = -1;
        int originalMethod = -1;
        // For a replacement, the entry's original method is read from the unchanged archive and
        // passed on with the index; for a new entry it stays -1.
        if (planned[i].replaces >= 0) {
            zip_stat_t original;
            if (zip_stat_index(za, static_cast<zip_uint64_t>(planned[i].replaces), ZIP_FL_UNCHANGED,
                               &original) == 0 &&
                (original.valid & ZIP_STAT_COMP_METHOD))
                originalMethod = original.comp_method;
            if (zip_file_replace(za, static_cast<zip_uint64_t>(planned[i].replaces), entrySource, 0) == 0)
                index = planned[i].replaces;
        } else {
            // A name that is not UTF-8 is stored as its bytes, without the UTF-8 flag.
            index = zip_file_add(za, file.storedBytes().constData(), entrySource,
                                 file.rawStoredName.isEmpty() ? ZIP_FL_ENC_GUESS : ZIP_FL_ENC_RAW);
        }
        // When adding or replacing fails, libzip has not taken the source, so it is freed here.
        if (index < 0) {
            zip_source_free(entrySource);
            setupFailure = QString::fromLocal8Bit(zip_strerror(za));
            break;
        }
        pipeline.setEntryIndex(entry, static_cast<zip_uint64_t>(index), originalMethod);
        // The regular-file type plus the permission bits go in the high 16 bits of the Unix
        // external attributes.
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         (0100000u | (file.permissions & 0777u)) << 16);
        // Files with a listed suffix, everything at level 0, and empty files are stored without
        // compression.
        if (method == CompressionPipeline::Method::Store || m_level == 0 || file.size == 0)
            CompressionPipeline::setMethod(za, static_cast<zip_uint64_t>(index), originalMethod,
                                           ZIP_CM_STORE);
        // When encryption is on, every entry is set to AES-256; a refusal from libzip ends the
        // setup.
        if (encrypt && zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                               password.constData()) != 0) {
            setupFailure = QString::fromLocal8Bit(zip_strerror(za));
            break;
        }
    }
    if (!setupFailure.isEmpty()) {
        zip_discard(za);
        emit OnProgress(EndOfBatch, QString(), 0);
        return report(ZipCode::WriteError, ZipTexts::cannotWrite(m_fileName, setupFailure));
    }

    // libzip polls this callback while it writes, and a set m_cancel makes it stop the close.
    zip_register_cancel_callback_with_state(
        za, [](zip_t*, void* state) { return static_cast<ZipMaster*>(state)->m_cancel ? 1 : 0; }, nullptr,
        this);
    // The pipeline runs while zip_close pulls data from its sources, and it is stopped afterwards
    // whether or not the close succeeded.
    pipeline.start();
    const int closed = zip_close(za);
    pipeline.stop();
    int result = 0;
    // After a failed close the archive is still open, so its error is read before it is discarded.
    // Cancel takes precedence over disk-full, disk-full over a single unreadable file, and that
    // over a general write error.
    if (closed != 0) {
        const int zipError = zip_error_code_zip(zip_get_error(za));
        const QString why = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        if (m_cancel || pipeline.cancelled() || zipError == ZIP_ER_CANCELLED)
            report(ZipCode::Info, ZipTexts::cancelled());
        else if (writeReport->diskFull)
            result = report(ZipCode::DiskFull, ZipTexts::diskFull(m_fileName));
        else if (!pipeline.failure().isEmpty()) {
            *unreadable = pipeline.failedFile();
            *reason = pipeline.failure();
            return 0; // written again without the file, the batch goes on
        } else
            result = report(
                ZipCode::WriteError,
                ZipTexts::cannotWrite(m_fileName, writeReport->error.isEmpty() ? why : writeReport->error));
    } else {
        // Counts both the files and the newly created folders.
        m_successCount = static_cast<int>(planned.size() + folders.size());
        report(ZipCode::Info, ZipTexts::added(m_successCount, m_fileName));
    }
    emit OnProgress(EndOfBatch, QString(), 0);
    return result;
}

// ------------------------------------------------------------------------------------ Extract

bool ZipMaster::entryMatches(const QString& name) const
{
    // Without specs, every entry matches.
    if (m_specs.isEmpty())
        return true;
    if (m_extrOptions & ExtrExactNames)
        return m_specs.contains(name);
    // A spec without a '/' is also matched against the name's last component, so '*.txt' finds
    // 'docs/a.txt' through 'a.txt'. A spec that contains a '/' is tried only against the whole
    // name.
    const QString fileName = name.section(QLatin1Char('/'), -1);
    for (const QString& raw : m_specs) {
        const QString spec = ZipPaths::normalisedEntryName(raw.trimmed());
        if (spec.isEmpty())
            continue;
        const DosMask mask(spec);
        if (mask.matches(name))
            return true;
        if (!spec.contains(QLatin1Char('/')) && mask.matches(fileName))
            return true;
    }
    return false;
}

// ExtrTest in the options turns Extract into a test run.
int ZipMaster::Extract()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    return extractEntries(m_extrOptions & ExtrTest);
}

int ZipMaster::Test()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    return extractEntries(true);
}

// Reads the directory on its own, opens the archive with libzip and selects the matching entries.
// For each entry it checks the name and local header, opens the entry (asking for a password at
// most once) and streams it into an AtomicFile, or only reads it when testing. It returns the last
// error code recorded during the run.
int ZipMaster::extractEntries(bool testOnly)
{
    const QString archive = nativeArchive();
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    if (!QFileInfo::exists(archive))
        return report(ZipCode::BadArchive,
                      ZipTexts::badArchive(m_fileName, QStringLiteral("file not found")));
    // The directory is read on its own first: each entry's local header is compared with its
    // directory record before the entry is trusted.
    QFile archiveFile(archive);
    if (!archiveFile.open(QIODevice::ReadOnly))
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, archiveFile.errorString()));
    // Read through its own QFile, separate from libzip's handle, so local headers can be checked
    // directly.
    const auto layout = ZipDirectory::read(archiveFile);
    if (!layout)
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, layout.status().message()));
    QList<ZipDirectory::Record> records;
    {
        ZipDirectory::Walker walker(layout->directory);
        ZipDirectory::Record record;
        while (walker.next(record))
            records.append(record);
    }
    int openError = 0;
    // A failure code from ZipReadSource is turned into text through a temporary libzip error
    // record.
    zip_t* za = ZipReadSource::open(archive, &openError);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString why = libzipError(&error);
        zip_error_fini(&error);
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, why));
    }
    // Equal counts let records.at(item.index) pair libzip's entry i with the i-th directory
    // record.
    if (records.size() != zip_get_num_entries(za, 0)) {
        zip_discard(za);
        return report(
            ZipCode::BadArchive,
            ZipTexts::badArchive(m_fileName, QStringLiteral("entry count differs from the directory")));
    }

    QString base;
    if (!testOnly) {
        // An empty base folder extracts into the current folder. The path is made absolute and
        // cleaned, and the folder is created up front.
        base = ZipPaths::toNative(m_extrBaseDir);
        if (base.isEmpty())
            base = QDir::currentPath();
        base = QDir::cleanPath(QDir::current().absoluteFilePath(base));
        QDir().mkpath(base);
    }
    const bool dirNames = m_extrOptions & ExtrDirNames;
    const bool overwrite = m_extrOptions & ExtrOverWrite;

    struct Item
    {
        zip_uint64_t index;
        QString name;
        zip_stat_t st;
    };
    QList<Item> items;
    qint64 total = 0;
    // Exact names are looked up in a set: a self-extractor passes every name it extracts.
    const bool exactNames = (m_extrOptions & ExtrExactNames) && !m_specs.isEmpty();
    // The set turns each exact-name test into one lookup instead of a scan of the spec list.
    const QSet<QString> chosen =
        exactNames ? QSet<QString>(m_specs.cbegin(), m_specs.cend()) : QSet<QString>();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Item item;
        item.index = static_cast<zip_uint64_t>(i);
        if (zip_stat_index(za, item.index, 0, &item.st) != 0)
            continue;
        item.name = QString::fromUtf8(item.st.name);
        if (exactNames ? !chosen.contains(item.name) : !entryMatches(item.name))
            continue;
        // The totals count only the uncompressed sizes of the selected entries.
        total += static_cast<qint64>(item.st.size);
        items.append(item);
    }
    emit OnProgress(TotalFiles2Process, QString(), items.size());
    emit OnProgress(TotalSize2Process, QString(), total);

    // asked starts true when a password is already set, so the dialog appears at most once per
    // run: for the first encrypted entry, and only when no password was given.
    QByteArray password = m_password.toUtf8();
    bool asked = !m_password.isEmpty();
    std::vector<char> buffer(static_cast<std::size_t>(ExtractBlock));
    bool cancelled = false;
    QList<qsizetype> unsynced; // indexes in items of the files written with a later sync
    for (const Item& item : items) {
        if (!keepGoing()) {
            cancelled = true;
            break;
        }
        // A folder entry is recognised by its trailing '/'.
        const bool isFolder = item.name.endsWith(QLatin1Char('/'));
        // A name matters only where a file is written.
        if (!testOnly && ZipPaths::isUnsafeEntryName(item.name)) {
            report(ZipCode::UnsafeName, ZipTexts::unsafeName(item.name));
            continue;
        }
        const QString relative = ZipPaths::normalisedEntryName(item.name);
        // A mismatch skips only this entry; the rest of the batch goes on.
        const QString mismatch =
            ZipDirectory::localHeaderMismatch(archiveFile, *layout, records.at(item.index));
        if (!mismatch.isEmpty()) {
            report(ZipCode::DamagedEntry, ZipTexts::damagedEntry(item.name, mismatch));
            continue;
        }
        if (isFolder) {
            // A folder holds no data: its good headers are all a test can check.
            if (testOnly)
                ++m_successCount;
            else if (dirNames)
                QDir(base).mkpath(relative);
            continue;
        }
        QString target;
        if (!testOnly) {
            // Without ExtrDirNames every file lands directly in base under its last name
            // component.
            target = dirNames ? base + QLatin1Char('/') + relative
                              : base + QLatin1Char('/') + relative.section(QLatin1Char('/'), -1);
            // Without ExtrOverWrite an existing target is skipped and does not count as a success.
            if (QFileInfo::exists(target) && !overwrite) {
                report(ZipCode::Info, ZipTexts::skippedExisting(ZipPaths::toDisplay(target)));
                continue;
            }
        }
        // NewFile is announced only after the skip checks, so a skipped entry shows no progress.
        emit OnProgress(NewFile, item.name, static_cast<qint64>(item.st.size));

        const bool encrypted = item.st.encryption_method != ZIP_EM_NONE;
        // An encryption this library cannot read (the strong-encryption flag, unknown methods) is
        // refused before it is opened: opening it would fail anyway, and not cleanly.
        if (encrypted && !zip_encryption_method_supported(item.st.encryption_method, 0)) {
            report(ZipCode::DamagedEntry,
                   ZipTexts::damagedEntry(item.name, QStringLiteral("encryption method not supported")));
            continue;
        }
        // A cancelled dialog leaves the password empty, and the check just below then refuses the
        // entry.
        if (encrypted && !asked) {
            asked = true;
            if (const auto answer = dialogs().password(ZipTexts::passwordCaption(),
                                                       ZipTexts::extractPasswordPrompt(item.name)))
                password = answer->toUtf8();
        }
        if (encrypted && password.isEmpty()) {
            report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
            continue;
        }
        zip_file_t* zf =
            zip_fopen_index_encrypted(za, item.index, 0, encrypted ? password.constData() : nullptr);
        // libzip's error code separates a wrong or missing password from other open failures. The
        // error is cleared so that it does not carry over to the next entry.
        if (!zf) {
            const int code = zip_error_code_zip(zip_get_error(za));
            if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
                report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
            else
                report(ZipCode::DamagedEntry,
                       ZipTexts::damagedEntry(item.name, QString::fromLocal8Bit(zip_strerror(za))));
            zip_error_clear(za);
            continue;
        }

        // Written beside the target and renamed when complete, so that a damaged entry or a
        // cancel never leaves half a file in place of an existing one.
        std::unique_ptr<AtomicFile> out;
        // The output is created in a lambda because the AES retry below must start a fresh file
        // after discarding the first one.
        const auto createOutput = [&]() {
            out = std::make_unique<AtomicFile>(target);
            // New files are synced together once the batch is done (a file that replaces an old
            // one is synced at once), so that thousands of small files cost one sync.
            out->setSync(AtomicFile::Sync::Later);
            Status opened = out->open();
            // A link already in the destination is followed only while it stays below the base.
            if (opened && QFileInfo(target).isSymLink()) {
                const QString folder = QFileInfo(base).canonicalFilePath();
                const QString landing =
                    QFileInfo(QFileInfo(out->targetPath()).absolutePath()).canonicalFilePath();
                if (landing != folder && !landing.startsWith(folder + QLatin1Char('/')))
                    opened = Status(EPERM, QStringLiteral("a link leads outside the destination folder"));
            }
            if (!opened) {
                out->discard();
                report(ZipCode::CreateError,
                       ZipTexts::cannotCreate(ZipPaths::toDisplay(target), opened.message()));
            }
            return opened.isOk();
        };
        // The target's folder is created first. In test mode there is no output, and the data is
        // read and dropped.
        if (!testOnly) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!createOutput()) {
                zip_fclose(zf);
                continue;
            }
        }
        bool good = true;
        // libzip refuses AES entries written without a CRC (by other programs) with a false CRC
        // error; those are read again by our own AES reader, which checks their authentication code.
        std::unique_ptr<WinZipAesReader> aes;
        bool retried = false;
        // Reads until libzip or the AES reader returns 0, writing each block and checking for
        // cancel; a failure marks the entry as not good.
        for (;;) {
            const zip_int64_t n = aes ? aes->read(buffer.data(), static_cast<qint64>(buffer.size()))
                                      : zip_fread(zf, buffer.data(), buffer.size());
            // The retry happens at most once, and only on a CRC error for an entry that applies()
            // accepts. The partial output is thrown away, and WinZipAesReader reads the entry
            // again from the start.
            if (n < 0 && !aes && !retried && WinZipAesReader::applies(item.st) &&
                zip_error_code_zip(zip_file_get_error(zf)) == ZIP_ER_CRC) {
                retried = true;
                aes = std::make_unique<WinZipAesReader>();
                if (out)
                    out->discard();
                if (aes->open(za, item.index, item.st, password) == WinZipAesReader::Outcome::Ok &&
                    (!out || createOutput())) {
                    // Progress starts over for the same entry, since its bytes are read again.
                    emit OnProgress(NewFile, item.name, static_cast<qint64>(item.st.size));
                    continue;
                }
            }
            // When the AES reader is in use, its outcome chooses the message. Any outcome other
            // than a wrong password or a failed authentication, including an open that succeeded
            // but whose output could not be created, is reported as unverifiable.
            if (n < 0) {
                const int code = aes ? 0 : zip_error_code_zip(zip_file_get_error(zf));
                if (aes && aes->outcome() == WinZipAesReader::Outcome::WrongPassword)
                    report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
                else if (aes && aes->outcome() == WinZipAesReader::Outcome::Damaged)
                    report(ZipCode::DamagedEntry,
                           ZipTexts::damagedEntry(item.name, QStringLiteral("authentication failed")));
                else if (aes)
                    report(ZipCode::AesCrcUnverifiable, ZipTexts::aesCrcUnverifiable(item.name));
                else if (code == ZIP_ER_WRONGPASSWD)
                    report(ZipCode::WrongPassword, ZipTexts::wrongPassword(item.name));
                else
                    report(ZipCode::DamagedEntry,
                           ZipTexts::damagedEntry(item.name, QString::fromLocal8Bit(zip_file_strerror(zf))));
                good = false;
                break;
            }
            if (n == 0)
                break;
            if (out && !out->write(buffer.data(), n))
                break; // reported when the file is committed

            emit OnProgress(ProgressUpdate, item.name, n);
            if (!keepGoing()) {
                cancelled = true;
                good = false;
                break;
            }
        }
        // The AES reader is released first and the libzip handle closed after it, on every path,
        // including failure and cancel.
        aes.reset();
        zip_fclose(zf);
        if (out) {
            // An existing file is replaced only by an entry extracted whole.
            if (good) {
                if (const Status committed = out->commit(); !committed) {
                    report(ZipCode::CreateError,
                           ZipTexts::cannotCreate(ZipPaths::toDisplay(target), committed.message()));
                    good = false;
                }
            }
            if (!good) {
                out->discard();
            } else {
                // The item's position in items is recorded so that a failed sync below can name
                // each file it affects.
                unsynced.append(&item - items.constData());
                setModificationTime(target, item.st.mtime);
                zip_uint8_t system = 0;
                zip_uint32_t attributes = 0;
                // Permissions are applied only to entries made on Unix that have some permission
                // bit set; other files keep the mode they were created with.
                if (zip_file_get_external_attributes(za, item.index, 0, &system, &attributes) == 0 &&
                    system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0777) != 0)
                    ::chmod(QFile::encodeName(target).constData(), (attributes >> 16) & 0777);
            }
        }
        // In test mode there is no output, so an entry read to its end without error counts as
        // tested.
        if (good)
            ++m_successCount;
        if (cancelled)
            break;
    }
    zip_discard(za);
    // One sync for the files written above; should it fail, none of them counts as extracted.
    if (!unsynced.isEmpty()) {
        if (const Status synced = AtomicFile::syncFileSystem(base); !synced) {
            for (const qsizetype i : std::as_const(unsynced))
                report(ZipCode::CreateError,
                       ZipTexts::cannotCreate(ZipPaths::toDisplay(items.at(i).name), synced.message()));
            // A failed sync takes back the success of every file it covered.
            m_successCount -= static_cast<int>(unsynced.size());
        }
    }
    if (cancelled)
        report(ZipCode::Info, ZipTexts::cancelled());
    else
        report(ZipCode::Info, testOnly ? ZipTexts::tested(m_successCount, static_cast<int>(items.size()))
                                       : ZipTexts::extracted(m_successCount));
    emit OnProgress(EndOfBatch, QString(), 0);
    // Returns the last non-zero code reported during the run, so failures of single entries show
    // even though the batch completed.
    return m_errorCode;
}

// ------------------------------------------------------------------------------------- Delete

int ZipMaster::Delete()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    const QString archive = nativeArchive();
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    if (!QFileInfo(archive).isFile())
        return report(ZipCode::BadArchive,
                      ZipTexts::badArchive(m_fileName, QStringLiteral("file not found")));
    if (isSelfExtracting(archive))
        return report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(m_fileName));
    if (m_specs.isEmpty()) {
        refreshContents();
        return 0; // no specification deletes nothing
    }
    const QString absolute = QFileInfo(archive).absoluteFilePath();
    const DriveRoom room = roomFor(absolute);
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = ArchiveFileSource::create(absolute, room.free, writeReport, &error);
    // Opened without ZIP_CREATE, so a missing or invalid archive fails here instead of being
    // created.
    zip_t* za = source ? zip_open_from_source(source, 0, &error) : nullptr;
    if (!za) {
        const QString why = libzipError(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, why));
    }
    zip_error_fini(&error);

    QStringList names;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // Only entries whose deletion libzip accepted are listed and counted.
        if (raw && entryMatches(name) && zip_delete(za, static_cast<zip_uint64_t>(i)) == 0)
            names.append(name);
    }
    emit OnProgress(TotalFiles2Process, QString(), names.size());
    emit OnProgress(TotalSize2Process, QString(), 0);
    int result = 0;
    // With no match nothing has changed, so the archive is discarded and the run succeeds.
    if (names.isEmpty()) {
        zip_discard(za);
    } else if (room.readOnly) {
        zip_discard(za);
        result = report(ZipCode::WriteError,
                        ZipTexts::cannotWrite(m_fileName, QStringLiteral("read-only medium")));
    } else {
        for (const QString& name : names)
            emit OnProgress(NewFile, name, 0);
        // This cancel callback calls keepGoing, so the idle callback keeps running while libzip
        // writes.
        zip_register_cancel_callback_with_state(
            za, [](zip_t*, void* state) { return static_cast<ZipMaster*>(state)->keepGoing() ? 0 : 1; },
            nullptr, this);
        if (zip_close(za) != 0) {
            const QString why = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            if (m_cancel)
                report(ZipCode::Info, ZipTexts::cancelled());
            else if (writeReport->diskFull)
                result = report(ZipCode::DiskFull, ZipTexts::diskFull(m_fileName));
            else
                result = report(ZipCode::WriteError, ZipTexts::cannotWrite(m_fileName, why));
        } else {
            m_successCount = static_cast<int>(names.size());
            report(ZipCode::Info, ZipTexts::deleted(m_successCount));
        }
    }
    emit OnProgress(EndOfBatch, QString(), 0);
    refreshContents();
    return result;
}

// ------------------------------------------------------------------------------------ Comment

int ZipMaster::setZipComment(const QString& comment)
{
    const QString archive = nativeArchive();
    // Busy is checked after the name is read but before anything changes.
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    // Without an archive file, the comment is only kept in memory.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        m_comment = comment;
        return 0;
    }
    // The current comment is reread from disk first, and an unchanged comment writes nothing.
    refreshContents();
    if (m_comment == comment)
        return 0;
    if (isSelfExtracting(archive))
        return report(ZipCode::WriteError, ZipTexts::sfxReadOnlyUpdate(m_fileName));
    BusyScope busy(*this);
    const QString absolute = QFileInfo(archive).absoluteFilePath();
    auto writeReport = std::make_shared<ArchiveWriteReport>();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = ArchiveFileSource::create(absolute, roomFor(absolute).free, writeReport, &error);
    zip_t* za = source ? zip_open_from_source(source, 0, &error) : nullptr;
    if (!za) {
        const QString why = libzipError(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return report(ZipCode::BadArchive, ZipTexts::badArchive(m_fileName, why));
    }
    zip_error_fini(&error);
    // The text is cut to 0xFFFF bytes, the largest length a 16-bit field holds; an empty text
    // removes the comment.
    const QByteArray text = comment.toUtf8().left(0xFFFF);
    int result = 0;
    // A failure in either step reads libzip's error text and discards the archive.
    if (zip_set_archive_comment(za, text.isEmpty() ? nullptr : text.constData(),
                                static_cast<zip_uint16_t>(text.size())) != 0 ||
        zip_close(za) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        result = report(writeReport->diskFull ? ZipCode::DiskFull : ZipCode::WriteError,
                        writeReport->diskFull ? ZipTexts::diskFull(m_fileName)
                                              : ZipTexts::cannotWrite(m_fileName, why));
    }
    // Reread after success and after failure alike, so m_comment follows what is on disk.
    refreshContents();
    return result;
}

// -------------------------------------------------------------------------------- Conversions

int ZipMaster::ConvertSFX()
{
    // The stub is m_sfxPath when that is an absolute path to an existing file; otherwise a file
    // with the same name is looked for among the program's assets.
    return convert(
        QStringLiteral("zip"), QStringLiteral("exe"), [this](const QString& source, const QString& target) {
            QString stub = ZipPaths::toNative(m_sfxPath);
            if (!QFileInfo(stub).isAbsolute() || !QFileInfo(stub).isFile())
                stub = ProgramFolder::findAsset(QFileInfo(m_sfxPath).fileName());
            if (stub.isEmpty())
                return Status(ZipCode::StubMissing, ZipTexts::stubMissing(QFileInfo(m_sfxPath).fileName()));
            return SfxFormat::makeSelfExtracting(source, stub, m_sfx, target);
        });
}

int ZipMaster::ConvertZIP()
{
    return convert(
        QStringLiteral("exe"), QStringLiteral("zip"),
        [](const QString& source, const QString& target) { return SfxFormat::makeZip(source, target); });
}

// Both conversions: the source is written anew under the target suffix, and removed only when
// the writing succeeded.
int ZipMaster::convert(const QString& sourceSuffix, const QString& targetSuffix,
                       const std::function<Status(const QString&, const QString&)>& write)
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    const QString archive = nativeArchive();
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    const QFileInfo info(archive);
    // base keeps the folder and the name up to its last suffix: '/data/a.b.zip' gives
    // '/data/a.b.', and so a target of '/data/a.b.exe'.
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.');
    QString target = base + targetSuffix;
    // The archive named is the source, unless it names the result: then its twin is. A
    // self-extracting program named as the result of ConvertSFX, without a twin, is made again
    // in place with the current settings.
    QString source = archive;
    // The suffix is compared case-insensitively: naming 'setup.EXE' to ConvertSFX takes
    // 'setup.zip' as the source.
    if (info.suffix().compare(targetSuffix, Qt::CaseInsensitive) == 0) {
        source = base + sourceSuffix;
        if (!QFileInfo(source).isFile() && targetSuffix == QLatin1String("exe") && info.isFile() &&
            isSelfExtracting(archive))
            source = target = info.absoluteFilePath();
    }
    const bool inPlace = source == target;
    if (!QFileInfo(source).isFile())
        return report(ZipCode::BadArchive,
                      ZipTexts::badArchive(ZipPaths::toDisplay(source), QStringLiteral("file not found")));
    // An in-place rewrite always replaces; otherwise an existing target is kept unless
    // m_convertReplaces allows replacing it.
    if (!inPlace && !m_convertReplaces && QFileInfo::exists(target))
        return report(ZipCode::TargetExists, ZipTexts::targetExists(ZipPaths::toDisplay(target)));
    const Status status = write(source, target);
    if (!status)
        return report(status.code(), status.message());
    // The source is removed only after a successful write and never when it is the target; a
    // failed removal is ignored.
    if (!inPlace)
        QFile::remove(source);
    // A conversion counts as one success and reports no Info message.
    m_successCount = 1;
    return 0;
}

// --------------------------------------------------------------------------------------- Copy

int ZipMaster::CopyFile(const QString& source, const QString& target)
{
    // Busy returns General here, since copy results use their own codes rather than ZipCode.
    if (m_busy)
        return CopyResult::General;
    BusyScope busy(*this);
    const QString from = ZipPaths::toNative(source);
    const QString to = ZipPaths::toNative(target);
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return CopyResult::InvalidSource;
    {
        // The source must open as a ZIP archive; it is only opened and then discarded.
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(from).constData(), ZIP_RDONLY, &error);
        if (!za)
            return CopyResult::InvalidSource;
        zip_discard(za);
    }
    if (to.isEmpty())
        return CopyResult::CannotCreate;
    const QFileInfo targetInfo(QDir::current().absoluteFilePath(to));
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir() || targetInfo.isDir())
        return CopyResult::CannotCreate;
    // A copy killed earlier may have left its hidden temporary file on the medium, taking room.
    AtomicFile::removeStaleTemporaries(folder);
    // room.readOnly refuses the copy up front, and room.free is checked both before and during the
    // copy.
    const DriveRoom room = roomFor(targetInfo.absoluteFilePath());
    if (room.readOnly)
        return CopyResult::CannotCreate;
    const qint64 size = QFileInfo(from).size();
    // Replacing an existing target frees its room when the copy is committed, but the copy is
    // written beside it first, so the whole size must fit.
    if (room.free >= 0 && room.free < size)
        return CopyResult::ReadWriteError;

    // The copy is written whole beside the target and replaces it only when complete; a link is
    // followed to the file it names, anything else that is not a regular file is refused.
    AtomicFile out(targetInfo.absoluteFilePath());
    if (!out.open())
        return CopyResult::CannotCreate;
    // O_NONBLOCK keeps the open from blocking on a FIFO or device, and the fstat check then
    // refuses anything that is not a regular file.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat sourceInfo;
    if (in < 0 || ::fstat(in, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        if (in >= 0)
            ::close(in);
        return CopyResult::ReadWriteError;
    }
    // Every failure after this point closes the source and drops the partial copy.
    auto abandon = [&](int code) {
        ::close(in);
        out.discard();
        return code;
    };
    std::vector<char> buffer(static_cast<std::size_t>(CopyBlock));
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            // EINTR and EAGAIN are retried; EAGAIN can come from the non-blocking open.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return abandon(CopyResult::ReadWriteError);
        }
        if (n == 0)
            break;
        // Room is checked again during the copy, so a source that grew after its size was taken
        // still cannot exceed the free space.
        if (room.free >= 0 && copied + n > room.free)
            return abandon(CopyResult::ReadWriteError);
        if (!out.write(buffer.data(), n))
            return abandon(CopyResult::ReadWriteError);
        copied += n;
        if (!keepGoing())
            return abandon(CopyResult::General);
    }
    ::close(in);
    // Both times are set to the source's modification time in whole seconds, on the open temporary
    // file before the commit.
    struct timespec times[2];
    times[0].tv_sec = sourceInfo.st_mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::futimens(out.handle(), times);
    if (!out.commit())
        return CopyResult::ReadWriteError;
    ::chmod(QFile::encodeName(out.targetPath()).constData(), sourceInfo.st_mode & 0777);
    // The mode, permission bits only, is applied to the final path after the commit; a failure is
    // ignored.
    return CopyResult::Ok;
}

// ----------------------------------------------------------------------------------- Password

QString ZipMaster::GetAddPassword()
{
    // An empty or cancelled first answer returns an empty string and keeps the current password.
    // The confirmation must match exactly; otherwise the user is told and nothing changes.
    const auto first = dialogs().password(ZipTexts::passwordCaption(), ZipTexts::passwordPrompt());
    if (!first || first->isEmpty())
        return {};
    const auto second = dialogs().password(ZipTexts::passwordCaption(), ZipTexts::passwordConfirmPrompt());
    if (!second || *second != *first) {
        dialogs().message(MessageKind::Information, ZipTexts::passwordsDiffer());
        return {};
    }
    setPassword(*first);
    return m_password;
}

} // namespace ksv
