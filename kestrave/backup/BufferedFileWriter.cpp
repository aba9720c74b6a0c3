/*
 * Collects small writes in one buffer and passes them on in large checked writes. The target is
 * either an ordinary file opened to truncate or append, or an AtomicFile whose temporary file
 * replaces the target only on commit. After a write error sets m_failed, write and flush refuse
 * until the next open. The replacing path is openReplacing, then writes, then commit() or
 * release(); close() on that path abandons the temporary file and keeps the old one.
 */
#include "BufferedFileWriter.h"

#include "ContainerFormat.h"

#include <cerrno>
#include <cstring>

namespace ksv {

BufferedFileWriter::BufferedFileWriter(qint64 bufferSize) : m_bufferSize(bufferSize) {}

BufferedFileWriter::~BufferedFileWriter()
{
    close();
}

bool BufferedFileWriter::open(const QString& nativePath, bool append)
{
    close();
    m_failed = false;
    m_used = 0;
    // The buffer is allocated once and kept across later opens.
    if (m_buffer.isEmpty())
        m_buffer = QByteArray(m_bufferSize, Qt::Uninitialized); // allocated at first use
    m_file.setFileName(nativePath);
    const QIODevice::OpenMode mode =
        append ? (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
               : (QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    if (nativePath.isEmpty() || !m_file.open(mode))
        return false;
    // In append mode position() counts the bytes already in the file; a truncated file starts at
    // 0.
    m_position = m_file.size();
    if (!append)
        m_position = 0;
    return true;
}

bool BufferedFileWriter::openReplacing(const QString& nativePath)
{
    close();
    m_failed = false;
    m_used = 0;
    m_position = 0;
    if (m_buffer.isEmpty())
        m_buffer = QByteArray(m_bufferSize, Qt::Uninitialized);
    if (nativePath.isEmpty())
        return false;
    auto atomic = std::make_unique<AtomicFile>(nativePath);
    if (!atomic->open())
        return false;
    // The QFile shares the temporary file's descriptor, for the handlers that receive it and
    // for setting the date; the data itself goes through the AtomicFile's checked writes.
    if (!m_file.open(atomic->handle(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        return false; // the AtomicFile removes its temporary file
    m_atomic = std::move(atomic);
    return true;
}

bool BufferedFileWriter::writeThrough(const char* data, qint64 n)
{
    // While replacing, data goes through the AtomicFile's writes rather than the shared QFile.
    const bool ok = m_atomic ? m_atomic->write(data, n) : m_file.write(data, n) == n;
    if (!ok)
        m_failed = true;
    return ok;
}

bool BufferedFileWriter::write(const char* data, qint64 n)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    m_position += n;
    // Data that does not fit flushes the buffer first. Data at least as large as the whole buffer
    // then goes straight to the file. For example, with a 1 MiB buffer holding 500 KiB and a 2 MiB
    // write, 500 KiB is flushed and the 2 MiB is written directly; smaller data is copied into the
    // emptied buffer.
    if (m_used + n > m_buffer.size()) {
        if (!flush())
            return false;
        if (n >= m_buffer.size())
            return writeThrough(data, n);
    }
    std::memcpy(m_buffer.data() + m_used, data, size_t(n));
    m_used += n;
    return true;
}

bool BufferedFileWriter::writeInt32(qint32 value)
{
    char bytes[4];
    ContainerFormat::storeInt32(bytes, value);
    return write(bytes, 4);
}

bool BufferedFileWriter::flush()
{
    if (!m_file.isOpen() || m_failed)
        return false;
    if (m_used > 0) {
        const qint64 used = m_used;
        // m_used is cleared before the write, so a failed write drops the buffered bytes instead
        // of retrying them.
        m_used = 0;
        if (!writeThrough(m_buffer.constData(), used))
            return false;
    }
    return true;
}

bool BufferedFileWriter::close()
{
    if (!m_file.isOpen()) {
        m_atomic.reset();
        return !m_failed;
    }
    const bool flushed = flush();
    m_file.close();
    // Success needs a clean flush, no QFile error and no earlier failed write.
    const bool ok = flushed && m_file.error() == QFileDevice::NoError && !m_failed;
    m_used = 0;
    if (m_atomic) {
        m_atomic.reset(); // abandoned: the temporary file goes, the old file stays
        return false;
    }
    return ok;
}

Status BufferedFileWriter::commit()
{
    const bool replacing = m_atomic != nullptr;
    const QString target = replacing ? m_atomic->targetPath() : m_file.fileName();
    std::unique_ptr<AtomicFile> atomic = release();
    // With no AtomicFile to commit, a failed replacement reports the AtomicFile's own status.
    // Otherwise, including every writer opened without openReplacing, the result is an EIO failure
    // naming the target.
    if (!atomic) {
        const Status failure = m_lastReleaseStatus;
        if (replacing && !failure.isOk())
            return failure;
        return Status::failure(EIO, QStringLiteral("%1: write failed").arg(target));
    }
    return atomic->commit();
}

std::unique_ptr<AtomicFile> BufferedFileWriter::release()
{
    if (!m_atomic)
        return nullptr;
    const bool flushed = flush();
    m_file.close(); // the descriptor stays open: it belongs to the AtomicFile
    m_used = 0;
    std::unique_ptr<AtomicFile> atomic = std::move(m_atomic);
    // Kept so commit() can report why the release gave nothing.
    m_lastReleaseStatus = atomic->status();
    if (!flushed || m_failed || !atomic->status())
        return nullptr; // removes the temporary file
    return atomic;
}

QFile& BufferedFileWriter::file()
{
    // Flushed first so that anyone given the QFile sees every byte written; the flush result is
    // not checked.
    flush();
    return m_file;
}

} // namespace ksv
