/*
 * Creates or opens the hidden companion file and retries a non-blocking exclusive flock, sleeping
 * about a millisecond between tries, until it succeeds, fails with another error or the deadline
 * passes.
 */
#include "FileWriteLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ksv {

QString FileWriteLock::lockFilePath(const QString& nativePath)
{
    const QFileInfo info(nativePath);
    // For "/data/app.ini" this gives "/data/.app.ini.lock".
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".lock");
}

FileWriteLock::FileWriteLock(const QString& nativePath, int timeoutMs)
{
    const QByteArray lockPath = QFile::encodeName(lockFilePath(nativePath));
    m_fd.reset(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!m_fd)
        return;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            break;
        QThread::msleep(1);
    }
    // Closing the descriptor on failure leaves isLocked false with nothing held.
    m_fd.reset();
}

FileWriteLock::~FileWriteLock()
{
    if (m_locked)
        ::flock(m_fd.get(), LOCK_UN);
}

} // namespace ksv
