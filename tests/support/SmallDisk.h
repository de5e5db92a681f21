// A small file system of a test's own, to fill up: a tmpfs mounted on a
// fresh folder. Only root may mount one; elsewhere Mounted() is false and
// the test falls back to the simulated full disk of klr::SetWriteLimit.
#pragma once
#include <cstddef>
#include <string>

namespace klrtest {

class SmallDisk {
public:
    // A disk of about bytes (whole pages).
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // The disk's top folder.
    const std::string& Path() const { return m_path; }
    // Fills the disk with the file Filler() until less than leaveBytes are
    // free; false when it cannot.
    bool FillLeaving(std::size_t leaveBytes);
    // Removes the filler again.
    void Unfill();
    std::string Filler() const { return m_path + "/filler"; }
    // Bytes still free.
    std::size_t FreeBytes() const;

private:
    std::string m_path;
    bool m_mounted = false;
};

} // namespace klrtest
