// Prints that fail: a printer that refuses a job, and a file system that
// fills up under a PDF file or under the printer's spool files. The print
// stops at the failure, says what went wrong and leaves nothing behind; a
// print to a file leaves an existing file of that name as it was, and so
// does a cancelled one.
#include <QApplication>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "PrintFixture.h"
#include "PrintingDialog.h"

namespace {

using namespace printtest;

// The names in a folder that begin with prefix, sorted.
std::vector<std::string> Names(const fs::path& dir, const std::string& prefix = "")
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every page of the report in its own words: enough to fill a few
// kilobytes of PDF per page.
fixture::Report WordyReport(int pages, const std::vector<int>& words = {})
{
    fixture::Report r;
    for (int n = 1; n <= pages; ++n) {
        fixture::Page p;
        p.orientation = words.empty() ? 1 : words[static_cast<std::size_t>(n - 1) % words.size()];
        p.records.push_back(fixture::Paragraph());
        for (int line = 0; line < 40; ++line)
            p.records.push_back(fixture::Run("Page " + std::to_string(n) + " line " + std::to_string(line) +
                                                 " QWERTYUIOPASDFGHJKLZXCVBNM qwertyuiopasdfghjklzxcvbnm 0123456789",
                                             600, -1000 - 300 * line, 11000, -1250 - 300 * line, n * 100 + line));
        r.pages.push_back(p);
    }
    return r;
}

// The printer's jobs wait in folder while it lives (the test writer's
// reports stay where they are).
class SpoolIn {
public:
    explicit SpoolIn(const fs::path& folder)
    {
        const char* tmp = std::getenv("TMPDIR");
        m_bHad = tmp != nullptr;
        m_old = tmp ? tmp : "";
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~SpoolIn()
    {
        if (m_bHad)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    SpoolIn(const SpoolIn&) = delete;
    SpoolIn& operator=(const SpoolIn&) = delete;

private:
    bool m_bHad = false;
    std::string m_old;
};

class PrintFailureTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        m_spool = m_dir / "spool";
        fs::create_directories(m_spool);
    }
    void TearDown() override
    {
        if (!m_small.empty())
            umount2(m_small.c_str(), MNT_DETACH);
        PrintFixture::TearDown();
    }
    void Print(TestPrintView& view, const fs::path& spool)
    {
        SpoolIn in(spool);
        view.OnFilePrint();
    }

    // A file system of its own at m_dir/small with about freeBytes left:
    // false (the reason in *pWhy) when it cannot be made.
    bool MakeSmallFileSystem(long freeBytes, std::string* pWhy)
    {
        const fs::path dir = m_dir / "small";
        fs::create_directories(dir);
        if (geteuid() != 0) {
            *pWhy = "mounting a small file system needs root";
            return false;
        }
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) {
            *pWhy = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            return false;
        }
        m_small = dir;
        struct statvfs st { };
        statvfs(dir.c_str(), &st);
        const long avail = static_cast<long>(st.f_bavail * st.f_frsize);
        std::ofstream((dir / "filler").string(), std::ios::binary)
            << std::string(static_cast<std::size_t>(std::max(0L, avail - freeBytes)), 'x');
        return true;
    }

    fs::path m_spool; // where the printer's jobs wait
    fs::path m_small;
};

TEST_F(PrintFailureTest, ARefusedJobStopsThePrintAndSaysWhy)
{
    const std::string refused = klr::JobNotSentText("The printer is not accepting jobs.");
    ASSERT_EQ(refused.substr(0, refused.find('\n')), "The print job could not be sent to the printer.");
    struct Case {
        const char* name;
        std::vector<int> words; // one job per run of equal orientation
        int refuseFrom; // the first job refused
        std::size_t jobsSent;
        std::vector<int> drawn;
    } cases[] = {
        {"the only job", {1, 1}, 1, 0, {1, 2}},
        {"the first of three", {1, 1, 0, 0, 1, 1}, 1, 0, {1, 2}},
        {"the second of three", {1, 1, 0, 0, 1, 1}, 2, 1, {1, 2, 3, 4}},
        {"the last of three", {1, 1, 0, 0, 1, 1}, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        for (const bool bPrintAndExit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bPrintAndExit ? ", -p" : ""));
            m_jobs.clear();
            m_messages.clear();
            m_nRefuseFromJob = c.refuseFrom;
            m_app->m_bPrintAndExit = bPrintAndExit;
            m_app->m_nExitCode = 0;
            TestPrintView view(1, Services());
            Load(view, MakeReport(1, c.words), "refused.klr");
            Print(view, m_spool);
            EXPECT_EQ(m_jobs.size(), c.jobsSent);
            EXPECT_EQ(view.m_drawn, c.drawn); // nothing drawn after the refusal
            EXPECT_EQ(m_messages, std::vector<std::string> {refused});
            EXPECT_EQ(Names(m_spool, "klrprint"), std::vector<std::string> {}); // no job file left
            EXPECT_EQ(m_app->m_nExitCode, bPrintAndExit ? 1 : 0);
            for (int n = 1; n <= JobFiles(); ++n)
                fs::remove(Job(n));
        }
    }
}

TEST_F(PrintFailureTest, AJobFileThatCannotBeMadeDrawsNoPageAndSaysWhichFile)
{
    // The printer's jobs would wait in a "folder" that is a file: the job's
    // file cannot be made, so the first page does not start and nothing is
    // drawn or sent.
    const fs::path notAFolder = m_dir / "not-a-folder";
    std::ofstream(notAFolder.string()) << "x";
    m_app->m_bPrintAndExit = true;
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1}), "unmade.klr");
    Print(view, notAFolder);
    EXPECT_EQ(view.m_drawn, std::vector<int> {});
    EXPECT_TRUE(m_jobs.empty());
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string& text = m_messages[0];
    const std::string head = "The file " + notAFolder.string() + "/klrprint-";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    const std::string tail = ".pdf could not be written.\n" + std::string(std::strerror(ENOTDIR));
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(m_app->m_nExitCode, 1);
}

TEST_F(PrintFailureTest, PrintAndExitTellsEveryOutcomeInItsExitStatus)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 0}), "status.klr");
    m_app->m_bPrintAndExit = true;
    view.OnFilePrint();
    EXPECT_EQ(m_app->m_nExitCode, 0); // every job went through
    EXPECT_EQ(m_jobs.size(), 2u);
    m_bHavePrinter = false; // the dialog is shown instead, and cancelled
    m_dialogResult = IDCANCEL;
    view.OnFilePrint();
    EXPECT_EQ(m_app->m_nExitCode, 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PrintFailureTest, APrintedPdfFileReplacesTheOldOneWholeACancelledOneLeavesIt)
{
    m_bToFile = true;
    std::ofstream(m_out, std::ios::binary) << "the earlier print";
    chmod(m_out.c_str(), 0600);
    const mode_t mask = umask(027);
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 0, 1}), "replaced.klr");
    view.OnFilePrint();
    umask(mask);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(PdfInfoLandscape(m_out), (std::vector<bool> {false, true, false}));
    struct stat st { };
    ASSERT_EQ(stat(m_out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // 0666 under the mask 027
    EXPECT_EQ(Names(m_dir, "."), std::vector<std::string> {}); // no file beside it
    EXPECT_EQ(Names(m_dir, "out"), std::vector<std::string> {"out.pdf"});

    // A print cancelled half way leaves the file as the last print made it.
    const std::string before = ReadAll(m_out);
    view.m_onDraw = [](int page) {
        if (page == 2)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = dynamic_cast<CPrintingDialog*>(w))
                    dlg->OnCancel();
    };
    view.OnFilePrint();
    EXPECT_EQ(ReadAll(m_out), before);
    EXPECT_EQ(Names(m_dir, "."), std::vector<std::string> {});
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PrintFailureTest, AFullDiskLeavesTheNamedPdfFileAsItWasAndSaysSo)
{
    std::string why;
    if (!MakeSmallFileSystem(12 * 1024, &why))
        GTEST_SKIP() << why;
    const std::string noSpace = std::strerror(ENOSPC);
    m_bToFile = true;
    for (const bool bExisting : {true, false}) {
        SCOPED_TRACE(bExisting ? "over an existing file" : "a new file");
        m_out = (m_small / "large.pdf").string();
        if (bExisting)
            std::ofstream(m_out, std::ios::binary) << "the earlier print";
        m_messages.clear();
        m_app->m_bPrintAndExit = true;
        m_app->m_nExitCode = 0;
        TestPrintView view(1, Services());
        Load(view, WordyReport(40, {1, 1, 0}), "large.klr");
        view.OnFilePrint();
        EXPECT_EQ(m_messages, std::vector<std::string> {klr::FileNotWrittenText(m_out, noSpace)});
        EXPECT_LT(view.m_drawn.size(), 40u); // the print stopped at the failure
        EXPECT_EQ(m_app->m_nExitCode, 1);
        if (bExisting) {
            EXPECT_EQ(ReadAll(m_out), "the earlier print");
            EXPECT_EQ(Names(m_small), (std::vector<std::string> {"filler", "large.pdf"}));
            fs::remove(m_out);
        } else {
            EXPECT_EQ(Names(m_small), std::vector<std::string> {"filler"});
        }
    }
    // With room, the same print writes the file whole.
    fs::remove(m_small / "filler");
    m_messages.clear();
    TestPrintView view(1, Services());
    Load(view, WordyReport(40, {1, 1, 0}), "large.klr");
    view.OnFilePrint();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(PdfInfoLandscape(m_out).size(), 40u);
    EXPECT_EQ(Names(m_small), std::vector<std::string> {"large.pdf"});
}

TEST_F(PrintFailureTest, AFullSpoolFolderSendsNothingAndSaysWhichFile)
{
    std::string why;
    if (!MakeSmallFileSystem(12 * 1024, &why))
        GTEST_SKIP() << why;
    m_app->m_bPrintAndExit = true;
    TestPrintView view(1, Services());
    Load(view, WordyReport(40, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}), "spooled.klr");
    Print(view, m_small);
    EXPECT_TRUE(m_jobs.empty()); // no incomplete file reached the printer
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string& text = m_messages[0];
    const std::string head = "The file " + m_small.string() + "/klrprint-";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    const std::string tail = ".pdf could not be written.\n" + std::string(std::strerror(ENOSPC));
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(Names(m_small), std::vector<std::string> {"filler"});
    EXPECT_EQ(m_app->m_nExitCode, 1);
}

} // namespace
