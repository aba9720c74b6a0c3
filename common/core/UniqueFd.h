#pragma once

#include <unistd.h>

#include <utility>

namespace ksv {

// Owns a file descriptor: closed when the owner goes, unless released. Where the result of the
// close matters (a written file), close() reports it.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    explicit operator bool() const { return isValid(); }

    // Gives up ownership without closing.
    int release() { return std::exchange(m_fd, -1); }
    // Closes the descriptor held (if any) and takes fd.
    void reset(int fd = -1)
    {
        const int old = std::exchange(m_fd, fd);
        if (old >= 0)
            ::close(old);
    }
    // Closes now; false when the close failed (errno tells why) or nothing was held.
    bool close()
    {
        const int old = std::exchange(m_fd, -1);
        return old >= 0 && ::close(old) == 0;
    }

private:
    int m_fd = -1;
};

} // namespace ksv
