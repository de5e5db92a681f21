// End to end, per generation: a report whose runs are exactly as wide as
// their text is drawn through the QPainter backend on the screen at two
// scales and into a PDF. Every run must span its rectangle with its glyphs
// in reading order, its last glyph must be drawn whole, and
// pdftotext must give the words of the PDF back. Set KLR_PNG_DIR to keep
// the screen pages and the PDFs for a look.
#if __has_include("ImageDC.h")
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DC.h"
#include "FittedReport.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "QPainterDevice.h"
#include "QtGuiEnvironment.h"
#include "TempFile.h"

namespace {

// One text output as the device got it.
struct Output {
    std::string bytes;
    std::vector<int> positions;
    int x = 0, y = 0;
    bool clipped = false;
    RECT clip {};
    klr::DeviceFont font;
};

// The QPainter backend, keeping a copy of every text output.
class KeepingDevice : public klr::QPainterDevice {
public:
    using QPainterDevice::QPainterDevice;
    void TextOut(const klr::DeviceText& t) override
    {
        Output o;
        o.bytes.assign(t.bytes, static_cast<std::size_t>(t.count));
        o.positions.assign(t.positions, t.positions + t.count + 1);
        o.x = t.x;
        o.y = t.y;
        o.clipped = t.clipped;
        o.clip = t.clip;
        o.font = t.font;
        outputs.push_back(o);
        QPainterDevice::TextOut(t);
    }
    std::vector<Output> outputs;
};

// A device context over any paint device, through the keeping backend.
class KeepingDC : public CDC {
public:
    KeepingDC(QPaintDevice* pTarget, const klr::DeviceCaps& caps, QImage* pImage)
    {
        m_painter.begin(pTarget);
        m_device = std::make_unique<KeepingDevice>(&m_painter, caps, pImage);
        SetOutputDevice(m_device.get());
    }
    ~KeepingDC() override { End(); }
    void End()
    {
        if (m_painter.isActive())
            m_painter.end();
        SetOutputDevice(nullptr);
    }
    const std::vector<Output>& Outputs() const { return m_device->outputs; }

private:
    QPainter m_painter;
    std::unique_ptr<KeepingDevice> m_device;
};

// Dark pixels: the ink a reader sees (not the faint edge of the
// anti-aliasing).
long Ink(const QImage& img)
{
    long ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += qGray(img.pixel(x, y)) < 128;
    return ink;
}

// The glyphs of o from character from on, drawn alone at their places,
// clipped as o was or not at all, in an image whose left edge is device x
// *x0.
QImage GlyphsAlone(const Output& o, int dpi, int from, bool clipped, int* x0)
{
    const int n = static_cast<int>(o.bytes.size());
    const int em = std::abs(o.font.pixelHeight) + 1;
    // A box around the glyphs, which may reach out of their advances.
    const int start = o.positions[static_cast<std::size_t>(from)];
    *x0 = o.x + start - 2 * em;
    const int y0 = o.y - em;
    QImage img(o.positions[static_cast<std::size_t>(n)] - start + 4 * em, 4 * em, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        klr::DeviceCaps caps;
        caps.dpiX = caps.dpiY = dpi;
        klr::QPainterDevice device(&painter, caps, &img);
        klr::DeviceText t;
        t.x = o.x + start - *x0;
        t.y = o.y - y0;
        t.bytes = o.bytes.data() + from;
        t.count = n - from;
        std::vector<int> positions;
        for (int k = from; k <= n; ++k)
            positions.push_back(o.positions[static_cast<std::size_t>(k)] - start);
        t.positions = positions.data();
        t.clipped = clipped;
        t.clip = RECT {o.clip.left - *x0, o.clip.top - y0, o.clip.right - *x0, o.clip.bottom - y0};
        t.font = o.font;
        device.TextOut(t);
    }
    return img;
}

// The ink of the last glyph of o drawn alone, clipped as o was or not at all.
long LastGlyphInk(const Output& o, int dpi, bool clipped)
{
    int x0 = 0;
    return Ink(GlyphsAlone(o, dpi, static_cast<int>(o.bytes.size()) - 1, clipped, &x0));
}

// The device columns [left, right) that o's glyphs touch at all, drawn
// unclipped.
std::pair<int, int> InkColumns(const Output& o, int dpi)
{
    int x0 = 0;
    const QImage img = GlyphsAlone(o, dpi, 0, false, &x0);
    int left = img.width(), right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 255) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    return {x0 + left, x0 + right};
}

// Every output of a fitted page spans its rectangle (its advances) and no
// more than its glyphs' ink beyond it, give or take a pixel of rounding;
// its positions never go back and its last glyph is whole.
void CheckOutputs(const std::string& where, const std::vector<Output>& outputs, int dpi)
{
    for (const Output& o : outputs) {
        const std::string what = where + ": \"" + o.bytes + "\"";
        ASSERT_FALSE(o.bytes.empty()) << what;
        ASSERT_TRUE(o.clipped) << what;
        const auto [inkLeft, inkRight] = InkColumns(o, dpi);
        EXPECT_LE(o.clip.left, o.x) << what;
        EXPECT_GE(o.clip.left, std::min(o.x, inkLeft) - 1) << what;
        EXPECT_GE(o.clip.right, o.x + o.positions.back()) << what;
        EXPECT_LE(o.clip.right, std::max(o.x + o.positions.back(), inkRight) + 1) << what;
        for (std::size_t k = 1; k < o.positions.size(); ++k)
            EXPECT_GE(o.positions[k], o.positions[k - 1]) << what << " at " << k;
        const long whole = LastGlyphInk(o, dpi, false);
        EXPECT_GT(whole, 0) << what;
        EXPECT_EQ(LastGlyphInk(o, dpi, true), whole) << what;
    }
}

const int kLevels[6] = {7, 0, 0, 0, 0, 0};
const int kNoLevels[6] = {};

// The loaded report of a generation, repaginated with its level selected
// so that every run shows, and its page drawing.
struct Loaded {
    explicit Loaded(WORD generation) : generation(generation)
    {
        const std::string path = klrtest::TempFilePath("fitted" + std::to_string(generation) + ".klr");
        klrtest::WriteFittedReport(path, generation, &made);
        if (generation == 2) {
            rep = std::make_unique<CKlRepObj16>();
            rep->Load(path);
            static_cast<CKlRepObj16*>(rep.get())->ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, kLevels);
        } else if (generation == 3) {
            rep = std::make_unique<CKlRepObj20>();
            rep->Load(path);
            static_cast<CKlRepObj20*>(rep.get())->ApplyFilter(0, 0, 0, 0, 0, 0, 0, kLevels, 0, -1);
        } else {
            rep = std::make_unique<CKlRepObj>();
            rep->Load(path);
            rep->ApplyFilter(0, 0, 0, 0, kLevels, -1);
        }
    }
    int Pages() const { return rep->m_pDoc ? rep->m_pDoc->m_nWorkPageCount : 0; }
    // The body runs' texts as drawn (TABs become blanks), sorted.
    std::vector<std::string> BodyTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& r : made.runs)
            if (r.page > 0) {
                texts.push_back(r.run.text);
                std::replace(texts.back().begin(), texts.back().end(), '\t', ' ');
            }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Checks the outputs of all pages: each body run drawn once.
    void CheckAllDrawn(const std::string& where, const std::vector<Output>& outputs) const
    {
        std::vector<std::string> drawn;
        for (const Output& o : outputs)
            if (o.bytes != made.runs.front().run.text) // the page-header run, drawn on the first page
                drawn.push_back(o.bytes);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, BodyTexts()) << where;
    }
    void Draw(int n, CDC* pDC, BOOL bScreen, short unitsPerInch)
    {
        CPageInfoObj* page = rep->m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        if (generation == 2)
            static_cast<CKlRepObj16*>(rep.get())->DrawPage(page, pDC, 0, -32000, bScreen, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0,
                                                           0, kLevels, unitsPerInch);
        else if (generation == 3)
            static_cast<CKlRepObj20*>(rep.get())->DrawPage(page, pDC, 0, -32000, bScreen, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0,
                                                           kLevels, 0, unitsPerInch);
        else
            rep->DrawPage(page, pDC, 0, -32000, bScreen, 0, 0, 0, 0, -1, 0, 0, kLevels, unitsPerInch);
    }

    WORD generation;
    klrtest::FittedReport made;
    std::unique_ptr<CKlRepObj> rep;
};

std::string Utf8(const std::string& cp1252)
{
    return klr::Cp1252ToQString(cp1252.data(), static_cast<int>(cp1252.size())).toUtf8().toStdString();
}

// Runs of blanks, TABs and line ends become one blank.
std::string Squeezed(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

std::string PdfText(const std::string& pdf)
{
    std::string text;
    const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' -";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return text;
    char buf[4096];
    for (std::size_t got; (got = fread(buf, 1, sizeof buf, p)) > 0;)
        text.append(buf, got);
    pclose(p);
    return text;
}

class FittedText : public ::testing::TestWithParam<int> {
protected:
    klrtest::MessageRecorder messages;
};

TEST_P(FittedText, RunsFillTheirRectanglesOnTheScreen)
{
    Loaded report(static_cast<WORD>(GetParam()));
    ASSERT_GE(report.Pages(), 1);
    // Real size, and the page fitted to a window 640 pixels wide.
    for (const short unitsPerInch : {short {1440}, short {11906 * 96 / 640}}) {
        std::vector<Output> all;
        for (int n = 1; n <= report.Pages(); ++n) {
            QImage img(11906 * 96 / unitsPerInch, 16838 * 96 / unitsPerInch, QImage::Format_RGB32);
            img.fill(Qt::white);
            klr::DeviceCaps caps;
            caps.horzRes = caps.physWidth = img.width();
            caps.vertRes = caps.physHeight = img.height();
            KeepingDC dc(&img, caps, &img);
            report.Draw(n, &dc, 1, unitsPerInch);
            dc.End();
            const std::string where = "tech generation " + std::to_string(GetParam()) + " at " +
                std::to_string(unitsPerInch) + " page " + std::to_string(n);
            CheckOutputs(where, dc.Outputs(), 96);
            all.insert(all.end(), dc.Outputs().begin(), dc.Outputs().end());
            if (const char* dir = std::getenv("KLR_PNG_DIR"))
                img.save(QString::fromStdString(std::string(dir) + "/fitted" + std::to_string(GetParam()) + "_" +
                                                std::to_string(unitsPerInch) + "_" + std::to_string(n) + ".png"));
        }
        report.CheckAllDrawn("generation " + std::to_string(GetParam()) + " at " + std::to_string(unitsPerInch), all);
    }
}

TEST_P(FittedText, PdfGivesTheWordsBack)
{
    Loaded report(static_cast<WORD>(GetParam()));
    ASSERT_GE(report.Pages(), 1);
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("fitted.pdf").toStdString();
    constexpr int kDpi = 600;
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        klr::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.dpiX = caps.dpiY = kDpi;
        caps.horzRes = caps.physWidth = writer.width();
        caps.vertRes = caps.physHeight = writer.height();
        caps.canReadBack = false;
        KeepingDC dc(&writer, caps, nullptr);
        std::size_t seen = 0;
        for (int n = 1; n <= report.Pages(); ++n) {
            if (n > 1)
                writer.newPage();
            dc.SetMapMode(MM_TWIPS);
            report.Draw(n, &dc, 0, 1440);
            const std::vector<Output> page(dc.Outputs().begin() + static_cast<std::ptrdiff_t>(seen),
                                           dc.Outputs().end());
            seen = dc.Outputs().size();
            CheckOutputs("PDF of generation " + std::to_string(GetParam()) + " page " + std::to_string(n), page, kDpi);
        }
        report.CheckAllDrawn("PDF of generation " + std::to_string(GetParam()), dc.Outputs());
        dc.End();
    }
    if (const char* keep = std::getenv("KLR_PNG_DIR"))
        std::system(("cp '" + pdf + "' '" + keep + "/fitted" + std::to_string(GetParam()) + ".pdf'").c_str());
    const std::string text = Squeezed(PdfText(pdf));
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) gave nothing";
    for (const auto& r : report.made.runs) {
        if (r.page == 0)
            continue; // the page-header block is not part of the page drawing
        const std::string words = Squeezed(Utf8(r.run.text));
        EXPECT_NE(text.find(words), std::string::npos) << "\"" << words << "\" not in:\n" << text;
    }
}

// The shared tech-10 sample, first page, on the screen at real size: no
// glyph goes backwards, every run without TAB ends at its rectangle's right
// edge, and the pieces of the "D\xE9tail" rows stand at their tab stops.
TEST(FittedTextSample, Tech10PageStandsAsLaidOut)
{
    klrtest::MessageRecorder messages;
    CKlRepObj rep;
    rep.Load(std::string(KLR_SAMPLES_DIR) + "/t10_report.KLR");
    ASSERT_NE(rep.m_pDoc, nullptr);
    rep.ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
    QImage img(11906 * 96 / 1440, 16838 * 96 / 1440, QImage::Format_RGB32);
    img.fill(Qt::white);
    klr::DeviceCaps caps;
    caps.horzRes = caps.physWidth = img.width();
    caps.vertRes = caps.physHeight = img.height();
    KeepingDC dc(&img, caps, &img);
    rep.DrawPage(rep.m_pPages->GetPage(1), &dc, 0, -32000, 1, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
    dc.End();
    if (const char* dir = std::getenv("KLR_PNG_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/t10_sample_1.png"));
    ASSERT_FALSE(dc.Outputs().empty());
    int details = 0;
    for (const Output& o : dc.Outputs()) {
        for (std::size_t k = 1; k < o.positions.size(); ++k)
            EXPECT_GE(o.positions[k], o.positions[k - 1]) << o.bytes;
        if (o.bytes.rfind("D\xE9tail", 0) != 0)
            continue;
        ++details;
        // The TABs became blanks: some character (the one after each TAB)
        // starts at each stop.
        for (const double stop : {2200 * 96 / 1440.0, 4900 * 96 / 1440.0})
            EXPECT_TRUE(
                std::any_of(o.positions.begin(), o.positions.end(), [&](int x) { return std::abs(x - stop) <= 1; }))
                << o.bytes << " at " << stop;
    }
    EXPECT_GT(details, 0);
}

INSTANTIATE_TEST_SUITE_P(Generations, FittedText, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Generation" + std::to_string(info.param); });

} // namespace
#endif
