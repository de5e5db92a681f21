// A termination signal in the middle of a print job: the program ends
// there, and the file the job was writing does not stay behind half
// written.
#include <QApplication>

#include <csignal>

#include "PrintFixture.h"
#include "SessionSignals.h"

namespace {

using printtest::PrintFixture;
using printtest::TestPrintView;
namespace fs = std::filesystem;

// An application whose end is recorded instead of ending the tests.
class EndRecordingApp : public CDornickApp {
public:
    std::function<void(int)> m_onEnd;

protected:
    void EndProcess(int status) override
    {
        if (m_onEnd)
            m_onEnd(status);
    }
};

TEST_F(PrintFixture, ATerminationSignalDuringAPrintToAFileLeavesNoHalfWrittenFile)
{
    m_app.reset();
    auto app = std::make_unique<EndRecordingApp>();
    EndRecordingApp* recorder = app.get();
    m_app = std::move(app);
    ASSERT_TRUE(klr::InstallTerminationSignals([](int signo) {
        if (CDornickApp* a = DornickGetApp())
            a->OnTerminationSignal(signo);
    }));
    // The job writes a file beside out.pdf, renamed into place when the job
    // is complete.
    auto jobFiles = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(m_dir))
            n += e.path().filename().string().rfind(".out.pdf.", 0) == 0 || e.path() == fs::path(m_out);
        return n;
    };
    std::vector<int> ends;
    bool fileDuringJob = false, fileAtEnd = true;
    recorder->m_onEnd = [&](int status) {
        ends.push_back(status);
        fileAtEnd = jobFiles() != 0;
    };
    m_bToFile = true;
    TestPrintView view(1, Services());
    Load(view, printtest::MakeReport(1, {1, 1, 1, 1}), "ended.klr");
    view.m_onDraw = [&](int page) {
        if (page == 2) {
            fileDuringJob = jobFiles() == 1 && !fs::exists(m_out);
            ASSERT_EQ(raise(SIGTERM), 0); // handled in the progress dialog's loop
        }
    };
    view.OnFilePrint();
    EXPECT_TRUE(fileDuringJob);
    EXPECT_EQ(ends, std::vector<int> {143});
    EXPECT_FALSE(fileAtEnd);
}

} // namespace
