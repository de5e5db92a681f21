#include "Profile.h"
#include "RenameFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/klr_profile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_ini = (m_dir / "viewer.INI").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void WriteRaw(const std::string& bytes) const
    {
        std::ofstream(m_ini, std::ios::binary) << bytes;
    }
    std::string ReadRaw() const
    {
        std::ifstream in(m_ini, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path m_dir;
    std::string m_ini;
};

const char kWindowsIni[] = "; written on Windows\r\n"
                           "[help]\r\n"
                           "Lang = NL \r\n"
                           "FrFile=C:\\Program Files\\zkt\\FR.HLP\r\n"
                           "\r\n"
                           "[View]\r\n"
                           "size=\"TRUE\"\r\n"
                           "quoted=' a b '\r\n"
                           "half=\"x\r\n"
                           "[Settings]\r\n"
                           "PreviewPages=  2\r\n"
                           "Neg=-7\r\n"
                           "Junk=12abc\r\n"
                           "Word=abc\r\n"
                           "Empty=\r\n"
                           "[help]\r\n"
                           "LANG=FR\r\n";

TEST_F(ProfileTest, ReadsValuesAsWindowsDoes)
{
    WriteRaw(kWindowsIni);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"HELP", "LANG", "NL"}, // names ignore case, blanks trimmed, first section wins
        {"Help", "frfile", "C:\\Program Files\\zkt\\FR.HLP"}, // backslashes are no escapes
        {"VIEW", "SIZE", "TRUE"},                              // one pair of quotes removed
        {"view", "QUOTED", " a b "},                           // blanks inside quotes kept
        {"VIEW", "half", "\"x"},                               // an unmatched quote stays
        {"Settings", "Empty", ""},
        {"VIEW", "missing", "dflt"},
        {"nosection", "LANG", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", m_ini), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", nullptr, m_ini), "");
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", "trail  ", m_ini), "trail");
}

TEST_F(ProfileTest, ReadsIntegers)
{
    WriteRaw(kWindowsIni);
    EXPECT_EQ(GetPrivateProfileInt("settings", "previewpages", 0, m_ini), 2u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Settings", "Neg", 0, m_ini)), -7);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Junk", 5, m_ini), 12u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Word", 5, m_ini), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Empty", 5, m_ini), 5u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "none", 9, m_ini), 9u);
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "EN", m_ini), "EN");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, m_ini), 0u);
    EXPECT_FALSE(fs::exists(m_ini));
}

TEST_F(ProfileTest, WriteCreatesFileWithCrlf)
{
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND0", "abc", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND1", "", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_EQ(ReadRaw(), "[FIND]\r\nFIND0=abc\r\nFIND1=\r\n\r\n[HELP]\r\nLANG=FR\r\n");
    EXPECT_EQ(GetPrivateProfileString("find", "find0", nullptr, m_ini), "abc");
}

TEST_F(ProfileTest, WriteUpdatesInPlaceKeepingOtherLines)
{
    WriteRaw(kWindowsIni);
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "EN", m_ini));   // replaced, key spelling kept
    ASSERT_TRUE(WritePrivateProfileString("view", "NEW", "1", m_ini));     // added at the section's end
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Neg", nullptr, m_ini)); // removed
    std::string expected = kWindowsIni;
    expected.replace(expected.find("Lang = NL \r\n"), 12, "Lang=EN\r\n");
    expected.replace(expected.find("[Settings]"), 0, "NEW=1\r\n");
    expected.erase(expected.find("Neg=-7\r\n"), 8);
    EXPECT_EQ(ReadRaw(), expected);
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "EN");
}

TEST_F(ProfileTest, WriteKeepsUnixLineEndsAndAddsMissingEnd)
{
    WriteRaw("[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("B", "w", "4", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("C", "v", "5", m_ini));
    EXPECT_EQ(ReadRaw(), "[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n\n[C]\nv=5\n");
}

TEST_F(ProfileTest, ByteOrderMarkIsSkippedAndKept)
{
    WriteRaw("\xEF\xBB\xBF[HELP]\r\nLANG=NL\r\n");
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "NL");
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_EQ(ReadRaw(), "\xEF\xBB\xBF[HELP]\r\nLANG=FR\r\n");
}

TEST_F(ProfileTest, RemovesSection)
{
    WriteRaw("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, m_ini));
    EXPECT_EQ(ReadRaw(), "[B]\r\ny=2\r\n");
}

TEST_F(ProfileTest, RefusesUnusableNamesAndUnwritableFiles)
{
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "line\r\nbreak", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=v", "x", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "x", m_ini));
    EXPECT_FALSE(fs::exists(m_ini));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", (m_dir / "no" / "such.INI").string()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", m_dir.string())); // a directory
}

TEST_F(ProfileTest, WritesThroughASymbolicLink)
{
    std::string real = (m_dir / "real.INI").string();
    std::ofstream(real, std::ios::binary) << "[A]\r\nx=1\r\n";
    fs::create_symlink(real, m_ini);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", m_ini));
    EXPECT_TRUE(fs::is_symlink(m_ini));
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, real), "2");
}

TEST_F(ProfileTest, LongValuesRoundTrip)
{
    std::string path = "/" + std::string(600, 'p') + "/report.KLR";
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", path.c_str(), m_ini));
    EXPECT_EQ(GetPrivateProfileString("recent file list", "file1", nullptr, m_ini), path);
}

TEST_F(ProfileTest, RenameNeverReplacesAnExistingFile)
{
    std::string a = (m_dir / "a").string(), b = (m_dir / "b").string(), c = (m_dir / "c").string();
    std::ofstream(a) << "A";
    std::ofstream(b) << "B";
    EXPECT_FALSE(klr::RenameNoReplace(a, b));
    EXPECT_TRUE(fs::exists(a));
    std::ifstream inb(b);
    std::string content;
    inb >> content;
    EXPECT_EQ(content, "B");
    EXPECT_TRUE(klr::RenameNoReplace(a, c));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_FALSE(klr::RenameNoReplace(a, c)); // source gone
}

} // namespace
