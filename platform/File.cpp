/*
 * Regular files are read and written here through POSIX descriptors, with partial transfers and
 * interrupted calls handled in loops. CFile owns one descriptor, negative while closed: Open must
 * succeed first, or the reading, writing, seeking and sizing calls throw EBADF. Failures there
 * become a CFileException carrying the errno value, whereas Open and the status queries return
 * false. Write and ReserveSpace go through the klr functions, which share one write limit for the
 * whole process and report ENOSPC once it is reached.
 */
#include "File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads up to count bytes into out by read(out + done, count - done, done)
// until they are all there or the end of the file comes; retries an
// interrupted read, throws on any other error. Returns the bytes read.
template <class ReadFn>
std::size_t ReadFully(const std::string& path, char* out, std::size_t count, ReadFn&& read)
{
    std::size_t done = 0;
    while (done < count) {
        // If 6 of 10 bytes arrive, the next call asks for 4 at out + 6 with done = 6.
        ssize_t n = read(out + done, count - done, done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException(path, errno);
        }
        // The end of the file is no error, so callers must compare the returned count with the one
        // they asked for.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Bytes left before writes fail; negative: no limit.
std::int64_t g_writeLimit = -1;

} // namespace

namespace klr {

void SetWriteLimit(std::int64_t bytes)
{
    g_writeLimit = bytes;
}

bool WriteAllTo(int fd, const void* buffer, std::size_t count)
{
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        std::size_t want = count - done;
        if (g_writeLimit >= 0) {
            // Tested only while bytes remain, so an empty write succeeds even with a limit of 0.
            if (g_writeLimit == 0) {
                errno = ENOSPC;
                return false;
            }
            // With a limit of 5 and 8 bytes to write, 5 reach the file, the limit drops to 0 and
            // the next pass fails with ENOSPC; the 5 bytes stay written.
            want = std::min<std::size_t>(want, static_cast<std::size_t>(g_writeLimit));
        }
        ssize_t n = ::write(fd, in + done, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // (A write that takes nothing would be tried for ever.)
        if (n == 0) {
            // A zero return sets no errno, yet CFile::Write builds its exception from it.
            errno = ENOSPC;
            return false;
        }
        if (g_writeLimit >= 0)
            g_writeLimit -= n;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int ReserveFileSpace(int fd, off_t length)
{
    // The whole length is compared, not the growth, and a reservation uses up none of the limit.
    if (g_writeLimit >= 0 && length > g_writeLimit)
        return ENOSPC;
    // posix_fallocate returns its error code instead of setting errno, and rejects a length of 0,
    // which counts as success here.
    return length > 0 ? ::posix_fallocate(fd, 0, length) : 0;
}

} // namespace klr

CFileException::CFileException(const std::string& path, int error)
    : std::runtime_error("file error on " + path + ": " + std::strerror(error)),
      m_lOsError(error)
{ }

CFile::~CFile()
{
    Close();
}

bool CFile::Open(const std::string& path, unsigned flags)
{
    // The previous file is closed even if the new open then fails.
    Close();
    int oflags = O_CLOEXEC | O_NOCTTY;
    // modeReadWrite is tested first and wins over modeWrite; with neither, the file is read-only.
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate)
        oflags |= O_CREAT | O_TRUNC;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; such
    // files are refused below anyway.
    int fd = ::open(path.c_str(), oflags | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    struct stat st { };
    // Checking the open descriptor, not the path, ensures that the file tested is the one used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    m_fd = fd;
    m_strPath = path;
    return true;
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    return ReadFully(m_strPath, static_cast<char*>(buffer), count,
                     [this](char* out, std::size_t n, std::size_t) { return ::read(m_fd, out, n); });
}

std::size_t CFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count)
{
    if (m_fd < 0 || offset < 0)
        throw CFileException(m_strPath, m_fd < 0 ? EBADF : EINVAL);
    // pread leaves the file position alone, so each pass computes its own: from offset 100 with 6
    // bytes done, it continues at 106.
    auto readAt = [this, offset](char* out, std::size_t n, std::size_t done) {
        return ::pread(m_fd, out, n, static_cast<off_t>(offset + done));
    };
    return ReadFully(m_strPath, static_cast<char*>(buffer), count, readAt);
}

void CFile::Write(const void* buffer, std::size_t count)
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    // Part of the buffer may already be in the file when this throws.
    if (!klr::WriteAllTo(m_fd, buffer, count))
        throw CFileException(m_strPath, errno);
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        throw CFileException(m_strPath, errno);
    return pos;
}

std::int64_t CFile::GetLength() const
{
    struct stat st { };
    // A closed file also gives 0; GetStatus tells it apart from an empty one.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return st.st_size;
}

bool CFile::GetStatus(CFileStatus& status) const
{
    struct stat st { };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    status.m_size = st.st_size;
    status.m_mtimeSec = st.st_mtim.tv_sec;
    status.m_mtimeNsec = st.st_mtim.tv_nsec;
    status.m_dev = st.st_dev;
    status.m_ino = st.st_ino;
    return true;
}

void CFile::SetLength(std::int64_t length)
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        throw CFileException(m_strPath, errno);
}

void CFile::ReserveSpace(std::int64_t length)
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    const std::int64_t before = GetLength();
    const int error = klr::ReserveFileSpace(m_fd, static_cast<off_t>(length));
    if (error == 0)
        return;
    // A reservation that failed part-way may have made the file longer.
    if (GetLength() != before) {
        // The result is dropped so that the caller gets the reservation's error, not this one's.
        const int cut = ::ftruncate(m_fd, static_cast<off_t>(before));
        (void)cut;
    }
    throw CFileException(m_strPath, error);
}

void CFile::Flush()
{
    if (m_fd < 0)
        throw CFileException(m_strPath, EBADF);
    // fsync gives EINVAL or EROFS where the file does not support syncing, which is accepted as
    // done.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        throw CFileException(m_strPath, errno);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting the descriptor lets the destructor run after an explicit Close without closing
        // a reused number.
        m_fd = -1;
    }
}

bool CFile::GetStatus(const std::string& path, std::int64_t& size)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}
