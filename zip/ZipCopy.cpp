#include "ZipCopy.h"

#include "ZipHandles.h"
#include "ZipLog.h"
#include "ZipPaths.h"

#include "AtomicFile.h"
#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ksv {

namespace {

constexpr qint64 CopyBlock = 1 << 20;

CopyResult copyFile(const QString& from, const QString& to, const std::function<bool()>& keepGoing)
{
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return CopyResult::InvalidSource;
    {
        int error = 0;
        const ZipArchivePtr za(zip_open(QFile::encodeName(from).constData(), ZIP_RDONLY, &error));
        if (!za)
            return CopyResult::InvalidSource;
    }
    if (to.isEmpty())
        return CopyResult::CannotCreate;
    const QFileInfo targetInfo(QDir::current().absoluteFilePath(to));
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir() || targetInfo.isDir())
        return CopyResult::CannotCreate;
    // A copy killed earlier may have left its hidden temporary file on the medium, taking room.
    AtomicFile::removeStaleTemporaries(folder);
    const ZipPaths::DriveRoom room = ZipPaths::roomFor(targetInfo.absoluteFilePath());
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
    const UniqueFd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat sourceInfo;
    if (!in || ::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return CopyResult::ReadWriteError; // the temporary file goes with out
    std::vector<char> buffer(static_cast<std::size_t>(CopyBlock));
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return CopyResult::ReadWriteError;
        }
        if (n == 0)
            break;
        if (room.free >= 0 && copied + n > room.free)
            return CopyResult::ReadWriteError;
        if (!out.write(buffer.data(), n))
            return CopyResult::ReadWriteError;
        copied += n;
        if (keepGoing && !keepGoing())
            return CopyResult::General;
    }
    struct timespec times[2];
    times[0].tv_sec = sourceInfo.st_mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::futimens(out.handle(), times);
    if (!out.commit())
        return CopyResult::ReadWriteError;
    ::chmod(QFile::encodeName(out.targetPath()).constData(), sourceInfo.st_mode & 0777);
    return CopyResult::Ok;
}

} // namespace

CopyResult ZipCopy::copy(const QString& source, const QString& target, const std::function<bool()>& keepGoing)
{
    const QString from = ZipPaths::toNative(source);
    const QString to = ZipPaths::toNative(target);
    const CopyResult result = copyFile(from, to, keepGoing);
    qCDebug(lcZip) << "copy" << from << "to" << to << "returned" << static_cast<int>(result);
    return result;
}

} // namespace ksv
