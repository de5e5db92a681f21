// CFile: regular files only, positional reads, errors reported.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "File.h"

namespace {

// Unique per process: several builds may run these tests at once.
std::string ScratchName(const std::string& name)
{
    return ::testing::TempDir() + "/klr_filetest_" + std::to_string(::getpid()) + "_" + name;
}

std::string MakeFile(const std::string& name, const std::string& content)
{
    const std::string path = ScratchName(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

} // namespace

TEST(CFile, ReadAtLeavesThePositionAndStopsAtTheEnd)
{
    const std::string path = MakeFile("readat", "0123456789");
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    char buf[8] = {};
    EXPECT_EQ(f.ReadAt(6, buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f.ReadAt(20, buf, 8), 0u);
    EXPECT_EQ(f.Read(buf, 3), 3u); // the position is still at the start
    EXPECT_EQ(std::string(buf, 3), "012");
    EXPECT_THROW(f.ReadAt(-1, buf, 1), CFileException);
    f.Close();
    EXPECT_THROW(f.ReadAt(0, buf, 1), CFileException);
    std::remove(path.c_str());
}

TEST(CFile, OnlyRegularFilesOpen)
{
    CFile f;
    EXPECT_FALSE(f.Open(::testing::TempDir(), CFile::modeRead));
    EXPECT_FALSE(f.Open("/dev/null", CFile::modeRead));
    const std::string fifo = ScratchName("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(f.Open(fifo, CFile::modeRead)); // does not wait for a writer
    std::remove(fifo.c_str());
    std::int64_t size = -1;
    EXPECT_FALSE(CFile::GetStatus(fifo, size));
}
