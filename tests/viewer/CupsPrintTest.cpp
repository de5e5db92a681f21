// Printing with "-p" through a CUPS server of the test's own: its own
// configuration folder, a port on 127.0.0.1 and a socket in the test's
// folder, and a queue whose backend keeps each job's file and counts its
// pages. The jobs are read back from the server's page log.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTimer>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "FrameworkIds.h"
#include "PrintFixture.h"
#include "PrintingDialog.h"
#include "ViewerFixture.h"

namespace {

using namespace printtest;

// The orientation words of a print of sixty pages in six runs of ten, the
// runs by turns 1 and 0.
std::vector<int> SixRunsOfTenPages()
{
    std::vector<int> words;
    for (int run = 0; run < 6; ++run)
        words.insert(words.end(), 10, run % 2 == 0 ? 1 : 0);
    return words;
}

// The printing dialogs on the screen.
std::vector<CPrintingDialog*> ShownPrintingDialogs()
{
    std::vector<CPrintingDialog*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<CPrintingDialog*>(w); dlg && dlg->isVisible())
            shown.push_back(dlg);
    return shown;
}

// Reads the page that the printing dialog says it is at ("Page n") into
// page; false when the dialog shows no page number.
bool ReadShownPage(CPrintingDialog* dlg, unsigned& page)
{
    return std::sscanf(dlg->GetDlgItemText(204).c_str(), "Page %u", &page) == 1;
}

int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(s);
    return port;
}

// One line of the page log: job id, pages times copies, copies.
struct LoggedJob {
    int id = 0, impressions = 0, copies = 0;
};

class CupsPrintTest : public klrtest::ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "the private CUPS server runs its backend as root";
        ASSERT_EQ(access("/usr/sbin/cupsd", X_OK), 0) << "cupsd is missing (tools/install-deps.sh installs it)";
        m_cups = m_dir / "cups";
        for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log", "out", "lib/backend"})
            fs::create_directories(m_cups / sub);
        // The system's filters and helpers, this test's backend.
        for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
            fs::create_symlink(fs::path("/usr/lib/cups") / sub, m_cups / "lib" / sub);
        const std::string backend = (m_cups / "lib/backend/klrtest").string();
        WriteFile(backend,
                  "#!/bin/bash\n"
                  "if [ $# -eq 0 ]; then echo 'direct klrtest \"Unknown\" \"Test backend\"'; exit 0; fi\n"
                  "f=\"${DEVICE_URI#klrtest:}/job-$1.pdf\"\n"
                  "if [ -n \"$6\" ]; then cp \"$6\" \"$f\"; else cat > \"$f\"; fi\n"
                  "n=$(pdfinfo \"$f\" 2>/dev/null | awk '/^Pages:/{print $2}')\n"
                  "for ((i = 1; i <= ${n:-0}; i++)); do echo \"PAGE: $i $4\" >&2; done\n"
                  "exit 0\n");
        chmod(backend.c_str(), 0700); // runs as root, writes into the test's folder
        const std::string d = m_cups.string();
        m_socket = d + "/cups.sock";
        WriteFile(d + "/cupsd.conf",
                  "LogLevel warn\n"
                  "Listen 127.0.0.1:" +
                      std::to_string(FreePort()) +
                      "\n"
                      "Listen " +
                      m_socket +
                      "\n"
                      "Browsing No\nWebInterface No\nDefaultAuthType None\n"
                      "PageLogFormat %j %P %C %{copies}\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        WriteFile(d + "/cups-files.conf",
                  "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                      "/state\nTempDir " + d + "/tmp\nServerBin " + d + "/lib\nAccessLog " + d +
                      "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d + "/log/page_log\nPrintcap " +
                      d + "/printcap\nSystemGroup root\nFileDevice No\n");
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (d + "/cupsd.conf").c_str(), "-s",
                  (d + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Clients of this process (the program's printing, lpadmin) talk to
        // the private server only. The CUPS library reads CUPS_SERVER once
        // and keeps the server (and its connection) for the process: it is
        // told anew for each test's server.
        setenv("CUPS_SERVER", m_socket.c_str(), 1);
        cupsSetServer(m_socket.c_str());
        bool up = false;
        for (int i = 0; i < 200 && !up; ++i) {
            up = fs::exists(m_socket) && CommandOutput("lpstat -r 2>&1").find("is running") != std::string::npos;
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(up) << ReadFile(d + "/log/error_log");
        ASSERT_EQ(std::system(("lpadmin -p klrtest -E -v klrtest:" + d + "/out >/dev/null 2>&1").c_str()), 0);
        ASSERT_EQ(std::system("lpadmin -d klrtest >/dev/null 2>&1"), 0);
        // Without it "-p" would show the print dialog and wait for a reader.
        ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("klrtest"));
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr); // back to the system's server
        ViewerFixture::TearDown();
    }

    // Waits until the server has no job left to print, then reads its page
    // log.
    std::vector<LoggedJob> FinishedJobs()
    {
        for (int i = 0; i < 600 && !CommandOutput("lpstat -o 2>/dev/null").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<LoggedJob> jobs;
        std::istringstream log(ReadFile((m_cups / "log/page_log").string()));
        for (std::string line; std::getline(log, line);) {
            LoggedJob j;
            if (std::sscanf(line.c_str(), "%d total %d %d", &j.id, &j.impressions, &j.copies) == 3)
                jobs.push_back(j);
        }
        return jobs;
    }
    // Jobs the server took, printed or not.
    int JobsTaken()
    {
        const std::string list = CommandOutput("lpstat -W all -o klrtest 2>/dev/null");
        return static_cast<int>(std::count(list.begin(), list.end(), '\n'));
    }
    void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::string WriteReport(const std::vector<int>& words, const std::string& name)
    {
        const std::string tmp = fixture::Write(MakeReport(1, words), name);
        const std::string path = (m_dir / name).string();
        fs::copy_file(tmp, path, fs::copy_options::overwrite_existing);
        return path;
    }
    // Starts the program on the command line given; the message boxes it
    // shows while it starts (before the test's own message hook is in
    // place) are noted in m_messages and answered with OK.
    void StartAnswering(std::vector<std::string> args)
    {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_messages.push_back(box->text().toStdString());
                box->accept();
            }
        });
        answer.start(0);
        // The printer's jobs wait in the test's own folder meanwhile.
        fs::create_directories(Spool());
        const char* tmp = std::getenv("TMPDIR");
        const std::string old = tmp ? tmp : "";
        setenv("TMPDIR", Spool().c_str(), 1);
        Start(std::move(args));
        if (tmp)
            setenv("TMPDIR", old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    fs::path Spool() const { return m_dir / "spool"; }
    // The program's job files left in the spool folder.
    int SpoolFiles() const
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Spool(), ec))
            n += e.path().filename().string().rfind("klrprint-", 0) == 0;
        return n;
    }
    std::string JobFile(int id) const { return (m_cups / "out" / ("job-" + std::to_string(id) + ".pdf")).string(); }

    fs::path m_cups;
    std::string m_socket;
    pid_t m_pid = -1;
};

TEST_F(CupsPrintTest, DashPSendsOneJobPerOrientationRun)
{
    // Orientation runs 1 1 | 0 0 0 | 1: three jobs of 2, 3 and 1 pages.
    StartAnswering({"-p", WriteReport({1, 1, 0, 0, 0, 1}, "mixed.KLR")});
    Settle();
    std::vector<LoggedJob> jobs = FinishedJobs();
    EXPECT_TRUE(m_messages.empty()) << (m_messages.empty() ? "" : m_messages[0]);
    EXPECT_EQ(m_app->ExitInstance(), 0); // every job went through
    ASSERT_EQ(jobs.size(), 3u) << ReadFile((m_cups / "log/page_log").string())
                               << ReadFile((m_cups / "log/error_log").string());
    EXPECT_EQ(JobsTaken(), 3);
    const int pages[] = {2, 3, 1};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(jobs[j].copies, 1);
        EXPECT_EQ(jobs[j].impressions, pages[j]);
        EXPECT_EQ(PdfInfoLandscape(JobFile(jobs[j].id)), std::vector<bool>(pages[j], j == 1));
    }
}

TEST_F(CupsPrintTest, CancelledPrintSendsNothingMore)
{
    // A long print in runs of ten pages, cancelled in its third run: the two
    // finished runs reached the server, nothing of the third or later.
    const std::vector<int> words = SixRunsOfTenPages();
    int cancelledAt = 0;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (CPrintingDialog* dlg : ShownPrintingDialogs())
            if (!cancelledAt) {
                unsigned page = 0;
                if (ReadShownPage(dlg, page) && page >= 25) {
                    cancelledAt = static_cast<int>(page);
                    dlg->OnCancel();
                }
            }
    });
    cancel.start(0);
    StartAnswering({"-p", WriteReport(words, "long.KLR")});
    Settle();
    cancel.stop();
    ASSERT_GE(cancelledAt, 25);
    ASSERT_LE(cancelledAt, 30);
    EXPECT_TRUE(m_messages.empty()); // a cancel is not a failure to report
    EXPECT_EQ(m_app->ExitInstance(), 1);
    std::vector<LoggedJob> jobs = FinishedJobs();
    EXPECT_EQ(JobsTaken(), 2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].impressions, 10);
    EXPECT_EQ(jobs[1].impressions, 10);
    // No temporary job file is left to be spooled later.
    Settle();
    EXPECT_EQ(JobsTaken(), 2);
    EXPECT_EQ(FinishedJobs().size(), 2u);
}

// A print that does not go through: "-p" says why and exits with 1,
// nothing more is sent and no job file is left.
TEST_F(CupsPrintTest, ARefusingQueueGetsNoJobAndDashPSaysWhy)
{
    ASSERT_EQ(std::system("cupsreject -r 'closed for the test' klrtest >/dev/null 2>&1"), 0);
    const std::string report = WriteReport({1, 1, 0, 0}, "refused.KLR");
    StartAnswering({"-p", report});
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    const std::string& text = m_messages[0];
    const std::string head = "The print job could not be sent to the printer.\n";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_GT(text.size(), head.size()) << "the system's reason on the second line";
    EXPECT_EQ(m_app->ExitInstance(), 1);
    EXPECT_EQ(JobsTaken(), 0);
    EXPECT_EQ(SpoolFiles(), 0);
}

TEST_F(CupsPrintTest, AServerStoppedDuringThePrintEndsItWithAMessage)
{
    // Runs of ten pages; the server stops while the second run is drawn:
    // the first job arrived, the second cannot, nothing is tried after it.
    const std::vector<int> words = SixRunsOfTenPages();
    int lastPage = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (CPrintingDialog* dlg : ShownPrintingDialogs()) {
            unsigned page = 0;
            if (ReadShownPage(dlg, page))
                lastPage = static_cast<int>(page);
            if (page >= 15 && m_pid > 0) {
                FinishedJobs(); // the first job is printed
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
            }
        }
    });
    watch.start(0);
    StartAnswering({"-p", WriteReport(words, "stopped.KLR")});
    Settle();
    watch.stop();
    ASSERT_EQ(m_pid, -1) << "the server was not stopped";
    EXPECT_LE(lastPage, 21); // the print ended at the job that failed
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].substr(0, m_messages[0].find('\n')), "The print job could not be sent to the printer.");
    EXPECT_EQ(m_app->ExitInstance(), 1);
    EXPECT_EQ(SpoolFiles(), 0);
    std::error_code ec;
    EXPECT_EQ(std::distance(fs::directory_iterator(m_cups / "out", ec), fs::directory_iterator()), 1);
}

TEST_F(CupsPrintTest, AFullSpoolFolderSendsNothingAndDashPSaysWhichFile)
{
    const fs::path small = m_dir / "small";
    fs::create_directories(small);
    ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    WriteFile((small / "filler").string(), std::string(60 * 1024, 'x'));
    const std::string report = WriteReport({1, 1, 1, 1, 1, 1, 1, 1}, "spooled.KLR");
    fs::remove_all(Spool());
    fs::create_directory_symlink(small, Spool()); // the spool folder is full
    StartAnswering({"-p", report});
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("/klrprint-"), std::string::npos) << m_messages[0];
    EXPECT_NE(m_messages[0].find(" could not be written.\n" + std::string(std::strerror(ENOSPC))), std::string::npos)
        << m_messages[0];
    EXPECT_EQ(m_app->ExitInstance(), 1);
    EXPECT_EQ(JobsTaken(), 0);
    std::error_code ec;
    EXPECT_EQ(std::distance(fs::directory_iterator(small, ec), fs::directory_iterator()), 1); // the filler
    umount2(small.c_str(), MNT_DETACH);
}

// What the system's print dialog showed when it opened: the destination
// and the file name.
struct Shown {
    std::string destination, fileName;
};

// Answers the next print (or Print Setup) dialog: notes what it shows,
// then chooses the destination (a printer's name or the PDF file entry,
// with fileName) and closes with OK, or cancels when destination is empty.
class DialogAnswer {
public:
    explicit DialogAnswer(std::string destination, std::string fileName = {})
        : m_destination(std::move(destination)),
          m_fileName(std::move(fileName))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* printers = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
            if (!printers)
                return;
            m_timer.stop();
            m_shown.destination = printers->currentText().toStdString();
            if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("filename")))
                m_shown.fileName = name->text().toStdString();
            if (m_destination.empty()) {
                dlg->reject();
                return;
            }
            const int at = printers->findText(QString::fromStdString(m_destination));
            EXPECT_GE(at, 0) << m_destination;
            printers->setCurrentIndex(at);
            if (!m_fileName.empty())
                if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("filename")))
                    name->setText(QString::fromStdString(m_fileName));
            dlg->accept();
        });
        m_timer.start(0);
    }
    const Shown& shown() const { return m_shown; }

private:
    std::string m_destination, m_fileName;
    Shown m_shown;
    QTimer m_timer;
};

TEST_F(CupsPrintTest, TheDialogsOpenOnTheDestinationLastUsed)
{
    ASSERT_EQ(
        std::system(("lpadmin -p klrother -E -v klrtest:" + (m_cups / "out").string() + " >/dev/null 2>&1").c_str()),
        0);
    const std::string report = WriteReport({1, 1}, "Monthly check.KLR");
    Start({report});
    const std::string pdfEntry = "Print to File (PDF)";
    const std::string named = (m_dir / "Monthly check.pdf").string();
    const std::string chosen = (m_dir / "chosen.pdf").string();
    auto print = [&](std::string destination, std::string fileName = {}) {
        DialogAnswer answer(std::move(destination), std::move(fileName));
        EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT));
        Settle();
        return answer.shown();
    };
    auto setup = [&](std::string destination, std::string fileName = {}) {
        DialogAnswer answer(std::move(destination), std::move(fileName));
        EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_SETUP));
        Settle();
        return answer.shown();
    };
    // The first dialog opens on the default printer; a printer chosen there
    // is where the next one opens.
    EXPECT_EQ(print("klrother").destination, "klrtest");
    EXPECT_EQ(print("").destination, "klrother");
    // Print Setup opens on it too, and what it chooses is kept; it offers a
    // PDF file named after the report, in the report's folder.
    const Shown s = setup("klrtest");
    EXPECT_EQ(s.destination, "klrother");
    EXPECT_EQ(s.fileName, named);
    EXPECT_EQ(print("").destination, "klrtest");
    EXPECT_EQ(setup("klrother").destination, "klrtest");
    EXPECT_EQ(print("").destination, "klrother"); // not the default
    // A PDF file printed to is offered again, with its name.
    print(pdfEntry, chosen);
    EXPECT_TRUE(fs::exists(chosen));
    Shown again = print("");
    EXPECT_EQ(again.destination, pdfEntry);
    EXPECT_EQ(again.fileName, chosen);
    again = setup("");
    EXPECT_EQ(again.destination, pdfEntry);
    EXPECT_EQ(again.fileName, chosen);
    EXPECT_TRUE(m_messages.empty()) << (m_messages.empty() ? "" : m_messages[0]);
}

} // namespace
