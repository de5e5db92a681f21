/*
 * Measures text with Qt's raw font advances and builds a report in memory whose text runs are
 * exactly as wide as measured. The body is laid out first, because the page records need the byte
 * offsets where it starts and ends; fonts and page records then go into the resources. Each run
 * put into the report is also kept as a struct, so a test can compare a drawing with what was
 * written. QFont needs a running QGuiApplication before any of this is called.
 */
#include "FittedReport.h"

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>
#include <cmath>
#include <stdexcept>

#include "FontResolver.h"
#include "QPainterDevice.h"

namespace klrtest {

int FittedWidth(const FontRecord& font, const std::string& text)
{
    QFont qf(klr::ResolveFontFamily(QString::fromStdString(font.face)));
    qf.setWeight((font.style & 1) ? QFont::Bold : QFont::Normal);
    qf.setItalic((font.style & 2) != 0);
    qf.setKerning(false);
    qf.setHintingPreference(QFont::PreferNoHinting);
    qf.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoFontMerging | QFont::PreferOutline));
    // One pixel stands for one logical unit, so size 20 is measured at 200 pixels. The lower bound
    // of 1 is there because Qt refuses a pixel size of zero or less.
    qf.setPixelSize(std::max(1, 10 * font.size));
    const QRawFont raw = QRawFont::fromFont(qf);
    if (!raw.isValid())
        throw std::runtime_error("no font for " + font.face);
    const QString s = klr::Cp1252ToQString(text.data(), static_cast<int>(text.size()));
    const QList<quint32> glyphs = raw.glyphIndexesForString(s);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    long width = 0;
    for (const QPointF& a : advances)
        width += std::lround(a.x());
    return static_cast<int>(width);
}

namespace {

constexpr int kPageHeight = 16838;
constexpr int kLeft = 800;
constexpr int kTabGap = 300; // advance of each TAB of a run with TABs

} // namespace

FittedReport MakeFittedReport(WORD generation)
{
    FittedReport r;
    ReportSpec& s = r.spec;
    HeaderFields& h = s.header;
    h.generation = generation;
    h.pageCount = 1;
    h.language = generation == 3 ? 3 : 1;
    h.title = "Rapport de contr\xF4le";
    h.levelNames = {"R\xE9gion", "", "", "", "", ""};
    h.totalHeight = -kPageHeight;
    r.fonts = {Font(1, 0, 20, "Arial"), Font(2, 1, 24, "Arial"), Font(3, 0, 22, "Times New Roman"),
               Font(4, 2, 20, "Courier New"), Font(5, 2, 19, "Arial")};
    LevelRecord level;
    level.level = 1;
    level.id = r.level;
    level.name = "Nord";
    // The level's id is the value that the body runs carry in their levels, so a filter on it
    // matches them.
    PutBytes(s.levels, Record(2, level.Payload()));
    if (generation == 3) {
        OperationRecord op;
        op.code = 1;
        op.name = "Inspection";
        PutBytes(s.operations, Record(4, op.Payload()));
    }

    // Builds one run, keeps a copy in r.runs and returns its framed record. Page 0 means the
    // page-header block, whose run gets neither flags nor levels.
    auto fitted = [&](int page, std::uint16_t fontId, const std::string& text, int top, int runId) {
        FittedRun f;
        f.page = page;
        TextRunRecord& t = f.run;
        t.fontId = fontId;
        t.text = text;
        t.left = kLeft;
        t.top = static_cast<std::int16_t>(top);
        // Font ids count from 1 in the order of r.fonts, so id 3 picks index 2.
        const FontRecord& font = r.fonts[fontId - 1u];
        // y falls down the page: size 20 at top -1000 ends at -1280.
        t.bottom = static_cast<std::int16_t>(top - 14 * font.size);
        // Pieces between TABs get their own widths as tab stops.
        int width = 0;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = text.find('\t', from);
            const std::string piece = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            // Text without a TAB ends here with no stops. With two TABs the stops are piece, 300,
            // piece, 300, piece, and their sum is the width.
            if (tab == std::string::npos && t.tabs.empty()) {
                width = FittedWidth(font, piece);
                break;
            }
            t.tabs.push_back(static_cast<std::int16_t>(FittedWidth(font, piece)));
            // Adds the stop as stored, so the right edge agrees with the tab stops.
            width += t.tabs.back();
            if (tab == std::string::npos)
                break;
            t.tabs.push_back(kTabGap);
            width += kTabGap;
            from = tab + 1;
        }
        t.right = static_cast<std::int16_t>(kLeft + width);
        t.runId = runId;
        if (page > 0) {
            t.flags = 0x02 | 0x08;
            t.levels = {r.level};
        }
        r.runs.push_back(f);
        return Record(9, t.Payload());
    };

    s.pageHeaderBlock = Concat({fitted(0, 1, "Rapport de contr\xF4le des installations", -300, 900), Bytes {255}});
    // Literals are split after \xE9 where an "e" follows, since the hex escape would otherwise
    // take that letter as another digit.
    const char* texts[] = {
        "Aucune anomalie constat\xE9"
        "e",
        "Pression insuffisante",
        "Date du contr\xF4le : 12/03/2024",
        "Extincteur \xE0 poudre ABC 6 kg",
        "B\xE2timent B, \xC9tage 2, local technique",
        "V\xE9rification effectu\xE9"
        "e XQ100",
        "Conformit\xE9 : satisfaisante",
    };
    const std::uint16_t fontOf[] = {1, 2, 3, 4, 1, 3, 2};
    std::vector<PageRecord> pages;
    for (int p = 1; p <= 1; ++p) {
        PageRecord page;
        page.start = static_cast<std::int32_t>(s.body.size());
        page.top = -kPageHeight * (p - 1);
        page.height = kPageHeight;
        page.number = static_cast<std::uint16_t>(p);
        int top = -1000;
        // Seven rows from -1000 to -4600; the TAB run follows at -5200 and the italic one at
        // -5800. Steps of 600 exceed the tallest run, 336 for size 24, so rows never overlap.
        for (int i = 0; i < 7; ++i, top -= 600) {
            std::string text = texts[i];
            if (i == 5)
                text += std::to_string(p) + "Z";
            PutBytes(s.body, fitted(p, fontOf[i], text, top, p * 100 + i));
        }
        PutBytes(s.body, fitted(p, 1, "D\xE9tail :\tconforme\tPlombage absent", top, p * 100 + 7));
        top -= 600;
        // Italic: the "r" leans past its advance, out of the rectangle.
        PutBytes(s.body,
                 fitted(p, 5,
                        "Contr\xF4le r\xE9"
                        "alis\xE9 par l'inspecteur",
                        top, p * 100 + 8));
        page.end = static_cast<std::int32_t>(s.body.size());
        pages.push_back(page);
    }
    for (const FontRecord& f : r.fonts)
        PutBytes(s.resources, Record(3, f.Payload()));
    for (const PageRecord& page : pages)
        PutBytes(s.resources, Record(5, page.Payload()));
    return r;
}

Bytes WriteFittedReport(const std::string& path, WORD generation, FittedReport* made)
{
    FittedReport r = MakeFittedReport(generation);
    Bytes file = BuildReport(r.spec);
    WriteFile(path, file);
    // The move comes after the file is built, because it leaves r without its contents. A null
    // made just skips it.
    if (made)
        *made = std::move(r);
    return file;
}

} // namespace klrtest
