/*
 * Gives Qt's writers a device over a file descriptor that this class opens, syncs and closes
 * itself. A job goes through Create, the writes, Finish and, for a file that stays, KeepAs;
 * Discard may come at any point. The first error blocks the later steps until the next Create, and
 * the owned and kept flags decide whether Discard removes the file.
 */
#include "JobFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "File.h"

namespace klr {

namespace {

// The process's file mode mask, read without changing it (the system
// tells it in /proc; elsewhere it is set and put back).
mode_t CurrentUmask()
{
    // Calling umask is the second choice, as it can only read the mask by setting it, which for a
    // moment affects files that other threads create.
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

JobFileDevice::~JobFileDevice()
{
    Discard();
}

void JobFileDevice::Fail(int error)
{
    // An error number of 0 is stored as EIO, since 0 in m_nError means no failure.
    if (m_nError == 0)
        m_nError = error != 0 ? error : EIO;
}

std::string JobFileDevice::Reason() const
{
    return std::strerror(m_nError != 0 ? m_nError : EIO);
}

bool JobFileDevice::Create(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    Discard();
    m_nError = 0;
    m_bKept = false;
    std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemps writes the chosen name over the six X in place, hence the writable copy with its
    // terminator; the suffix length tells it where they stand.
    const int fd = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        m_path = pattern;
        return false;
    }
    m_fd = fd;
    m_path = name.data();
    m_bOwned = true;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 JobFileDevice::readData(char*, qint64)
{
    return -1;
}

qint64 JobFileDevice::writeData(const char* data, qint64 len)
{
    // After a failure nothing more is written: the file is lost anyway.
    if (m_fd < 0 || m_nError != 0)
        return -1;
    if (!klr::WriteAllTo(m_fd, data, static_cast<std::size_t>(len))) {
        Fail(errno);
        return -1;
    }
    return len;
}

bool JobFileDevice::Finish()
{
    if (m_fd >= 0) {
        // EINVAL and EROFS mean that the file does not support syncing, not that data was lost.
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            Fail(errno);
        // close can still report a failed write. The descriptor is given up either way and must
        // not be closed again.
        if (::close(m_fd) != 0)
            Fail(errno);
        m_fd = -1;
        QIODevice::close();
    }
    return m_nError == 0 && m_bOwned;
}

bool JobFileDevice::KeepAs(const std::string& target)
{
    // Only a file that Finish closed without error gets the target's name. mkostemps made it with
    // mode 0600; under a mask of 022 it becomes 0644 before the rename, which works only within
    // one file system.
    if (m_fd >= 0 || m_nError != 0 || !m_bOwned)
        return false;
    // As a file the program makes: read and write for all the mask allows.
    if (::chmod(m_path.c_str(), 0666 & ~CurrentUmask()) != 0 || std::rename(m_path.c_str(), target.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    m_path = target;
    m_bKept = true;
    return true;
}

void JobFileDevice::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (isOpen())
        QIODevice::close();
    if (m_bOwned && !m_bKept)
        ::unlink(m_path.c_str());
    // A second Discard, such as the destructor's, then leaves the path alone, where another file
    // may stand by now.
    m_bOwned = false;
}

} // namespace klr
