/*
 * Runs the Qt side of the device contexts against real targets: images whose pixels are read back
 * and PDF files written to a temporary folder. An environment creates the Qt application before
 * the first test, since fonts and palettes need one. Image tests compare what was drawn with what
 * the device context measured or was told to fill. PDF tests check the reported sheet sizes and
 * the order of document and page calls, and look at the finished file.
 */
#include "FontResolver.h"
#include "ImageDC.h"
#include "PagedDC.h"
#include "QPainterDevice.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPalette>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt allows a single application object per process, so one that is already there is used
        // as it is.
        if (!QGuiApplication::instance()) {
            // The offscreen platform lets the tests run without a display. A platform chosen in
            // the environment takes precedence.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // QApplication keeps references to argc and argv for its whole life, so they must
            // outlast this function.
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            app = new QApplication(argc, argv); // widgets too
        }
    }
    QApplication* app = nullptr;
};
// This runs while static objects are initialised, before the tests start. GoogleTest takes
// ownership of the environment.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(FontResolver, ReportFacesResolveToMetricCompatibleFamilies)
{
    struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Helv", "Liberation Sans"},
        {"ms serif", "Liberation Serif"},
        {"No Such Face At All", "DejaVu Sans"},
    };
    for (auto& c : cases)
        EXPECT_EQ(klr::ResolveFontFamily(QString::fromLatin1(c.face)).toStdString(), c.family) << c.face;
}

// Counts the columns with at least one pixel that differs from the background, ignoring alpha. If
// there is none, it returns 0 and sets first and last to -1.
int InkColumns(const QImage& img, QRgb background, int* first = nullptr, int* last = nullptr)
{
    int n = 0, f = -1, l = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++n;
                if (f < 0)
                    f = x;
                l = x;
                break;
            }
    if (first)
        *first = f;
    if (last)
        *last = l;
    return n;
}

TEST(QPainterBackend, TextIsDrawnWhereItIsMeasured)
{
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CImageDC dc(&img);
        dc.SetMapMode(MM_TWIPS); // y upward: text must still come out upright
        CFont f;
        // A twip is a twentieth of a point, so 360 makes 18 points. The minus sign asks for the
        // character height without the internal leading.
        f.CreateFont(-360, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, 0, "Arial");
        dc.SelectObject(&f);
        SIZE s;
        ASSERT_TRUE(dc.GetTextExtentPoint32("WWWW", 4, &s));
        EXPECT_GT(s.cx, 0);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(150, -150, "WWWW", 4);
        // "W" is drawn edge to edge: the ink spans the measured width.
        int first, last;
        InkColumns(img, qRgb(255, 255, 255), &first, &last);
        POINT a {150, 0}, b {150 + s.cx, 0};
        dc.LPtoDP(&a);
        dc.LPtoDP(&b);
        EXPECT_NEAR(first, a.x, 2);
        // last is the final inked column while b is the edge just past the text, hence the 1
        // added.
        EXPECT_NEAR(last + 1, b.x, 3);
        // Upright: the ink lies below the top of the cell, within its height.
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        // With y upward, -135 lies 15 twips above the top of the text at -150. Ink there would
        // mean that the text grew upward from its position.
        EXPECT_EQ(dc.GetPixel(150 + s.cx / 2, -150 + 15), RGB(255, 255, 255));
    }
}

TEST(QPainterBackend, FloodFillReadsTheImage)
{
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    CImageDC dc(&img);
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&blue);
    // Without a brush the rectangle is only an outline, so its inside is still white for the flood
    // fill to colour.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(10, 10, 30, 30);
    dc.SelectObject(&red);
    EXPECT_TRUE(dc.FloodFill(20, 20, RGB(0, 0, 255)));
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(29, 29), RGB(0, 0, 255)); // right and bottom excluded
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
    // Starting on the boundary colour fills nothing.
    EXPECT_FALSE(dc.FloodFill(10, 10, RGB(0, 0, 255)));
    // This fills the connected white area from (5, 5), which runs round the rectangle to the far
    // corner. The inside is red from the first fill; the blue outline separates the two.
    EXPECT_TRUE(dc.ExtFloodFill(5, 5, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(dc.GetPixel(49, 49), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 0, 0));
}

TEST(QPainterBackend, PdfDeviceReportsItsSheetAndCannotFlood)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("out.pdf"));
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    CPdfDC dc(&pdf);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALWIDTH), 4961, 5); // A4 at 600 dpi
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETX), 236, 5); // 10 mm
    // The printable width is the sheet less both margins, about 4489 dots.
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 4961 - 2 * 236, 8);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_FALSE(dc.FloodFill(10, 10, 0));
    dc.Rectangle(0, 0, 100, 100);
    EXPECT_TRUE(dc.NewPage());
    // The job has to end before the file is complete enough to be measured.
    dc.End();
    EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
}

TEST(QPainterBackend, SystemColoursFollowThePalette)
{
    klr::InstallQtSysColors();
    QPalette pal = QGuiApplication::palette();
    QColor h = pal.color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(h.red(), h.green(), h.blue()));
    // The provider is global, so it is taken out again to leave later tests with the default
    // colours.
    SetSysColorProvider(nullptr);
}

} // namespace

namespace {

TEST(QPainterBackend, PdfJobRunsByDocumentAndPageWithOrientationChanges)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("job.pdf"));
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // With false the job does not start by itself, and StartDoc has to open it.
    CPdfDC dc(&pdf, false);
    EXPECT_FALSE(dc.IsActive());
    dc.Rectangle(0, 0, 10, 10); // before the job: goes nowhere
    // Taken while the sheet is still upright, to compare with the height after the turn.
    const int portraitWidth = dc.GetDeviceCaps(PHYSICALWIDTH);
    EXPECT_EQ(dc.StartDoc("Report \x80"), 1);
    // A second document is refused while one is open, just as EndDoc is once the job has ended.
    EXPECT_EQ(dc.StartDoc("again"), 0);
    EXPECT_EQ(dc.StartPage(), 1);
    dc.Rectangle(0, 0, 100, 100);
    EXPECT_EQ(dc.EndPage(), 1);
    // The orientation changes between two pages, after EndPage and before the next StartPage, so
    // the first sheet stays upright.
    EXPECT_TRUE(dc.SetLandscape(true));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), portraitWidth);
    EXPECT_EQ(dc.StartPage(), 1);
    dc.Ellipse(0, 0, 100, 100);
    EXPECT_EQ(dc.EndPage(), 1);
    EXPECT_EQ(dc.EndDoc(), 1);
    EXPECT_EQ(dc.EndDoc(), 0);
    QFile f(dir.filePath("job.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // The character after "/Page" matters: the page tree is marked "/Type /Pages" and must not be
    // counted as a sheet.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
        << "two sheets";
}

} // namespace
