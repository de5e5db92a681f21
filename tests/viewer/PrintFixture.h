// Printing fixtures: a PDF printer standing for the system's default
// printer, a print dialog that answers without a window, report views of
// the four generations over reports from the test writer, and readers of
// the PDF files a job writes.
#pragma once
#include <QImage>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/PageFixture.h"
#include "DornickApp.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageBox.h"
#include "PrintDialog.h"
#include "PrintPageDraw.h"
#include "PrinterSystem.h"
#include "ReportOperations.h"
#include "ReportPrintView.h"

namespace printtest {

namespace fs = std::filesystem;

// A report view of generation gen (1 tech 10, 2 tech 16, 3 tech 20, 4 tech 35).
class TestPrintView : public CReportPrintView {
public:
    TestPrintView(int gen, klr::PrintServices& services) : CReportPrintView(services), m_gen(gen)
    {
        if (gen == 2)
            Make(std::make_unique<CKlRepObj16>());
        else if (gen == 3)
            Make(std::make_unique<CKlRepObj20>());
        else if (gen == 4)
            Make(std::make_unique<CKlRepObj35>());
        else
            Make(std::make_unique<CKlRepObj>());
    }
    CKlRepObj* GetPrintReport() const override { return m_bNoReport ? nullptr : m_rep.get(); }
    void DrawPrintPage(CPageInfoObj* pPage, CDC* pDC) override
    {
        m_drawn.push_back(pPage->m_nWorkNumber);
        if (m_onDraw)
            m_onDraw(pPage->m_nWorkNumber);
        klr::DrawPrintPage(*m_ops, pPage, pDC, m_filter);
    }
    int PrintOrientationWord(const CPageInfoObj& page) const override
    {
        return m_gen == 2 ? page.m_nWorkOrientation : page.m_nOrientation;
    }
    bool RoundsPrintExtents() const override { return m_gen == 2; }
    std::string GetPrintTitle() const override { return m_title; }
    QWidget* GetPrintWindow() override { return m_pWindow; }

    int m_gen;
    std::unique_ptr<CKlRepObj> m_rep;
    std::unique_ptr<klr::ReportOperations> m_ops; // of m_rep, by its generation
    klr::FilterState m_filter;
    std::string m_title = "Control report";
    bool m_bNoReport = false;
    QWidget* m_pWindow = nullptr; // the view's window (the preview's place)
    std::vector<int> m_drawn; // working numbers of the pages drawn
    std::function<void(int)> m_onDraw;

private:
    template <class TReport>
    void Make(std::unique_ptr<TReport> rep)
    {
        m_ops = klr::MakeReportOperations(*rep);
        m_rep = std::move(rep);
    }
};

// A report of generation gen whose pages have the orientation words given,
// each page with one text run of its number.
inline fixture::Report MakeReport(int gen, const std::vector<int>& words)
{
    fixture::Report r;
    r.generation = static_cast<WORD>(gen);
    int n = 1;
    for (int w : words) {
        fixture::Page p;
        p.orientation = w;
        p.records = {fixture::Paragraph(),
                     fixture::Run("WWWWWWWWWWWWWWWW PAGE " + std::to_string(n), 600, -1000, 5000, -1400, n)};
        r.pages.push_back(p);
        ++n;
    }
    return r;
}

// One page box of a PDF file, in points.
struct PdfPage {
    double width = 0, height = 0;
    bool landscape() const { return width > height; }
};

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The media boxes of the pages of a PDF file, in page order as written.
inline std::vector<PdfPage> PdfPages(const std::string& path)
{
    std::vector<PdfPage> pages;
    const std::string s = ReadAll(path);
    const std::string key = "/MediaBox [";
    for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1)) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(s.c_str() + at + key.size(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) == 4)
            pages.push_back({x1 - x0, y1 - y0});
    }
    return pages;
}

// Page n (from 1) of a PDF rendered in grey at dpi, or a null image.
inline QImage RenderPdfPage(const std::string& pdf, int n, int dpi = 40)
{
    const std::string base = pdf + "-render-" + std::to_string(n);
    const std::string cmd = "pdftoppm -gray -png -r " + std::to_string(dpi) + " -f " + std::to_string(n) + " -l " +
        std::to_string(n) + " -singlefile '" + pdf + "' '" + base + "'";
    if (std::system(cmd.c_str()) != 0)
        return {};
    QImage img(QString::fromStdString(base + ".png"));
    fs::remove(base + ".png");
    return img;
}

// Dark pixels inside the box given as fractions of the image.
inline int InkIn(const QImage& img, double x0, double y0, double x1, double y1)
{
    int ink = 0;
    for (int y = static_cast<int>(y0 * img.height()); y < static_cast<int>(y1 * img.height()); ++y)
        for (int x = static_cast<int>(x0 * img.width()); x < static_cast<int>(x1 * img.width()); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

// What a shell command writes to its standard output.
inline std::string CommandOutput(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, got);
        pclose(p);
    }
    return out;
}

inline std::string PdfTitle(const std::string& pdf)
{
    const std::string out = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const std::size_t at = out.find("Title:");
    if (at == std::string::npos)
        return {};
    std::size_t b = out.find_first_not_of(' ', at + 6);
    std::size_t e = out.find('\n', b);
    return out.substr(b, e - b);
}

// The file of the nth job kept by a test (1 for the first): the path
// itself for the first job, "name-<n>.ext" for the others.
inline std::string JobOutputPath(const std::string& path, int nJob)
{
    if (nJob <= 1)
        return path;
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(nJob) + path.substr(dot);
}

// A printer's finished job handed over: a copy of its file goes to the
// first free numbered name after out (out.pdf, out-2.pdf, ...), the job is
// noted.
inline bool CaptureJob(const klr::PrintJobFile& job, const std::string& out, std::vector<klr::PrintJobFile>& jobs)
{
    jobs.push_back(job);
    int n = 1;
    while (fs::exists(JobOutputPath(out, n)))
        ++n;
    std::error_code ec;
    fs::copy_file(job.strFile, JobOutputPath(out, n), ec);
    return !ec;
}

// The orientation of each page of a PDF file as pdfinfo tells it (true:
// landscape), in page order.
inline std::vector<bool> PdfInfoLandscape(const std::string& pdf)
{
    std::vector<bool> pages;
    std::istringstream out(CommandOutput("pdfinfo -f 1 -l 100000 '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(out, line);) {
        int n = 0;
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &n, &w, &h) == 3)
            pages.push_back(w > h);
    }
    return pages;
}

// An application whose default printer is a printer whose jobs the test
// keeps as numbered PDF files (or, with m_bToFile, a print to the PDF file
// out.pdf) and a print dialog that answers at once.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/klr_print_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_out = (m_dir / "out.pdf").string();
        m_app = std::make_unique<CDornickApp>();
        klr::PrinterSystem sys;
        sys.defaultPrinter = [this](klr::PrinterHandles& h) {
            if (!m_bHavePrinter)
                return false;
            h.hDevNames = std::make_shared<klr::DevNames>();
            h.hDevNames->strDriver = m_bToFile ? klr::kPdfDriver : "CUPS";
            h.hDevNames->strDevice = m_defaultDevice;
            h.hDevNames->strOutput = m_out;
            h.hDevNames->wDefault = klr::DN_DEFAULTPRN;
            h.hDevMode = std::make_shared<klr::DevMode>();
            h.hDevMode->dmPaperSize = QPageSize::A4;
            return true;
        };
        sys.runDialog = [this](CPrintDialog& dlg, unsigned* pError) {
            ++m_nDialogs;
            m_dialogFlags.push_back(dlg.m_pd.Flags);
            if (m_dialogHook)
                return m_dialogHook(dlg, pError);
            if (!dlg.m_pd.hDevNames) {
                klr::PrinterHandles h;
                h.hDevNames = std::make_shared<klr::DevNames>();
                h.hDevNames->strDriver = klr::kPdfDriver;
                h.hDevNames->strDevice = "PDF";
                h.hDevNames->strOutput = m_out;
                h.hDevMode = std::make_shared<klr::DevMode>();
                h.hDevMode->dmPaperSize = QPageSize::A4;
                dlg.m_pd.hDevNames = h.hDevNames;
                dlg.m_pd.hDevMode = h.hDevMode;
            }
            m_dialogOrientation.push_back(dlg.m_pd.hDevMode ? dlg.m_pd.hDevMode->dmOrientation : 0);
            dlg.m_pd.choices = m_choices;
            dlg.m_pd.options = m_options;
            if (m_nFrom) {
                dlg.m_pd.nFromPage = m_nFrom;
                dlg.m_pd.nToPage = m_nTo;
            }
            return m_dialogResult;
        };
        sys.submitJob = [this](const klr::PrintJobFile& job, std::string* pReason) {
            if (m_nRefuseFromJob > 0 && static_cast<int>(m_jobs.size()) + 1 >= m_nRefuseFromJob) {
                *pReason = "The printer is not accepting jobs.";
                return false;
            }
            return CaptureJob(job, m_out, m_jobs);
        };
        m_oldSystem = klr::SetPrinterSystem(sys);
        SetMessageBoxHook([this](const std::string& text, unsigned) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        klr::SetPrinterSystem({});
        SetMessageBoxHook({});
        m_app.reset();
        fs::remove_all(m_dir);
    }

    // What the print views are made with: the application's own.
    klr::PrintServices& Services() { return m_app->Services(); }
    void Load(TestPrintView& view, const fixture::Report& r, const std::string& name)
    {
        view.m_rep->Load(fixture::Write(r, name));
        ASSERT_TRUE(view.m_rep->m_pDoc);
    }
    std::string Job(int n) const { return JobOutputPath(m_out, n); }
    int JobFiles() const
    {
        int n = 0;
        while (fs::exists(Job(n + 1)))
            ++n;
        return n;
    }

    fs::path m_dir;
    std::string m_out;
    std::unique_ptr<CDornickApp> m_app;
    klr::PrinterSystem m_oldSystem;
    bool m_bHavePrinter = true;
    bool m_bToFile = false;
    std::vector<klr::PrintJobFile> m_jobs; // the jobs handed to the printer
    int m_nRefuseFromJob = 0; // > 0: the printer refuses this job and every later one
    klr::PrintChoices m_choices; // what the dialog chooses
    klr::PrinterOptions m_options;
    std::string m_defaultDevice = "PDF";
    int m_nDialogs = 0;
    int m_dialogResult = IDOK;
    UINT m_nFrom = 0, m_nTo = 0;
    std::vector<unsigned> m_dialogFlags;
    std::vector<int> m_dialogOrientation;
    std::function<int(CPrintDialog&, unsigned*)> m_dialogHook;
    std::vector<std::string> m_messages;
};

} // namespace printtest
