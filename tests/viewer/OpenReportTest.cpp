// Opening reports: generation detection with its retries, the documents of
// the four generations with their trailer check, the already-open report,
// the recent-file list, dropped files and the command line.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "Commands.h"
#include "DornickDoc.h"
#include "DornickDoc16.h"
#include "DornickDoc20.h"
#include "DornickDoc35.h"
#include "KLROpenDlg.h"
#include "MultiDocTemplate.h"
#include "RecentFileList.h"
#include "ReportWait.h"
#include "ReportWriter.h"
#include "RichReport.h"
#include "SplitFrame.h"
#include "View.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

// First line of the message for a file whose generation cannot be detected; NoGeneration adds a
// second line with the path and the reason.
const char kNoGeneration[] = "Error : Invalid report, can't find tech version";
// Shown alone, without path or reason, when detection names a generation but the trailer check of
// the document then fails.
const char kInvalidReport[] = "Error : Invalid report";

// The message of a refused open: the first line, then the file and why.
std::string NoGeneration(const std::string& path, const std::string& reason)
{
    // The tests compare the whole text, so the path has to be spelled just as it was passed to
    // OpenDocumentFile.
    return std::string(kNoGeneration) + "\n" + path + ": " + reason;
}

// Writes a report of generation code g made by the report writer.
klrtest::Bytes WriteReport(const std::string& path, WORD generation)
{
    klrtest::RichReportOptions options;
    options.generation = generation;
    options.pages = 2;
    // The bytes are handed back as well as written, so that a test can empty the file and put the
    // same report in place later.
    return klrtest::WriteRichReport(path, options);
}

// The retries count their waits instead of sleeping; onWait runs at each.
class OpenReportTest : public ViewerFixture {
protected:
    // With the wait replaced, a refused open runs its 50 waits without spending the 5 seconds that
    // 50 times 100 ms would take.
    void SetUp() override
    {
        ViewerFixture::SetUp();
        // SetRetryWait returns the callback it replaces. It is kept for TearDown, because the new
        // one holds a pointer to this fixture and must not be called once the fixture is gone.
        m_previousWait = klr::SetRetryWait([this](int ms) {
            EXPECT_EQ(ms, 100);
            ++m_waits;
            // The cursor is sampled at the wait itself, as it is already restored when the open
            // returns. No override cursor counts as an arrow.
            m_cursorsDuringWaits.push_back(
                QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor);
            // m_waits has been raised by now, so the first wait passes 1, and a test that acts on
            // n == 7 acts during the seventh wait.
            if (m_onWait)
                m_onWait(m_waits);
        });
    }
    void TearDown() override
    {
        klr::SetRetryWait(m_previousWait);
        ViewerFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    int SubWindows() const { return static_cast<int>(Frame()->m_wndMdiClient.subWindowList().size()); }
    // Qt does not destroy objects given to deleteLater in a plain processEvents call made outside
    // an event loop. The deferred deletions are therefore sent by hand first; without that,
    // SubWindows could still count closed windows.
    void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Counts up over the whole test; a test that opens several files sets it to 0 before the next
    // open.
    int m_waits = 0;
    std::vector<Qt::CursorShape> m_cursorsDuringWaits;
    // Lets a test change the file between two attempts, as another program writing it would; empty
    // when nothing is to happen.
    std::function<void(int)> m_onWait;
    klr::RetryWait m_previousWait;
};

// Codes 0 and 1 both give tech 10, and 2 to 4 give tech 16, 20 and 35. The refused codes are the
// first one past that range, 5, and the greatest a WORD can hold, 0xFFFF.
TEST_F(OpenReportTest, DetectsTheGenerationOfWriterBuiltReports)
{
    struct Case {
        WORD code;
        const char* expected;
    } cases[] = {{0, "tech 10"}, {1, "tech 10"}, {2, "tech 16"},     {3, "tech 20"},
                 {4, "tech 35"}, {5, "INVALID"}, {0xFFFF, "INVALID"}};
    for (const Case& c : cases) {
        std::string path = Path("g" + std::to_string(c.code) + ".KLR");
        WriteReport(path, c.code);
        EXPECT_EQ(CDornickApp::DetectReportGeneration(path), c.expected) << c.code;
    }
}

TEST_F(OpenReportTest, DetectionRefusesWhatIsNoReport)
{
    // The marker byte 1 and 24 zero bytes make 25, the shortest length accepted below. The case
    // with one byte less is refused although its marker is right, which fixes the limit from both
    // sides.
    std::string report(25, '\0');
    report[0] = 1;
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"empty", "", "INVALID"},
        {"text", "Just some text that is longer than the trailer of a report.\n", "INVALID"},
        {"marker only", "\x01", "INVALID"},
        {"24 bytes", std::string("\x01") + std::string(23, '\x46'), "INVALID"},
        {"wrong marker", std::string("\x02") + report.substr(1), "INVALID"},
        // Long enough for a key block but no header record: generation 1.
        {"25 bytes", report, "tech 10"},
    };
    // The cases share one file name, each overwriting the last, so an answer has to come from the
    // bytes now on disk.
    for (const Case& c : cases) {
        std::string path = Path("bad.KLR");
        WriteFile(path, c.bytes);
        EXPECT_EQ(CDornickApp::DetectReportGeneration(path), c.expected) << c.name;
    }
    EXPECT_EQ(CDornickApp::DetectReportGeneration(""), "INVALID");
    EXPECT_EQ(CDornickApp::DetectReportGeneration(Path("missing.KLR")), "INVALID");
    EXPECT_EQ(CDornickApp::DetectReportGeneration(m_dir.string()), "INVALID"); // a folder

    // A header record shorter than its minimum is not parsed: tech 10.
    klrtest::ReportSpec spec;
    // Code 3 in a readable header would give tech 20. The 40 raw bytes are too short for a header
    // record, so that code does not reach the answer and detection falls back to tech 10.
    spec.header.generation = 3;
    spec.rawHeader = klrtest::Bytes(40, 0);
    klrtest::WriteFile(Path("short.KLR"), klrtest::BuildReport(spec));
    EXPECT_EQ(CDornickApp::DetectReportGeneration(Path("short.KLR")), "tech 10");
}

TEST_F(OpenReportTest, IndependentSamplesAreDetected)
{
    // These samples are read as they stand in the samples directory instead of being written
    // during the test.
    const std::string dir = KLR_SAMPLES_DIR;
    EXPECT_EQ(CDornickApp::DetectReportGeneration(dir + "/t10_report.KLR"), "tech 10");
    EXPECT_EQ(CDornickApp::DetectReportGeneration(dir + "/t20_report.KLR"), "tech 20");
}

// Opens one report per code and leaves them open, so the window count has to grow from 1 to 5
// while title, recent list, menu and active document follow the newest report.
TEST_F(OpenReportTest, EachGenerationOpensInItsOwnDocument)
{
    Start();
    struct Case {
        WORD code;
        UINT menu;
    } cases[] = {{1, IDR_TECH10}, {0, IDR_TECH10}, {2, IDR_TECH16}, {3, IDR_TECH20}, {4, IDR_TECH35}};
    int opened = 0;
    for (const Case& c : cases) {
        std::string path = Path("r" + std::to_string(c.code) + ".KLR");
        WriteReport(path, c.code);
        CDocument* doc = m_app->OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr) << c.code;
        ++opened;
        // The new frame is checked after pending events have run, so that changes posted while
        // opening have taken effect.
        Settle();
        EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), c.menu);
        EXPECT_EQ(doc->GetPathName(), path);
        // The title is the bare file name, while GetPathName above keeps the full path.
        EXPECT_EQ(doc->GetTitle(), "r" + std::to_string(c.code) + ".KLR");
        EXPECT_EQ((*m_app->m_pRecentFileList)[0], path);
        EXPECT_EQ(SubWindows(), opened);
        EXPECT_EQ(Frame()->GetCurrentMenuId(), c.menu);
        auto* frame = doc->GetFirstView()->GetParentFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isMaximized());

        // The owned report object of the generation, loaded.
        const CDocObj* header = nullptr;
        // Each branch proves the document class with dynamic_cast and then leaves the loaded
        // header in the common pointer, so the checks after the switch are written once for the
        // four classes. Codes 0 and 1 share the first branch.
        switch (c.menu) {
        case IDR_TECH10: {
            auto* d = dynamic_cast<CDornickDoc*>(doc);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->m_filter.m_nSectionLevel, -1);
            EXPECT_EQ(d->m_find.m_nFoundRun, -1);
            header = d->m_pReport->m_pDoc.get();
            break;
        }
        case IDR_TECH16: {
            auto* d = dynamic_cast<CDornickDoc16*>(doc);
            ASSERT_NE(d, nullptr);
            header = d->m_pReport->m_pDoc.get();
            // Back to no hit after a filter change; text, direction and case stay.
            d->m_find.m_strFind = "abc";
            // The fields are given values that differ from their reset state, as a ResetHit that
            // did nothing would otherwise pass.
            d->m_find.m_nFindY = -500;
            d->m_find.m_nFindScrollY = 30;
            d->m_find.m_bFindUp = 1;
            d->m_find.m_bMatchCase = 1;
            d->m_find.m_nFoundRun = 4;
            d->m_find.m_nFoundPos = 7;
            d->m_find.ResetHit();
            EXPECT_EQ(d->m_find.m_nFoundRun, -1);
            EXPECT_EQ(d->m_find.m_nFindY, 0);
            EXPECT_EQ(d->m_find.m_nFindScrollY, 0);
            EXPECT_EQ(d->m_find.m_nFoundPos, 0);
            EXPECT_EQ(d->m_find.m_strFind, "abc");
            EXPECT_EQ(d->m_find.m_bFindUp, 1);
            EXPECT_EQ(d->m_find.m_bMatchCase, 1);
            break;
        }
        case IDR_TECH20: {
            auto* d = dynamic_cast<CDornickDoc20*>(doc);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->m_filter.m_nOperationType, 0);
            EXPECT_EQ(d->m_filter.m_nSectionLevel, -1);
            header = d->m_pReport->m_pDoc.get();
            // An ASSERT, since the next line dereferences the map.
            ASSERT_TRUE(d->m_pReport->m_operations.m_pMap);
            EXPECT_FALSE(d->m_pReport->m_operations.m_pMap->empty()); // the tech-20 load ran
            break;
        }
        // With the table above, this branch is reached by IDR_TECH35 alone.
        default: {
            auto* d = dynamic_cast<CDornickDoc35*>(doc);
            ASSERT_NE(d, nullptr);
            header = d->m_pReport->m_pDoc.get();
            break;
        }
        }
        ASSERT_NE(header, nullptr);
        // The stored code is kept as read: the report with code 0 opens as tech 10, yet its header
        // still says 0, not 1.
        EXPECT_EQ(header->m_nGeneration, c.code);
        // The title holds the single byte F4, which is the accented o in Latin-1, not a UTF-8
        // pair. The escape ends before the l because that is no hex digit.
        EXPECT_EQ(header->m_strTitle, "Rapport de contr\xF4le " + std::to_string(c.code));
    }
    // Valid reports are accepted at the first attempt, so five opens together wait 0 times.
    EXPECT_EQ(m_waits, 0);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A missing file is retried just like one with the wrong content, since either may still become a
// report while the open waits.
TEST_F(OpenReportTest, AFileThatNeverReadsAsAReportIsRetriedThenReported)
{
    Start();
    WriteFile(Path("text.KLR"), "no report at all, just text of some length\n");
    const std::pair<std::string, std::string> cases[] = {{Path("text.KLR"), "not a report"},
                                                         {Path("missing.KLR"), "no such file"}};
    for (const auto& [path, reason] : cases) {
        // Counter and messages are cleared per path, or the second file would show 100 waits and
        // two messages.
        m_waits = 0;
        m_messages.clear();
        EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
        EXPECT_EQ(m_waits, 50); // 51 attempts, 50 waits of 100 ms
        // One message after the last attempt, not one per attempt.
        EXPECT_EQ(m_messages, std::vector<std::string> {NoGeneration(path, reason)});
    }
    Settle();
    EXPECT_EQ(SubWindows(), 0);
    for (const auto& t : m_app->GetDocTemplates())
        EXPECT_TRUE(t->GetDocuments().empty());
    // A path that failed to open must not enter the recent list, so its first place is still
    // empty.
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], "");
}

TEST_F(OpenReportTest, EachKindOfBadPathIsAnsweredWithItsNameAndReason)
{
    Start();
    fs::create_directory(Path("folder.KLR"));
    // Opening a pipe for reading normally blocks until somebody writes to it. Nobody does here, so
    // a viewer that opened it before looking at its type would hang this test.
    ASSERT_EQ(mkfifo(Path("fifo.KLR").c_str(), 0600), 0);
    WriteFile(Path("empty.KLR"), "");
    std::string noise(4096, '\0');
    // A linear congruential generator with a fixed seed gives the same 4096 bytes in each run. The
    // shift by 16 takes higher bits, because the low bits of such a generator repeat after short
    // periods.
    unsigned x = 12345;
    for (char& c : noise)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    noise[0] = 1; // even with the marker it is no report
    WriteFile(Path("noise.KLR"), noise);
    WriteReport(Path("locked.KLR"), 1);
    fs::permissions(Path("locked.KLR"), fs::perms::none);
    // Permission bits do not hold back root, for whom the locked report would simply open. The
    // case is skipped then, as its expected message could not appear.
    const bool canReadAnything = ::access(Path("locked.KLR").c_str(), R_OK) == 0; // as root

    struct Case {
        std::string path;
        int waits; // what exists and is no file is refused at once
        const char* reason;
    } cases[] = {
        {Path("missing.KLR"), 50, "no such file"},       {Path("nofolder/x.KLR"), 50, "no such file"},
        {Path("folder.KLR"), 0, "a folder, not a file"}, {Path("fifo.KLR"), 0, "not a regular file"},
        {"/dev/null", 0, "not a regular file"},          {Path("empty.KLR"), 50, "empty file"},
        {Path("noise.KLR"), 50, "not a report"},         {Path("locked.KLR"), 50, "permission denied"},
    };
    // Two groups show in the wait counts: a folder, a pipe and a device are refused with 0 waits,
    // while a missing, empty, unreadable or unrecognised file uses up its 50.
    for (const Case& c : cases) {
        if (c.path == Path("locked.KLR") && canReadAnything)
            continue;
        m_waits = 0;
        m_cursorsDuringWaits.clear();
        std::vector<bool> busyOverBox;
        // This hook replaces the fixture's so that it can note, at the moment a message appears,
        // whether an override cursor is still set. It must go on filling m_messages, which is
        // compared below.
        SetMessageBoxHook([&](const std::string& text, unsigned) {
            m_messages.push_back(text);
            busyOverBox.push_back(QGuiApplication::overrideCursor() != nullptr);
            return 1;
        });
        m_messages.clear();
        EXPECT_EQ(m_app->OpenDocumentFile(c.path), nullptr) << c.path;
        EXPECT_EQ(m_waits, c.waits) << c.path;
        EXPECT_EQ(m_messages, std::vector<std::string> {NoGeneration(c.path, c.reason)});
        // The busy cursor shows while the retries wait, and never over the
        // message.
        for (Qt::CursorShape shape : m_cursorsDuringWaits)
            EXPECT_EQ(shape, Qt::WaitCursor) << c.path;
        // The vector holds one entry per message, so this checks both that a single box appeared
        // and that no busy cursor was set then.
        EXPECT_EQ(busyOverBox, std::vector<bool> {false}) << c.path;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.path;
    }
    fs::permissions(Path("locked.KLR"), fs::perms::owner_all);
    Settle();
    EXPECT_EQ(SubWindows(), 0);
}

// Checks the built-in wait itself, which the other tests replace with the counting callback.
TEST_F(OpenReportTest, TheRetryWaitKeepsTheWindowsPainting)
{
    // The wait of the retries when none is injected: a window asked to
    // paint paints during it.
    klr::SetRetryWait({});
    struct Counting : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } w;
    w.resize(100, 100);
    w.show();
    // The paints caused by showing the window are worked off first, so they cannot be taken for
    // the one requested below.
    QCoreApplication::processEvents();
    const int before = w.paints;
    // update() merely queues a paint request. The count rises only if WaitPainting processes
    // events; a plain sleep would leave it equal to before.
    w.update();
    klr::WaitPainting(1);
    EXPECT_GT(w.paints, before);
}

// Imitates a program that is still writing: the path exists but is empty, and the complete report
// appears during the seventh wait.
TEST_F(OpenReportTest, AReportBeingWrittenOpensOnceItReadsAsOne)
{
    Start();
    const std::string path = Path("late.KLR");
    // The report is written once to obtain its bytes; the next line empties the file again before
    // the open starts.
    klrtest::Bytes bytes = WriteReport(path, 2);
    WriteFile(path, "");
    m_onWait = [&](int n) {
        if (n == 7)
            klrtest::WriteFile(path, bytes);
    };
    CDocument* doc = m_app->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(dynamic_cast<CDornickDoc16*>(doc), nullptr);
    // Attempts 1 to 7 find an empty file and each is followed by a wait; attempt 8 finds the
    // report, so no eighth wait takes place.
    EXPECT_EQ(m_waits, 7);
    EXPECT_TRUE(m_messages.empty());
}

// Covers the second stage of opening. Detection succeeds, but the document refuses to load, and
// what was created for it must be gone afterwards: window, template entry, recent entry and
// cursor.
TEST_F(OpenReportTest, TrailerCheckFailureLeavesNoDocumentAndNoWaitCursor)
{
    Start();
    const std::string path = Path("broken.KLR");
    klrtest::RichReport made = klrtest::MakeRichReport({});
    made.spec.checkWord = 0x12345678; // not the CRC of the file
    klrtest::WriteFile(path, klrtest::BuildReport(made.spec));
    // Detection does not look at the check word. Without this line a refusal in detection could be
    // mistaken for the trailer failure meant here.
    ASSERT_EQ(CDornickApp::DetectReportGeneration(path), "tech 10");

    EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
    // The trailer stage has the same limit of 50 waits, and detection added none of its own.
    EXPECT_EQ(m_waits, 50);
    EXPECT_EQ(m_messages, std::vector<std::string> {kInvalidReport});
    // The wait cursor showed while the check was retried, and is gone.
    ASSERT_FALSE(m_cursorsDuringWaits.empty());
    EXPECT_EQ(m_cursorsDuringWaits.back(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Settle();
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_TRUE(m_app->FindTemplate(IDR_TECH10)->GetDocuments().empty());
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], "");

    // A check that starts to hold while the document waits opens it.
    m_waits = 0;
    m_messages.clear();
    // With no check word set, the builder writes the matching one, so the same spec now gives a
    // report that passes.
    made.spec.checkWord.reset();
    m_onWait = [&](int n) {
        if (n == 3)
            klrtest::WriteFile(path, klrtest::BuildReport(made.spec));
    };
    // The file is replaced during wait 3, and the fourth attempt accepts it.
    EXPECT_NE(m_app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(m_waits, 3);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(OpenReportTest, AFailedTrailerCheckRunsAgainOnlyWhenTheFileChanged)
{
    // A large corrupt report costs one pass of its check, not one per
    // retry: an unchanged file (same size, modification time and identity)
    // is not checked again. The waits between the retries all still run.
    Start();
    const std::string path = Path("broken.KLR");
    klrtest::RichReport made = klrtest::MakeRichReport({});
    made.spec.checkWord = 0x12345678; // not the CRC of the file
    klrtest::WriteFile(path, klrtest::BuildReport(made.spec));
    // The two entries are access time and modification time, in that order, both an hour in the
    // past. Setting the same pair after a rewrite makes the file look unchanged, while a plain
    // rewrite would stamp it with the present time.
    const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    made.spec.checkWord.reset();
    const klrtest::Bytes valid = klrtest::BuildReport(made.spec);

    // Valid bytes put in place behind an unchanged modification time are
    // not looked at: the open fails after all its retries.
    m_onWait = [&](int n) {
        if (n == 3) {
            klrtest::WriteFile(path, valid);
            // ASSERT_EQ leaves the enclosing function with a bare return, which compiles here
            // because the lambda returns nothing. It ends the callback, not the test.
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        }
    };
    EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
    // The good bytes were on disk from wait 3 onward. Stopping at 3 would show that the check had
    // run again on a file that looked the same.
    EXPECT_EQ(m_waits, 50);
    EXPECT_EQ(m_messages, std::vector<std::string> {kInvalidReport});

    // Any change of the modification time lets the check run again.
    m_waits = 0;
    m_messages.clear();
    klrtest::Bytes broken = valid;
    // One flipped bit under the check word of the valid bytes is enough to make the check fail,
    // and the size stays the same.
    broken[10] ^= 1;
    klrtest::WriteFile(path, broken);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    m_onWait = [&](int n) {
        if (n == 5) {
            klrtest::WriteFile(path, valid);
            // Half an hour ago instead of an hour: the size is the same as before, and the
            // modification time moves by 1800 seconds, which is what makes the file count as
            // changed.
            const timespec later[2] = {{::time(nullptr) - 1800, 0}, {::time(nullptr) - 1800, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        }
    };
    EXPECT_NE(m_app->OpenDocumentFile(path), nullptr);
    // Four waits pass with the remembered failure; the change made in the fifth is noticed by the
    // attempt right after it.
    EXPECT_EQ(m_waits, 5);
    EXPECT_TRUE(m_messages.empty());
}

// Opening a path twice must return the document already open and activate its frame, leaving one
// document in the template.
TEST_F(OpenReportTest, AnOpenReportIsBroughtToTheFrontNotOpenedTwice)
{
    Start();
    WriteReport(Path("a.KLR"), 1);
    WriteReport(Path("b.KLR"), 3);
    CDocument* a = m_app->OpenDocumentFile(Path("a.KLR"));
    CDocument* b = m_app->OpenDocumentFile(Path("b.KLR"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Settle();
    // The report opened last is in front, so the activation of a further down is a real change.
    EXPECT_EQ(Frame()->GetActiveFrame(), b->GetFirstView()->GetParentFrame());

    // Also named through another spelling of its path.
    fs::create_directory(m_dir / "sub");
    // Joining paths does not shorten them, so the dots stay in the string. The folder sub has to
    // exist, because the system resolves sub/.. by walking through it.
    const std::string other = (m_dir / "." / "sub" / ".." / "a.KLR").string();
    EXPECT_EQ(m_app->OpenDocumentFile(other), a);
    Settle();
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH10)->GetDocuments().size(), 1u);
    EXPECT_EQ(Frame()->GetActiveFrame(), a->GetFirstView()->GetParentFrame());
    EXPECT_TRUE(m_messages.empty());
}

// Three links to one file must lead to the open document, though their names differ from its own.
TEST_F(OpenReportTest, AReportReachedThroughALinkIsTheOpenOne)
{
    Start();
    WriteReport(Path("a.KLR"), 1);
    fs::create_directory(m_dir / "links");
    fs::create_symlink(Path("a.KLR"), m_dir / "links" / "symbolic.KLR");
    // A relative target is resolved from the folder holding the link: links/../a.KLR is the
    // report.
    fs::create_symlink("../a.KLR", m_dir / "links" / "relative.KLR");
    // A hard link has no target to follow, so resolving the path still gives a different name. It
    // can be matched through the identity of the file, not through its path.
    fs::create_hard_link(Path("a.KLR"), m_dir / "links" / "hard.KLR");
    CDocument* a = m_app->OpenDocumentFile(Path("a.KLR"));
    ASSERT_NE(a, nullptr);
    for (const char* name : {"symbolic.KLR", "relative.KLR", "hard.KLR"})
        EXPECT_EQ(m_app->OpenDocumentFile((m_dir / "links" / name).string()), a) << name;
    Settle();
    EXPECT_EQ(SubWindows(), 1);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH10)->GetDocuments().size(), 1u);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenReportTest, AnAccentedFileNameShowsInTheTitleAndTheRecentListAndReopens)
{
    // UTF-8, the system's encoding of file names here: "Rapport-été.KLR".
    const std::string name = "Rapport-\xC3\xA9t\xC3\xA9.KLR";
    const QString shown = QString::fromUtf8("Rapport-\u00E9t\u00E9.KLR");
    // Written before Start, and used through two runs of the application: the first stores the
    // name, the second reads it back.
    WriteReport(Path(name), 1);
    Start();
    CDocument* doc = m_app->OpenDocumentFile(Path(name));
    ASSERT_NE(doc, nullptr);
    Settle();
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->windowTitle(), shown);
    // The child frame is maximised, so the main window puts the child's title in brackets after
    // its own.
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Dornick - [") + shown + QStringLiteral("]"));
    // The recent entries in the menu take their text from the list during this update, so it has
    // to run before they are read.
    Frame()->UpdateCommandUI();
    std::vector<QAction*> recent = Frame()->ActionsFor(ID_FILE_MRU_FILE1);
    ASSERT_FALSE(recent.empty());
    for (QAction* a : recent)
        EXPECT_TRUE(a->text().endsWith(shown)) << a->text().toStdString();
    // The report is closed before the exit, so the window found after the next start must come
    // from the recent list.
    doc->OnCloseDocument();
    Settle();
    ASSERT_EQ(SubWindows(), 0);
    Exit();
    m_app.reset();
    // The settings are looked at after Exit and the destruction of the application. The path must
    // be there byte for byte, with its accents still in UTF-8.
    EXPECT_NE(ReadFile(m_ini).find("File1=" + Path(name)), std::string::npos);

    // The next start reads the name back and reopens the report from the list.
    Start();
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_MRU_FILE1));
    Settle();
    ASSERT_EQ(SubWindows(), 1);
    EXPECT_EQ(Frame()->GetActiveFrame()->windowTitle(), shown);
    EXPECT_TRUE(m_messages.empty());
}

// Follows the order of the list: a then b opened gives b, a; reopening the second entry gives a,
// b; choosing the missing second entry leaves a alone.
TEST_F(OpenReportTest, RecentFileEntryOpensAndAGoneFileLeavesTheList)
{
    WriteReport(Path("a.KLR"), 2);
    WriteReport(Path("b.KLR"), 1);
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(Path("a.KLR")), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile(Path("b.KLR")), nullptr);
    Settle();
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], Path("b.KLR"));
    EXPECT_EQ((*m_app->m_pRecentFileList)[1], Path("a.KLR"));
    // Close both, then reopen the second entry from the menu.
    for (const auto& t : m_app->GetDocTemplates())
        for (const auto& d : std::vector<CDocument*> {t->GetDocuments().empty() ? nullptr : t->GetDocuments()[0].get()})
            if (d)
                d->OnCloseDocument();
    // The loop works on a copied pointer because closing a document removes it from the template's
    // own list. It takes the first document of each template, which is enough here: a and b belong
    // to different ones.
    Settle();
    ASSERT_EQ(SubWindows(), 0);
    // ID_FILE_MRU_FILE1 is the first entry, so adding 1 selects the second, which is a.KLR at this
    // point.
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_MRU_FILE1 + 1));
    Settle();
    ASSERT_EQ(SubWindows(), 1);
    EXPECT_EQ(Frame()->GetCurrentMenuId(), UINT(IDR_TECH16));
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], Path("a.KLR"));

    // A recent file that has gone: reported, and removed from the list.
    fs::remove(Path("b.KLR"));
    // The reopened a.KLR has moved to the front, so the same command now means b.KLR. The command
    // still counts as handled, though its file is gone.
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(m_messages, std::vector<std::string> {NoGeneration(Path("b.KLR"), "no such file")});
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], Path("a.KLR"));
    EXPECT_EQ((*m_app->m_pRecentFileList)[1], "");
    Exit();
    std::string ini = ReadFile(m_ini);
    EXPECT_NE(ini.find("File1=" + Path("a.KLR")), std::string::npos);
    // The removal has to reach the stored settings too, or the dead entry would be back after the
    // next start.
    EXPECT_EQ(ini.find("b.KLR"), std::string::npos);
}

TEST_F(OpenReportTest, DroppedFilesOpenOneAfterTheOther)
{
    Start();
    WriteReport(Path("one.KLR"), 1);
    WriteReport(Path("two.KLR"), 4);
    WriteFile(Path("three.txt"), "not a report, but long enough to have a trailer");
    QMimeData mime;
    // The unreadable file stands in the middle, so the test fails if its refusal stops the files
    // after it.
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("one.KLR"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("three.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("two.KLR")))});
    // The cast to QObject below is needed to call event from outside: it is public there and
    // protected in QWidget, and the virtual call still reaches the frame's handler.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: the application refuses drops that
    // no drag began.
    static_cast<QObject*>(Frame())->event(&drop);
    Settle();
    EXPECT_EQ(SubWindows(), 2);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH10)->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH35)->GetDocuments().size(), 1u);
    EXPECT_EQ(m_messages, std::vector<std::string> {NoGeneration(Path("three.txt"), "not a report")});
}

TEST_F(OpenReportTest, CommandLinePathOpensTheReport)
{
    WriteReport(Path("cmd line.KLR"), 3);
    // The path contains a space and is passed with quotes around it, which must be gone from the
    // path name checked at the end.
    Start({"\"" + Path("cmd line.KLR") + "\""});
    Settle();
    ASSERT_EQ(SubWindows(), 1);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH20)->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->FindTemplate(IDR_TECH20)->GetDocuments()[0]->GetPathName(), Path("cmd line.KLR"));
}

TEST_F(OpenReportTest, ClosingAReportNeverAsksToSave)
{
    Start();
    WriteReport(Path("a.KLR"), 1);
    CDocument* doc = m_app->OpenDocumentFile(Path("a.KLR"));
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(static_cast<CDornickDoc*>(doc)->IsModified());
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_CLOSE));
    Settle();
    EXPECT_EQ(SubWindows(), 0);
    // A question about saving would go through the message box hook and leave its text here.
    EXPECT_TRUE(m_messages.empty());
}

} // namespace

namespace {

// Damaged reports whose trailer check passes (a check word of 0 admits any
// file): detection, description and the document's load read them within
// their bounds, and every one either opens or is refused with a message.
TEST_F(OpenReportTest, DamagedReportsOpenOrAreRefusedWithoutHarm)
{
    Start();
    // Generation 4 is not part of this run; codes 1 to 3 cover the tech 10, 16 and 20 loaders.
    for (WORD generation : {1, 2, 3}) {
        klrtest::RichReportOptions options;
        options.generation = generation;
        klrtest::RichReport made = klrtest::MakeRichReport(options);
        made.spec.checkWord = 0;
        const klrtest::Bytes clean = klrtest::BuildReport(made.spec);
        const std::size_t body = clean.size() - 24; // the trailer stays whole
        // Each generation has its own fixed seed, from 12346 to 12348, so a failing round can be
        // repeated from the two numbers in its message.
        std::uint32_t seed = 12345u + generation;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        // Rounds 0, 3, 6 and so on up to 39 cut the file, which makes 14 cuts; the other 26 rounds
        // alter bytes.
        for (int round = 0; round < 40; ++round) {
            klrtest::Bytes bytes = clean;
            if (round % 3 == 0) {
                // Cut the file short, keeping a trailer at its new end.
                std::size_t keep = next() % body;
                // keep lies between 0 and body - 1, so at least one byte goes. With keep at 0, the
                // 24 trailer bytes are what is left.
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(keep),
                            bytes.begin() + static_cast<std::ptrdiff_t>(body));
            } else {
                // Between 1 and 8 changes. The value XORed in runs from 1 to 255, as 0 would leave
                // the byte as it was.
                for (int flips = 1 + static_cast<int>(next() % 8); flips > 0; --flips)
                    bytes[next() % body] ^= static_cast<BYTE>(1u + next() % 255u);
            }
            const std::string path = Path("damaged.KLR");
            klrtest::WriteFile(path, bytes);
            std::string generationText = CDornickApp::DetectReportGeneration(path);
            // The result is not compared: damaged text may read as anything, and the point is that
            // reading it returns.
            CKLROpenDlg::ReadReportDescription(path);
            m_messages.clear();
            CDocument* doc = m_app->OpenDocumentFile(path);
            if (doc) {
                EXPECT_NE(generationText, "INVALID");
                EXPECT_TRUE(m_messages.empty());
                // The next round reuses this path. A document still open would be returned as the
                // open one, and the new bytes would not be loaded.
                doc->OnCloseDocument();
                Settle();
            } else {
                EXPECT_EQ(m_messages.size(), 1u) << generation << " " << round;
            }
        }
    }
    Settle();
    EXPECT_EQ(SubWindows(), 0);
}

} // namespace
