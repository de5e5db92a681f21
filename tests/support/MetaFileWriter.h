// Writes Windows metafiles in memory form (9-word header, version 0x300)
// record by record: the tests' metafiles and the built-in pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace klr {

// Each call appends one record to m_body, and Finish wraps a copy of it in the header and the end
// record, so writing can go on afterwards. The writer also keeps the object table as a player
// would, which is why the index a Create call returns can be passed to SelectObject and
// DeleteObject.
class MetaFileWriter {
public:
    using Words = std::vector<int>;

    // One record: function number and its parameter words in file order.
    void Record(uint16_t func, const Words& params)
    {
        // Negative values keep their low 16 bits, so -1 is written as 0xFFFF.
        std::vector<uint16_t> w;
        for (int p : params)
            w.push_back(static_cast<uint16_t>(p));
        Raw(func, w);
    }
    void Raw(uint16_t func, const std::vector<uint16_t>& params)
    {
        // Sizes count 16-bit words and include the record's own head, two words of size and one of
        // function: two parameters make 5.
        uint32_t size = static_cast<uint32_t>(3 + params.size());
        Put32(size);
        Put16(func);
        for (uint16_t p : params)
            Put16(p);
        if (size > m_maxRecord)
            m_maxRecord = size;
    }
    // Parameters holding text: the bytes, padded to a whole word.
    static void AppendText(std::vector<uint16_t>& w, const std::string& s)
    {
        // The first character goes into the low byte, and an odd length is filled up with a zero:
        // "abc" becomes 0x6261, 0x0063.
        for (std::size_t i = 0; i < s.size(); i += 2) {
            uint16_t lo = static_cast<unsigned char>(s[i]);
            uint16_t hi = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            w.push_back(static_cast<uint16_t>(lo | (hi << 8)));
        }
    }
    // A colour takes two words, the low one first: 0x00AA6D24 is written as 0x6D24, 0x00AA.
    static int Lo(uint32_t c) { return static_cast<int>(c & 0xFFFF); }
    static int Hi(uint32_t c) { return static_cast<int>(c >> 16); }

    // GDI calls in their record forms (parameters in reverse order).
    void SetWindowOrg(int x, int y) { Record(0x020B, {y, x}); }
    void SetWindowExt(int x, int y) { Record(0x020C, {y, x}); }
    void SetViewportOrg(int x, int y) { Record(0x020D, {y, x}); }
    void SetViewportExt(int x, int y) { Record(0x020E, {y, x}); }
    void SetMapMode(int m) { Record(0x0103, {m}); }
    void SetBkMode(int m) { Record(0x0102, {m}); }
    void SetPolyFillMode(int m) { Record(0x0106, {m}); }
    void SetTextColor(uint32_t c) { Record(0x0209, {Lo(c), Hi(c)}); }
    void SetBkColor(uint32_t c) { Record(0x0201, {Lo(c), Hi(c)}); }
    void SetTextAlign(int a) { Record(0x012E, {a}); }
    void SaveDC() { Record(0x001E, {}); }
    void RestoreDC(int n) { Record(0x0127, {n}); }
    // Object creation returns the table index the object takes.
    int CreatePen(int style, int width, uint32_t c)
    {
        // The pen width is stored as a point, whose y GDI ignores; that is the 0 after width.
        Record(0x02FA, {style, width, 0, Lo(c), Hi(c)});
        return Take();
    }
    int CreateBrush(int style, uint32_t c, int hatch = 0)
    {
        Record(0x02FC, {style, Lo(c), Hi(c), hatch});
        return Take();
    }
    int CreateFont(int height, int weight, int italic, const std::string& face)
    {
        // Five words from height to weight come first, then eight one-byte fields packed in four
        // words. Italic is the low byte of the first of these, and the rest stay 0.
        std::vector<uint16_t> w {static_cast<uint16_t>(height),        0, 0, 0, static_cast<uint16_t>(weight),
                                 static_cast<uint16_t>(italic & 0xFF), 0, 0, 0};
        std::string f = face;
        // The face name must end in a zero byte, which is written with it: "Arial" takes 6 bytes,
        // or three words.
        f.push_back('\0');
        AppendText(w, f);
        Raw(0x02FB, w);
        return Take();
    }
    void SelectObject(int i) { Record(0x012D, {i}); }
    void DeleteObject(int i)
    {
        Record(0x01F0, {i});
        // An index outside the table is still written as a record but changes no slot. A freed
        // slot is given to the next object created.
        if (i >= 0 && i < static_cast<int>(m_used.size()))
            m_used[static_cast<std::size_t>(i)] = false;
    }
    void MoveTo(int x, int y) { Record(0x0214, {y, x}); }
    void LineTo(int x, int y) { Record(0x0213, {y, x}); }
    void Rectangle(int l, int t, int r, int b) { Record(0x041B, {b, r, t, l}); }
    void Ellipse(int l, int t, int r, int b) { Record(0x0418, {b, r, t, l}); }
    // The three arc-like records differ only in their function number, so they share this
    // parameter order.
    void Arc(uint16_t f, int l, int t, int r, int b, int x1, int y1, int x2, int y2)
    {
        Record(f, {y2, x2, y1, x1, b, r, t, l});
    }
    void Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { Arc(0x0830, l, t, r, b, x1, y1, x2, y2); }
    void Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { Arc(0x081A, l, t, r, b, x1, y1, x2, y2); }
    void ArcOnly(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
    {
        Arc(0x0817, l, t, r, b, x1, y1, x2, y2);
    }
    void FloodFill(int x, int y, uint32_t c) { Record(0x0419, {Lo(c), Hi(c), y, x}); }
    void ExtFloodFill(int x, int y, uint32_t c, int type) { Record(0x0548, {type, Lo(c), Hi(c), y, x}); }
    void Poly(uint16_t f, const std::vector<std::pair<int, int>>& pts)
    {
        // Points follow their count in plain x, y order, not reversed as in the calls with fixed
        // parameters.
        Words w {static_cast<int>(pts.size())};
        for (auto [x, y] : pts) {
            w.push_back(x);
            w.push_back(y);
        }
        Record(f, w);
    }
    void Polygon(const std::vector<std::pair<int, int>>& pts) { Poly(0x0324, pts); }
    void Polyline(const std::vector<std::pair<int, int>>& pts) { Poly(0x0325, pts); }
    void PolyPolygon(const std::vector<std::vector<std::pair<int, int>>>& polys)
    {
        // All the point counts come before the first point: two triangles give 2, 3, 3 and then
        // twelve coordinates.
        Words w {static_cast<int>(polys.size())};
        for (auto& p : polys)
            w.push_back(static_cast<int>(p.size()));
        for (auto& p : polys)
            for (auto [x, y] : p) {
                w.push_back(x);
                w.push_back(y);
            }
        Record(0x0538, w);
    }
    void TextOut(int x, int y, const std::string& s)
    {
        // The count is the text's length without the padding byte, so a reader has to round it up
        // to find y and x behind the text.
        std::vector<uint16_t> w {static_cast<uint16_t>(s.size())};
        AppendText(w, s);
        w.push_back(static_cast<uint16_t>(y));
        w.push_back(static_cast<uint16_t>(x));
        Raw(0x0521, w);
    }
    void ExtTextOut(int x, int y, int options, const int* rect, const std::string& s, const std::vector<int>& dx)
    {
        // Here the position comes first and the text late, unlike TextOut. The optional rectangle
        // sits between options and text, and the character distances end the record.
        std::vector<uint16_t> w {static_cast<uint16_t>(y), static_cast<uint16_t>(x), static_cast<uint16_t>(s.size()),
                                 static_cast<uint16_t>(options)};
        if (rect)
            for (int i = 0; i < 4; ++i)
                w.push_back(static_cast<uint16_t>(rect[i]));
        AppendText(w, s);
        for (int d : dx)
            w.push_back(static_cast<uint16_t>(d));
        Raw(0x0A32, w);
    }

    // The finished metafile, the EOF record appended. padTo > 0 pads it
    // with skipped filler records to exactly that many bytes (even, and at
    // least the natural size plus 6 for the filler's frame).
    std::vector<uint8_t> Finish(std::size_t padTo = 0) const
    {
        std::vector<uint8_t> body = m_body;
        uint32_t maxRecord = m_maxRecord;
        // 18 bytes of header and 6 of end record surround the body.
        std::size_t natural = 18 + body.size() + 6;
        if (padTo > natural) {
            // One filler record (an unknown function, skipped by its size).
            std::size_t fill = padTo - natural;
            // With a natural size of 100 and padTo 120, fill is 20: a record of 10 words, made of
            // a 6-byte head and 14 zero bytes.
            uint32_t words = static_cast<uint32_t>(fill / 2);
            Put32To(body, words);
            Put16To(body, 0x0000 | 0x0F00); // no such function: skipped
            for (std::size_t i = 6; i < fill; ++i)
                body.push_back(0);
            if (words > maxRecord)
                maxRecord = words;
        }
        std::vector<uint8_t> out;
        Put16To(out, 1);
        Put16To(out, 9);
        Put16To(out, 0x300);
        // The header gives the whole file's length in words, header and end record included; an
        // empty metafile has 12.
        uint32_t total = static_cast<uint32_t>((18 + body.size() + 6) / 2);
        Put32To(out, total);
        // The table never shrinks and freed slots are used again, so its size is the largest
        // number of objects alive at one time.
        Put16To(out, static_cast<uint16_t>(m_used.size()));
        Put32To(out, maxRecord < 3 ? 3 : maxRecord);
        Put16To(out, 0);
        out.insert(out.end(), body.begin(), body.end());
        Put32To(out, 3);
        Put16To(out, 0);
        return out;
    }

private:
    // Takes the lowest free slot, as GDI does on playback: after creating 0, 1 and 2 and deleting
    // 1, the next object gets 1. Any other choice would make later selections name the wrong
    // object.
    int Take()
    {
        for (std::size_t i = 0; i < m_used.size(); ++i)
            if (!m_used[i]) {
                m_used[i] = true;
                return static_cast<int>(i);
            }
        m_used.push_back(true);
        return static_cast<int>(m_used.size() - 1);
    }
    void Put16(uint16_t v) { Put16To(m_body, v); }
    void Put32(uint32_t v) { Put32To(m_body, v); }
    static void Put16To(std::vector<uint8_t>& b, uint16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32To(std::vector<uint8_t>& b, uint32_t v)
    {
        Put16To(b, static_cast<uint16_t>(v));
        Put16To(b, static_cast<uint16_t>(v >> 16));
    }

    std::vector<uint8_t> m_body;
    std::vector<bool> m_used;
    // Starts at the size of the end record, which Finish writes without going through Raw.
    uint32_t m_maxRecord = 3;
};

} // namespace klr
