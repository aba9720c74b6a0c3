/*
 * Implements the libzip source that reads an archive from its resolved path and writes the
 * archive's replacement through AtomicFile. create() hands the state object to libzip, which then
 * drives every operation through callback(); ZIP_SOURCE_FREE deletes it. Reads go through a stdio
 * stream opened only on a regular file. Writes collect in a buffer that seeks can move within and
 * are flushed to the AtomicFile in large pieces, then committed or discarded. Each failure records
 * the libzip and system error for ZIP_SOURCE_ERROR and, when there is a report, fills its
 * diskFull, committed and error fields.
 */
#include "ArchiveFileSource.h"

#include "ZipLog.h"

#include "UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ksv {

namespace {

// 4 MiB: the buffer is written out once it reaches this size and the write position sits at its
// end.
constexpr qsizetype OutputBufferSize = 4 << 20;

// Opens the archive for reading without waiting on a FIFO put there since the path was resolved;
// anything but a regular file is refused. Null with errno set on failure.
std::FILE* openRegularForReading(const QByteArray& path)
{
    // O_NONBLOCK keeps open() from waiting for a writer if the path is now a FIFO; it is cleared
    // once fstat shows a regular file.
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return nullptr;
    struct stat info;
    const bool statted = ::fstat(fd.get(), &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        // A type other than a regular file is reported as EINVAL. errno is restored after
        // fd.reset(), so the caller sees the reason for the failure and not whatever the reset
        // left.
        const int error = statted ? EINVAL : errno;
        fd.reset();
        errno = error;
        return nullptr;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd.get(), "rb");
    if (!file) {
        const int error = errno;
        fd.reset();
        errno = error;
        return nullptr;
    }
    fd.release(); // the stream owns it now
    return file;
}

} // namespace

ZipSourcePtr ArchiveFileSource::create(const QString& nativePath, qint64 room,
                                       std::shared_ptr<ArchiveWriteReport> report, zip_error_t* error)
{
    // Held by unique_ptr until libzip accepts it, so a failed zip_source_function_create does not
    // leak the state.
    std::unique_ptr<ArchiveFileSource> state(new ArchiveFileSource(nativePath, room, std::move(report)));
    ZipSourcePtr source(zip_source_function_create(&ArchiveFileSource::callback, state.get(), error));
    if (source)
        state.release(); // the source owns it now (ZIP_SOURCE_FREE)
    return source;
}

ArchiveFileSource::ArchiveFileSource(QString nativePath, qint64 room,
                                     std::shared_ptr<ArchiveWriteReport> report)
    : m_room(room), m_report(std::move(report))
{
    zip_error_init(&m_error);
    // A path that cannot be resolved does not fail construction. Its status is kept in
    // m_resolution, and STAT, OPEN and BEGIN_WRITE then fail with its code, while m_path falls
    // back to the given path.
    const Result<QString> resolved = AtomicFile::resolveTarget(nativePath);
    if (resolved) {
        m_path = *resolved;
    } else {
        m_path = nativePath;
        m_resolution = resolved.status();
        if (m_report)
            m_report->error = m_resolution.message();
    }
    // Encoded once, so every system call uses the same bytes.
    m_encodedPath = QFile::encodeName(m_path);
}

ArchiveFileSource::~ArchiveFileSource()
{
    if (m_in)
        std::fclose(m_in);
    // A write still open here, neither committed nor rolled back, is discarded together with its
    // temporary file.
    discardTemporary();
    zip_error_fini(&m_error);
}

// Writes the buffered bytes at m_pendingStart and moves the buffer's start past them. On failure
// the buffer is left unchanged, and the caller turns the AtomicFile status into the error.
bool ArchiveFileSource::flushPending()
{
    if (!m_out->writeAt(m_pendingStart, m_pending.constData(), m_pending.size()))
        return false;
    m_pendingStart += m_pending.size();
    m_pending.clear();
    return true;
}

void ArchiveFileSource::discardTemporary()
{
    if (m_out) {
        m_out->discard();
        m_out.reset();
    }
    m_pending.clear();
}

// A write to the temporary file failed: what AtomicFile kept is the reason.
zip_int64_t ArchiveFileSource::writeFailed()
{
    // Without an AtomicFile there is no status to read, so the error is EBADF.
    const Status status = m_out ? m_out->status() : Status::failure(EBADF, QString());
    // A status with code 0 is reported as EIO, so libzip always gets a nonzero system error.
    const int err = status.code() != 0 ? status.code() : EIO;
    if (m_report) {
        m_report->diskFull = m_report->diskFull || err == ENOSPC || err == EDQUOT;
        m_report->error = QString::fromLocal8Bit(std::strerror(err));
    }
    return fail(ZIP_ER_WRITE, err);
}

zip_int64_t ArchiveFileSource::callback(void* state, void* data, zip_uint64_t length,
                                        zip_source_cmd_t command)
{
    // libzip passes back the pointer given to zip_source_function_create. FREE is the last
    // command, so the object deletes itself there.
    auto* self = static_cast<ArchiveFileSource*>(state);
    if (command == ZIP_SOURCE_FREE) {
        delete self;
        return 0;
    }
    return self->handle(data, length, command);
}

zip_int64_t ArchiveFileSource::fail(int zipError, int systemError)
{
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

zip_int64_t ArchiveFileSource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    // Listing the write commands marks the source as writable, so libzip sends the whole
    // BEGIN_WRITE to COMMIT_WRITE sequence through here.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
            ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);

    case ZIP_SOURCE_STAT: {
        // ZIP_SOURCE_GET_ARGS checks that length fits a zip_stat_t and sets m_error otherwise.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (!st)
            return -1;
        if (!m_resolution)
            return fail(ZIP_ER_OPEN, m_resolution.code());
        struct stat info;
        if (::stat(m_encodedPath.constData(), &info) != 0)
            return fail(ZIP_ER_READ, errno); // libzip reads ENOENT as "no archive yet"
        if (!S_ISREG(info.st_mode))
            return fail(ZIP_ER_OPEN, EINVAL);
        zip_stat_init(st);
        // Only the size and the modification time of the archive file are reported.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = static_cast<zip_uint64_t>(info.st_size);
        st->mtime = info.st_mtime;
        return sizeof(*st);
    }
    case ZIP_SOURCE_OPEN: {
        if (!m_resolution)
            return fail(ZIP_ER_OPEN, m_resolution.code());
        m_in = openRegularForReading(m_encodedPath);
        if (!m_in)
            return fail(ZIP_ER_OPEN, errno);
        struct stat info;
        // SEEK needs the size to resolve offsets from the end; it is 0 when fstat fails.
        m_inputSize = ::fstat(fileno(m_in), &info) == 0 ? info.st_size : 0;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        // A short read without a stream error is end of file, so the count read is returned, 0 at
        // the end.
        const std::size_t n = std::fread(data, 1, length, m_in);
        if (n < length && std::ferror(m_in))
            return fail(ZIP_ER_READ, errno);
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        if (m_in) {
            std::fclose(m_in);
            m_in = nullptr;
        }
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t position = ::ftello(m_in);
        // Turns libzip's whence and offset arguments into an absolute offset from the current
        // position and the input size, and fails with m_error set when the offset is out of range.
        const zip_int64_t target =
            zip_source_seek_compute_offset(static_cast<zip_uint64_t>(position),
                                           static_cast<zip_uint64_t>(m_inputSize), data, length, &m_error);
        if (target < 0)
            return -1;
        if (::fseeko(m_in, target, SEEK_SET) != 0)
            return fail(ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return ::ftello(m_in);

    case ZIP_SOURCE_BEGIN_WRITE: {
        if (!m_resolution)
            return fail(ZIP_ER_TMPOPEN, m_resolution.code());
        // Any earlier unfinished write is discarded before a new AtomicFile is made for the
        // resolved path.
        discardTemporary();
        m_out = std::make_unique<AtomicFile>(m_path);
        if (const Status opened = m_out->open(); !opened) {
            if (m_report)
                m_report->error = opened.message();
            m_out.reset();
            return fail(ZIP_ER_TMPOPEN, opened.code());
        }
        // Every write position restarts at 0. The reserve lets appends up to the flush threshold
        // run without reallocating.
        m_outputEnd = 0;
        m_position = 0;
        m_pendingStart = 0;
        m_pending.clear();
        m_pending.reserve(OutputBufferSize);
        return 0;
    }
    case ZIP_SOURCE_WRITE: {
        if (!m_out)
            return fail(ZIP_ER_WRITE, EBADF);
        const qint64 end = m_position + static_cast<qint64>(length);
        // A negative room disables the check. Otherwise a write whose last byte would pass room
        // fails as ENOSPC and marks the report disk-full, without touching the file.
        if (m_room >= 0 && end > m_room) {
            if (m_report)
                m_report->diskFull = true;
            return fail(ZIP_ER_WRITE, ENOSPC);
        }
        // Outside the buffered range: write out what is buffered and start again here.
        if (m_position < m_pendingStart || m_position > m_pendingStart + m_pending.size()) {
            if (!flushPending())
                return writeFailed();
            m_pendingStart = m_position;
        }
        // Example: the buffer holds bytes 1000..1499 (start 1000, size 500). libzip seeks back to
        // 1010 and writes a 30-byte header: at = 10, bytes 10..39 of the buffer are overwritten
        // and its size stays 500. A write at 1500 appends, while a write at 2000 leaves a gap, so
        // the buffer is flushed first and restarts at 2000.
        const qsizetype at = static_cast<qsizetype>(m_position - m_pendingStart);
        const qsizetype n = static_cast<qsizetype>(length);
        if (at + n > m_pending.size())
            m_pending.resize(at + n);
        std::memcpy(m_pending.data() + at, data, length);
        m_position = end;
        // m_outputEnd is the furthest byte ever written, the end that SEEK_WRITE measures from.
        m_outputEnd = std::max(m_outputEnd, end);
        // A full buffer is only written out while the writes are appending at its end. If the
        // position was moved back into the buffer, the flush waits, so further rewrites of that
        // range stay in memory.
        if (m_pending.size() >= OutputBufferSize && m_position == m_pendingStart + m_pending.size()) {
            if (!flushPending())
                return writeFailed();
            m_pendingStart = m_position;
        }
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t target =
            zip_source_seek_compute_offset(static_cast<zip_uint64_t>(m_position),
                                           static_cast<zip_uint64_t>(m_outputEnd), data, length, &m_error);
        if (target < 0)
            return -1;
        // Seeking only moves m_position. WRITE flushes the buffer later if the new position falls
        // outside it.
        m_position = target;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return m_position;
    case ZIP_SOURCE_COMMIT_WRITE: {
        if (!m_out)
            return fail(ZIP_ER_WRITE, EBADF);
        // The last buffered bytes must reach the temporary file before the commit. If they cannot,
        // m_out stays, so a later discardTemporary still removes it.
        if (!flushPending())
            return writeFailed();
        // AtomicFile syncs, keeps the old archive's permissions and renames; any failure keeps
        // the old archive as it was.
        const Status committed = m_out->commit();
        // The AtomicFile is dropped whether or not the commit succeeded.
        m_out.reset();
        m_pending.clear();
        if (!committed) {
            // As in writeFailed, a code of 0 becomes EIO, and ENOSPC or EDQUOT mark the report
            // disk-full without clearing an earlier mark.
            const int err = committed.code() != 0 ? committed.code() : EIO;
            if (m_report) {
                m_report->diskFull = m_report->diskFull || err == ENOSPC || err == EDQUOT;
                m_report->error = QString::fromLocal8Bit(std::strerror(err));
            }
            return fail(ZIP_ER_WRITE, err);
        }
        qCDebug(lcZip) << "archive committed:" << m_path;
        if (m_report)
            m_report->committed = true;
        return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
        qCDebug(lcZip) << "archive rolled back, the previous one kept:" << m_path;
        discardTemporary();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive that is already gone counts as removed.
        if (::unlink(m_encodedPath.constData()) != 0 && errno != ENOENT)
            return fail(ZIP_ER_REMOVE, errno);
        return 0;
    default:
        // Every other command is refused with ZIP_ER_OPNOTSUPP.
        return fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace ksv
