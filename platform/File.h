// A small file class in the role of MFC's CFile: open by path, read, write,
// seek, length, close. Only regular files can be opened; anything else (a
// named pipe, a device, a directory) fails to open instead of blocking.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include <sys/types.h>

// Thrown by CFile::Read, Write and Seek when the operating system reports an
// error. End of file is not an error.
class CFileException : public std::runtime_error {
public:
    CFileException(const std::string& path, int error);
    int m_lOsError;
};

// What tells whether an open file changed: its size, its modification time
// and which file it is.
struct CFileStatus {
    std::int64_t m_size = 0;
    std::int64_t m_mtimeSec = 0;
    std::int64_t m_mtimeNsec = 0;
    std::uint64_t m_dev = 0;
    std::uint64_t m_ino = 0;
    bool operator==(const CFileStatus&) const = default;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens path; false when it cannot be opened or is not a regular file.
    // modeCreate creates the file, or empties it when it exists.
    bool Open(const std::string& path, unsigned flags);
    // Reads up to count bytes; returns the number read (less only at the end
    // of the file). Throws CFileException on a read error.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads up to count bytes at offset without moving the file position;
    // several threads may call it at once. Returns the number read (less
    // only at the end of the file). Throws CFileException on a read error.
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count);
    // Writes count bytes. Throws CFileException on a write error.
    void Write(const void* buffer, std::size_t count);
    // Moves the file position; returns the new position.
    std::int64_t Seek(std::int64_t offset, SeekPosition from);
    std::int64_t GetLength() const;
    // The status of the open file (fstat); false when it cannot be had.
    bool GetStatus(CFileStatus& status) const;
    // Cuts or extends the file to length bytes. Throws CFileException on an
    // error.
    void SetLength(std::int64_t length);
    // Makes sure the disk holds room for the first length bytes of the file
    // (klr::ReserveFileSpace), so that writing them cannot run out of space;
    // the content is not changed. Throws CFileException (ENOSPC on a full
    // disk); the file then keeps its length.
    void ReserveSpace(std::int64_t length);
    // Writes what the system holds of the file to the disk (fsync). Throws
    // CFileException on an error.
    void Flush();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_strPath; }

    // Size of the regular file at path; false when it is missing or not a
    // regular file.
    static bool GetStatus(const std::string& path, std::int64_t& size);

private:
    int m_fd = -1;
    std::string m_strPath;
};

namespace klr {

// Writes count bytes to fd (retrying interrupted and partial writes); false
// with errno set on failure. CFile::Write and the profile writer write
// through it, so that the limit below reaches both.
bool WriteAllTo(int fd, const void* buffer, std::size_t count);
// posix_fallocate of [0, length) through the same limit; 0 or an error
// number.
int ReserveFileSpace(int fd, off_t length);
// A full disk for tests: after bytes more bytes have been written, every
// write fails with ENOSPC, and so does a reservation larger than what is
// left. A negative value (the default) removes the limit.
void SetWriteLimit(std::int64_t bytes);

} // namespace klr
