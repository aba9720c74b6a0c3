/*
 * Writes a file's new content into a temporary file beside its resolved target and puts it in
 * place only at commit. open() resolves the target and creates the temporary file, write() and
 * writeAt() fill it in chunks, and commit() syncs it, sets its mode, closes it and renames it over
 * the target. Calls must follow that order. The first failure is kept in m_status; after it,
 * writes do nothing and commit() discards. discard(), which the destructor also calls, removes any
 * temporary file still pending. The optional write limit is one counter shared by every instance
 * in the process.
 */
#include "AtomicFile.h"

#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ksv {

namespace {

// Negative means no limit. It is atomic because writers on several threads draw from the same
// budget.
std::atomic<qint64> g_writeLimit{-1};

// Takes n bytes from the test write limit; false when the limit is reached.
bool takeFromWriteLimit(qint64 n)
{
    // Compare-and-swap loop: a failed exchange reloads left, so concurrent takers never overspend.
    // Example: with 100 left, taking 60 leaves 40; the next 60 fails and sets the limit to 0.
    qint64 left = g_writeLimit.load();
    while (left >= 0) {
        if (left < n) {
            // Zeroing makes every later write of one or more bytes fail too, as a full disk would.
            g_writeLimit.store(0);
            return false;
        }
        if (g_writeLimit.compare_exchange_weak(left, left - n))
            return true;
    }
    // Reached only when the limit is negative, meaning unlimited.
    return true;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t creationMode()
{
    // The umask can only be read by setting it, so it is put back at once. Example: a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QString& folder)
{
    const UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The descriptor closes when fd goes out of scope.
    if (fd)
        ::fsync(fd.get()); // best effort: some file systems refuse to sync a folder
}

} // namespace

AtomicFile::AtomicFile(QString targetPath) : m_requested(std::move(targetPath)) {}

AtomicFile::~AtomicFile()
{
    discard();
}

Result<QString> AtomicFile::resolveTarget(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // lstat sees the link itself, not what it points to, so each hop follows one link. After 40
    // hops the chain is treated as a loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0) {
            // A missing target is accepted, because the rename will create it.
            if (errno == ENOENT)
                return current;
            const int error = errno;
            return Status::failure(error, QStringLiteral("%1: %2").arg(current, errorText(error)));
        }
        if (S_ISREG(info.st_mode))
            return current;
        if (!S_ISLNK(info.st_mode))
            return Status::failure(EINVAL, QStringLiteral("%1: not a regular file").arg(current));
        const QString link = QFile::symLinkTarget(current);
        if (link.isEmpty())
            return Status::failure(EINVAL, QStringLiteral("%1: unreadable link").arg(current));
        // The next hop starts from the link's absolute target, so a chain of relative links
        // resolves correctly.
        current = QFileInfo(link).absoluteFilePath();
    }
    return Status::failure(ELOOP, QStringLiteral("%1: %2").arg(path, errorText(ELOOP)));
}

Status AtomicFile::open()
{
    // Reopening throws away any earlier temporary file and clears the previous failure and byte
    // count.
    discard();
    m_status = Status::ok();
    m_written = 0;
    const Result<QString> target = resolveTarget(m_requested);
    if (!target) {
        m_status = target.status();
        return m_status;
    }
    m_target = *target;
    const QFileInfo info(m_target);
    // Example: target /d/a.ini written by pid 1234 gives /d/.a.ini.1234.XXXXXX. mkostemp replaces
    // the X's in this buffer, so afterwards pattern holds the real name.
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1Char('.') +
                          QString::number(::getpid()) + QLatin1String(".XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        fail(error, QStringLiteral("cannot create a file in %1").arg(info.absolutePath()));
        return m_status;
    }
    m_fd.reset(fd);
    m_temporary = QFile::decodeName(pattern);
    return m_status;
}

bool AtomicFile::fail(int error, const QString& what)
{
    // Only the first failure is recorded. An errno of 0 is reported as EIO so that the status
    // still reads as a failure.
    if (m_status.isOk())
        m_status = Status::failure(error == 0 ? EIO : error,
                                   QStringLiteral("%1: %2").arg(what, errorText(error == 0 ? EIO : error)));
    return false;
}

bool AtomicFile::diskFull() const
{
    return m_status.code() == ENOSPC || m_status.code() == EDQUOT;
}

bool AtomicFile::write(const char* data, qint64 size)
{
    return writeBytes(-1, data, size);
}

bool AtomicFile::writeAt(qint64 offset, const char* data, qint64 size)
{
    return writeBytes(offset, data, size);
}

bool AtomicFile::writeBytes(qint64 offset, const char* data, qint64 size)
{
    if (!m_fd)
        return fail(EBADF, m_requested);
    if (!m_status.isOk())
        return false;
    qint64 done = 0;
    while (done < size) {
        // Each chunk is at most 1 GiB and is charged against the test limit before it is written.
        const qint64 chunk = std::min<qint64>(size - done, qint64(1) << 30);
        if (!takeFromWriteLimit(chunk))
            return fail(ENOSPC, m_target);
        // pwrite leaves the file position alone, so positioned writes and appends can be mixed.
        const ssize_t n = offset < 0
                              ? ::write(m_fd.get(), data + done, static_cast<size_t>(chunk))
                              : ::pwrite(m_fd.get(), data + done, static_cast<size_t>(chunk), offset + done);
        if (n < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            return fail(error, m_target);
        }
        // A short write is not an error; the loop writes the remainder.
        done += n;
    }
    m_written += size;
    return true;
}

Status AtomicFile::commit()
{
    if (!m_fd) {
        fail(EBADF, m_requested);
        return m_status;
    }
    struct stat old;
    const QByteArray encodedTarget = QFile::encodeName(m_target);
    // When an old file exists it is always synced first, even under Sync::Later, so a crash can
    // never swap it for unwritten data.
    const bool replacing = ::stat(encodedTarget.constData(), &old) == 0;
    const bool syncNow = m_sync == Sync::Now || replacing;
    if (m_status.isOk() && syncNow && ::fsync(m_fd.get()) != 0) {
        const int error = errno;
        fail(error, m_target);
    }
    // Copies the old file's permission bits, including setuid, setgid and sticky. Otherwise it
    // applies 0666 minus the umask, replacing mkostemp's 0600.
    const mode_t mode = replacing ? (old.st_mode & 07777) : creationMode();
    if (m_status.isOk() && ::fchmod(m_fd.get(), mode) != 0) {
        const int error = errno;
        fail(error, m_target);
    }
    // The close is attempted even after a failure so the descriptor is released. A close error can
    // also report data the kernel failed to write.
    if (!m_fd.close()) {
        const int error = errno;
        fail(error, m_target);
    }
    if (!m_status.isOk()) {
        discard();
        return m_status;
    }
    if (::rename(QFile::encodeName(m_temporary).constData(), encodedTarget.constData()) != 0) {
        const int error = errno;
        fail(error, m_target);
        discard();
        return m_status;
    }
    // Cleared so that discard() and the destructor do not unlink what is now the target.
    m_temporary.clear();
    // Syncing the folder makes the rename itself survive a crash.
    if (syncNow)
        syncFolder(QFileInfo(m_target).absolutePath());
    return m_status;
}

void AtomicFile::discard()
{
    m_fd.reset();
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

Status AtomicFile::writeFile(const QString& path, const QByteArray& data)
{
    AtomicFile file(path);
    if (const Status opened = file.open(); !opened)
        return opened;
    // The result can be ignored because a write failure stays in the status and makes commit()
    // fail.
    file.write(data);
    return file.commit();
}

Status AtomicFile::syncFileSystem(const QString& folder)
{
    const UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // errno comes from whichever call failed, the open or the syncfs.
    if (!fd || ::syncfs(fd.get()) != 0) {
        const int error = errno;
        return Status::failure(error, QStringLiteral("%1: %2").arg(folder, errorText(error)));
    }
    return Status::ok();
}

int AtomicFile::removeStaleTemporaries(const QString& folder)
{
    // Matches ".NAME.PID.XXXXXX"; capture 1 is the writer's process id.
    static const QRegularExpression temporaryName(QStringLiteral("^\\..+\\.([0-9]+)\\.[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // A batch whose renames were interrupted (a note ".NAME.replacing" lists its temporary files)
    // is finished by its own writer's next run: its temporary files are the new content.
    for (const QFileInfo& file : files) {
        // A single note anywhere in the folder stops the cleanup, and nothing is removed.
        if (file.fileName().startsWith(QLatin1Char('.')) &&
            file.fileName().endsWith(QLatin1String(".replacing")))
            return 0;
    }
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = temporaryName.match(file.fileName());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const pid_t pid = static_cast<pid_t>(match.captured(1).toLongLong(&ok));
        if (!ok || pid <= 0)
            continue;
        // Only a process that is certainly gone leaves a leftover; EPERM means it still runs.
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void AtomicFile::setWriteLimitForTesting(qint64 bytes)
{
    g_writeLimit.store(bytes);
}

} // namespace ksv
