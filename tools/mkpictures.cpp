// Writes the two built-in pictures of the engine as memory metafiles:
//   mkpictures <dir>            writes <dir>/builtin1.wmf and builtin2.wmf
//   mkpictures <dir> --seeds    also writes a metafile using every record
//                               kind the player knows (allrecords.wmf)
// The committed files are resources/builtin1.wmf and resources/builtin2.wmf.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MetaFileWriter.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kBold = 700;

// Picture 1: a white square with a black outline from (5, 5) to (161, 162);
// its upper part down to y 111 black with a white tick mark; from y 117 a
// black band with "HALVORAN" in white capitals. 166 x 167 units.
std::vector<uint8_t> Picture1()
{
    klr::MetaFileWriter w;
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(166, 167);
    w.SetBkMode(1); // transparent
    w.SetPolyFillMode(1);
    int black = w.CreatePen(0, 1, kBlack);
    int white = w.CreateBrush(0, kWhite);
    w.SelectObject(black);
    w.SelectObject(white);
    w.Rectangle(5, 5, 161, 162);
    int ink = w.CreateBrush(0, kBlack);
    w.SelectObject(ink);
    w.Rectangle(5, 5, 161, 111);
    // The tick: a white bent stroke in the black field.
    int nullPen = w.CreatePen(5, 0, kBlack);
    w.SelectObject(nullPen);
    w.SelectObject(white);
    w.Polygon({{34, 58}, {48, 46}, {70, 70}, {122, 20}, {136, 32}, {70, 96}});
    // The band with the name.
    w.SelectObject(ink);
    w.Rectangle(5, 117, 161, 158);
    int font = w.CreateFont(-24, kBold, 0, "Arial");
    w.SelectObject(font);
    w.SetTextColor(kWhite);
    w.SetTextAlign(6); // centred, top
    w.TextOut(83, 125, "HALVORAN");
    w.SelectObject(black);
    w.DeleteObject(font);
    w.DeleteObject(nullPen);
    w.DeleteObject(ink);
    w.DeleteObject(white);
    return w.Finish(1920);
}

// Picture 2: a square outline (6-unit pen) from (16, 9) to (685, 678)
// holding a black emblem of five polygons, an acronym and "HALVORAN";
// beneath it a country line and a rule from (20, 792) to (678, 792).
// 709 x 815 units.
std::vector<uint8_t> Picture2()
{
    klr::MetaFileWriter w;
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(709, 815);
    w.SetBkMode(1);
    w.SetPolyFillMode(2);
    int frame = w.CreatePen(0, 6, kBlack);
    int hollow = w.CreateBrush(1, kBlack);
    w.SelectObject(frame);
    w.SelectObject(hollow);
    w.Rectangle(16, 9, 685, 678);
    // The emblem: a diamond, two wings, a mast and a base.
    int none = w.CreatePen(5, 0, kBlack);
    int ink = w.CreateBrush(0, kBlack);
    w.SelectObject(none);
    w.SelectObject(ink);
    w.Polygon({{350, 40}, {384, 74}, {350, 108}, {316, 74}});
    w.Polygon({{150, 380}, {326, 120}, {326, 380}});
    w.Polygon({{550, 380}, {374, 120}, {374, 380}});
    w.Polygon({{338, 116}, {362, 116}, {362, 396}, {338, 396}});
    w.Polygon({{130, 396}, {570, 396}, {520, 430}, {180, 430}});
    // The two lines of capitals in the square.
    w.SetTextColor(kBlack);
    w.SetTextAlign(6);
    int big = w.CreateFont(-110, kBold, 0, "Arial");
    w.SelectObject(big);
    w.TextOut(350, 445, "HLV");
    int name = w.CreateFont(-84, kBold, 0, "Arial");
    w.SelectObject(name);
    w.TextOut(350, 572, "HALVORAN");
    // The country line and the rule beneath the square.
    int country = w.CreateFont(-64, kBold, 0, "Arial");
    w.SelectObject(country);
    w.TextOut(350, 702, "UTOPIA");
    w.SelectObject(frame);
    w.MoveTo(20, 792);
    w.LineTo(678, 792);
    w.DeleteObject(big);
    w.DeleteObject(name);
    w.DeleteObject(country);
    w.DeleteObject(ink);
    w.DeleteObject(none);
    w.DeleteObject(hollow);
    return w.Finish(3680);
}

// A seed for the metafile fuzzer: every record kind once.
std::vector<uint8_t> AllRecords()
{
    klr::MetaFileWriter w;
    w.SetMapMode(8);
    w.SetWindowOrg(1, 2);
    w.SetWindowExt(100, 100);
    w.SetViewportOrg(3, 4);
    w.SetViewportExt(50, -50);
    w.Record(0x020F, {1, 1});
    w.Record(0x0211, {1, 1});
    w.Record(0x0410, {1, 2, 1, 2});
    w.Record(0x0412, {2, 1, 2, 1});
    int pen = w.CreatePen(2, 1, 0xFF);
    int brush = w.CreateBrush(2, 0xFF00, 3);
    int font = w.CreateFont(-12, 400, 1, "Times New Roman");
    w.Record(0x00F7, {0x300, 0});
    w.SelectObject(pen);
    w.SelectObject(brush);
    w.SelectObject(font);
    w.SetBkColor(0x123456);
    w.SetTextColor(0x654321);
    w.SetBkMode(2);
    w.SetPolyFillMode(2);
    w.Record(0x0104, {13});
    w.SetTextAlign(24);
    w.SaveDC();
    w.MoveTo(0, 0);
    w.LineTo(10, 10);
    w.Polyline({{0, 0}, {5, 5}, {9, 0}});
    w.Polygon({{0, 0}, {5, 5}, {9, 0}});
    w.PolyPolygon({{{0, 0}, {5, 5}, {9, 0}}, {{1, 1}, {2, 2}, {3, 1}}});
    w.Rectangle(0, 0, 10, 10);
    w.Ellipse(0, 0, 10, 10);
    w.ArcOnly(0, 0, 10, 10, 0, 5, 10, 5);
    w.Chord(0, 0, 10, 10, 0, 5, 10, 5);
    w.Pie(0, 0, 10, 10, 0, 5, 10, 5);
    w.Record(0x041F, {0xFF, 0, 2, 2});
    w.Record(0x061D, {0x0021, 0x00F0, 5, 5, 0, 0});
    w.FloodFill(5, 5, 0);
    w.ExtFloodFill(5, 5, 0, 1);
    w.TextOut(0, 0, "Text");
    int rect[4] = {0, 0, 20, 20};
    w.ExtTextOut(0, 0, 4, rect, "Ext", {3, 3, 3});
    w.RestoreDC(-1);
    w.DeleteObject(pen);
    w.DeleteObject(brush);
    w.DeleteObject(font);
    return w.Finish();
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkpictures <dir> [--seeds]\n");
        return 2;
    }
    std::string dir = argv[1];
    auto p1 = Picture1(), p2 = Picture2();
    if (p1.size() != 1920 || p2.size() != 3680) {
        std::fprintf(stderr, "mkpictures: sizes %zu and %zu, want 1920 and 3680\n", p1.size(), p2.size());
        return 1;
    }
    bool ok = Write(dir + "/builtin1.wmf", p1) && Write(dir + "/builtin2.wmf", p2);
    if (ok && argc > 2 && std::string(argv[2]) == "--seeds")
        ok = Write(dir + "/allrecords.wmf", AllRecords());
    if (!ok) {
        std::fprintf(stderr, "mkpictures: cannot write to %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
