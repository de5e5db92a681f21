/*
 * Mounts a tmpfs of limited size on a fresh temporary folder; the constructor leaves in m_path and
 * m_mounted how far it got, and the destructor undoes just those steps.
 */
#include "SmallDisk.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace klrtest {

SmallDisk::SmallDisk(std::size_t bytes)
{
    char tmpl[] = "/tmp/klr_disk_XXXXXX";
    if (!mkdtemp(tmpl))
        return;
    m_path = tmpl;
    if (geteuid() != 0)
        return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_mounted = ::mount("klrtest", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_path.empty())
        return;
    // The unmount comes before remove_all, as a mount point cannot be deleted. When files are
    // still open, MNT_DETACH takes the mount out of the tree at once.
    if (m_mounted && ::umount(m_path.c_str()) != 0)
        ::umount2(m_path.c_str(), MNT_DETACH);
    // Without a disk of its own the folder may hold the test's files.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::size_t SmallDisk::FreeBytes() const
{
    struct statvfs vfs { };
    if (::statvfs(m_path.c_str(), &vfs) != 0)
        return 0;
    return static_cast<std::size_t>(vfs.f_bavail) * vfs.f_frsize;
}

bool SmallDisk::FillLeaving(std::size_t leaveBytes)
{
    if (!m_mounted)
        return false;
    int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    bool ok = true;
    while (ok && FreeBytes() >= leaveBytes) {
        // The extra byte aims just below the limit and keeps want above zero. With 8192 bytes free
        // and leaveBytes 4096, one write is capped at 4096 and the next asks for 1 byte, which
        // takes a whole tmpfs page.
        std::size_t want = FreeBytes() - leaveBytes + 1;
        if (want > block.size())
            want = block.size();
        ok = ::write(fd, block.data(), want) > 0;
    }
    ::close(fd);
    return FreeBytes() < leaveBytes;
}

void SmallDisk::Unfill()
{
    ::unlink(Filler().c_str());
}

} // namespace klrtest
