// End to end, per generation: a fixture report is loaded, repaginated under
// a filter and its first pages are drawn through the QPainter backend into
// images on the offscreen platform. Ink must stand where the recording
// backend says each run was drawn, and the page must stay white elsewhere.
// Built only with the QPainter backends.
#if __has_include("ImageDC.h")
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "ImageDC.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "QtGuiEnvironment.h"
#include "RecordingDC.h"

namespace {

const int kLevels[6] = {7, 0, 0, 0, 0, 0};
const int kNoLevels[6] = {};

// Three pages of twelve rows; the even rows are objects with observation,
// the odd ones without.
fixture::Report Rows(WORD generation)
{
    fixture::Report r;
    r.generation = generation;
    r.headerBlock = klrtest::Concat({fixture::Run("Page $$PAGENUMTOT$", 600, -300, 4000, -560, 900),
                                     fixture::Border(500, 11000, -600, -600, 0), klrtest::Bytes {255}});
    r.pageEndBlock =
        klrtest::Concat({fixture::Run("End of page $$PAGENUM$", 600, -200, 4000, -460, 901), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    for (int p = 0; p < 3; ++p) {
        fixture::Page page;
        for (int i = 0; i < 12; ++i) {
            const bool obs = i % 2 == 0;
            const int top = -1000 - 1200 * i;
            const std::string text = std::string(obs ? "OBSERVED " : "plain ") + std::to_string(p * 12 + i);
            page.records.push_back(fixture::Run(text, 800, top, 6000, top - 260, p * 100 + i,
                                                static_cast<std::uint8_t>((obs ? 0x02 : 0x01) | 0x08), {7}));
            if (obs)
                page.records.push_back(fixture::Border(700, 6200, top + 40, top - 300, 6, obs ? 0x02 : 0x01, {7}));
        }
        r.pages.push_back(page);
    }
    return r;
}

struct Box {
    int x, y, w, h;
};

// Dark pixels in the box.
int Ink(const QImage& img, const Box& b)
{
    int n = 0;
    for (int y = std::max(0, b.y); y < std::min(img.height(), b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(img.width(), b.x + b.w); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128) // black ink, not the blue separator
                ++n;
        }
    return n;
}

// Draws page n into an image and, with the same arguments, onto the
// recording backend; checks ink at every recorded text and none in the
// right half of the page below the header, where nothing stands.
template <class Draw>
void CheckPage(const char* name, int n, int pageWidth, int pageHeight, Draw&& draw)
{
    const int w = pageWidth * 96 / 1440, h = pageHeight * 96 / 1440;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CImageDC dc(&img);
        draw(static_cast<CDC*>(&dc));
        dc.End();
    }
    CRecordingDC rec;
    draw(static_cast<CDC*>(&rec));
    if (const char* dir = std::getenv("KLR_PNG_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + "_" + std::to_string(n) + ".png"));
    const auto& texts = rec.Device().texts;
    ASSERT_FALSE(texts.empty()) << name << " page " << n;
    for (const auto& t : texts) {
        // The recording DC maps as the image DC does: its device y is the
        // text's top in pixels.
        const int width = t.positions.empty() ? 20 : std::max(4, t.positions.back());
        EXPECT_GT(Ink(img, Box {t.x, t.y, width, 14}), 10) << name << " page " << n << ": \"" << t.text << "\"";
    }
    // Below the header block's rule nothing stands in the right half.
    EXPECT_EQ(Ink(img, Box {w / 2 + 40, 60, w / 2 - 60, h - 60}), 0) << name << " page " << n;
}

class PagePng : public ::testing::Test {
protected:
    klrtest::MessageRecorder messages;
};

TEST_F(PagePng, Tech10)
{
    CKlRepObj rep;
    fixture::Load(rep, Rows(1), "png10.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    rep.ApplyFilter(1, 0, 0, 0, kLevels, -1);
    ASSERT_GE(rep.m_pDoc->m_nWorkPageCount, 1);
    for (int n = 1; n <= std::min<int>(2, rep.m_pDoc->m_nWorkPageCount); ++n) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        CheckPage("tech10", n, rep.m_pDoc->m_nPageWidth, rep.m_pDoc->m_nPageHeight,
                  [&](CDC* pDC) { rep.DrawPage(page, pDC, 0, -32000, 1, 1, 0, 0, 0, 1, 0, 3, kLevels, 1440); });
    }
    // Unfiltered too.
    rep.ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
    CheckPage("tech10_plain", 1, rep.m_pDoc->m_nPageWidth, rep.m_pDoc->m_nPageHeight, [&](CDC* pDC) {
        rep.DrawPage(rep.m_pPages->GetPage(1), pDC, 0, -32000, 1, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
    });
}

TEST_F(PagePng, Tech16)
{
    CKlRepObj16 rep;
    fixture::Load(rep, Rows(2), "png16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    rep.ApplyFilter(1, 0, 0, 0, 0, 0, 0, 0, kLevels);
    for (int n = 1; n <= std::min<int>(2, rep.m_pDoc->m_nWorkPageCount); ++n) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        // Pages the repagination adds are landscape.
        const bool landscape = page->m_nWorkOrientation == 0;
        CheckPage("tech16", n, landscape ? rep.m_pDoc->m_nPageHeight : rep.m_pDoc->m_nPageWidth,
                  landscape ? rep.m_pDoc->m_nPageWidth : rep.m_pDoc->m_nPageHeight, [&](CDC* pDC) {
                      rep.DrawPage(page, pDC, 0, -32000, 1, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, kLevels, 1440);
                  });
    }
}

TEST_F(PagePng, Tech20)
{
    CKlRepObj20 rep;
    fixture::Load(rep, Rows(3), "png20.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    rep.ApplyFilter(1, 0, 0, 0, 0, 0, 0, kLevels, 0, -1);
    for (int n = 1; n <= std::min<int>(2, rep.m_pDoc->m_nWorkPageCount); ++n) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        CheckPage("tech20", n, rep.m_pDoc->m_nPageWidth, rep.m_pDoc->m_nPageHeight, [&](CDC* pDC) {
            rep.DrawPage(page, pDC, 0, -32000, 1, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, kLevels, 0, 1440);
        });
    }
}

} // namespace
#endif
