#include "TextObj.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ReportLayout.h"

namespace {
// A null result stands for an empty list, and the assignment operator derives its counts from
// that.
std::unique_ptr<short[]> CopyShorts(const short* from, int count)
{
    if (!from || count <= 0)
        return nullptr;
    auto to = std::make_unique<short[]>(static_cast<std::size_t>(count));
    std::copy(from, from + count, to.get());
    return to;
}

// Reads up to count int16 values at pos, only those inside p; into spare
// when it holds exactly as many.
std::unique_ptr<short[]> ReadShorts(const klr::ByteSpan& p, int pos, int count, short& held,
                                    std::unique_ptr<short[]>& spare, int spareCount)
{
    held = 0;
    if (count <= 0 || !p.Has(pos, 0))
        return nullptr;
    const int n = std::min(count, (p.Size() - pos) / 2);
    if (n <= 0)
        return nullptr;
    auto values = spare && spareCount == n ? std::move(spare) : std::make_unique<short[]>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = p.I16(pos + 2 * i);
    held = static_cast<short>(n);
    return values;
}

WORD LittleU16(const BYTE* at)
{
    return static_cast<WORD>(at[0] | (at[1] << 8));
}
DWORD LittleU32(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
        (static_cast<DWORD>(at[3]) << 24);
}

// The state flags of a run as its int fields hold them, one table entry
// per value of the flag bits they come from.
struct FlagInts {
    int a, b, c, d, e, f;
};
// Record flags 0x01..0x10: with observation (0x02), without observation
// (0x01), not presented (0x04), block start (0x08), action frame (0x10).
constexpr std::array<FlagInts, 32> kRunFlags = [] {
    std::array<FlagInts, 32> t {};
    for (int v = 0; v < 32; ++v)
        t[static_cast<std::size_t>(v)] = {(v >> 1) & 1, v & 1, (v >> 2) & 1, (v >> 3) & 1, (v >> 4) & 1, 0};
    return t;
}();
// Extension flags 0x01..0x10 and 0x80 (as bit 0x20 of the index): with
// measure, with infraction, regular control, non-regular control,
// official or not applying, on the extract's first page.
constexpr std::array<FlagInts, 64> kExtensionFlags = [] {
    std::array<FlagInts, 64> t {};
    for (int v = 0; v < 64; ++v)
        t[static_cast<std::size_t>(v)] = {v & 1, (v >> 1) & 1, (v >> 2) & 1, (v >> 3) & 1, (v >> 4) & 1, (v >> 5) & 1};
    return t;
}();

// The parse of a text-run record into run; withText: its text and tab
// stops too (the layout walks need neither: the text is then left empty
// and there are no tab stops).
template <bool withText>
[[gnu::always_inline]] inline short ReadRun(CTextObj& run, const BYTE* payload, WORD length)
{
    std::fill(std::begin(run.m_nLevelValue), std::end(run.m_nLevelValue), 0);
    if (!payload)
        return 0;
    run.m_pTabs.reset();
    run.m_nTabCount = 0;
    // (A run read again keeps its operation storage when the count stays.)
    const short heldCount = run.m_pOperations ? run.m_nOperationCount : 0;
    run.m_nOperationCount = 0;
    if (length < klr::MIN_TEXT) {
        run.m_pOperations.reset();
        return 0;
    }
    const klr::ByteSpan p(payload, length);
    // The fixed part lies inside the payload (length >= MIN_TEXT).
    run.m_nFontId = LittleU16(payload);
    run.m_nSecondId = LittleU16(payload + 2);
    run.m_rect.left = static_cast<std::int16_t>(LittleU16(payload + 4));
    run.m_rect.top = static_cast<std::int16_t>(LittleU16(payload + 6));
    run.m_rect.right = static_cast<std::int16_t>(LittleU16(payload + 8));
    run.m_rect.bottom = static_cast<std::int16_t>(LittleU16(payload + 10));
    const int n = LittleU16(payload + 12);
    const int t = LittleU16(payload + 14);
    const int q = LittleU16(payload + 16);
    run.m_nRunId = static_cast<std::int32_t>(LittleU32(payload + 18));
    const BYTE flags = payload[22];
    const FlagInts& state = kRunFlags[flags & 0x1F];
    run.m_bWithObservation = state.a;
    run.m_bWithoutObservation = state.b;
    run.m_bNotPresented = state.c;
    run.m_bBlockStart = state.d;
    run.m_bActionFrame = state.e;

    int pos = 23;
    if constexpr (withText) {
        p.AssignString(pos, n, run.m_strText); // cut at the first NUL and at the payload's end
        pos += n;
        std::unique_ptr<short[]> noSpare;
        run.m_pTabs = ReadShorts(p, pos, t, run.m_nTabCount, noSpare, 0);
        pos += 2 * t;
    } else {
        run.m_strText.clear();
        pos += n + 2 * t;
    }
    const int levels = std::min(q, 6);
    if (levels > 0 && 4 * levels <= length - pos) {
        for (int i = 0; i < levels; ++i)
            run.m_nLevelValue[i] = static_cast<std::int32_t>(LittleU32(payload + pos + 4 * i));
    } else {
        for (int i = 0; i < levels; ++i)
            run.m_nLevelValue[i] = p.I32(pos + 4 * i); // 0 past the payload
    }
    pos += 4 * q;
    bool operationsRead = false;
    // (The extension's flags are 0 without one.)
    const bool withExt = (flags & 0x20) && p.Has(pos, 1);
    const BYTE ext = withExt ? payload[pos] : 0;
    const FlagInts& extension = kExtensionFlags[(ext & 0x1F) | ((ext >> 2) & 0x20)];
    run.m_bWithMeasure = extension.a;
    run.m_bWithInfraction = extension.b;
    run.m_bRegularControl = extension.c;
    run.m_bNonRegularControl = extension.d;
    run.m_bOfficialOrNotApplying = extension.e;
    run.m_bOnExtractFirstPage = extension.f;
    if (withExt) {
        pos += 4;
        if (ext & 0x20) {
            const int k = p.I16(pos);
            pos += 2;
            run.m_pOperations = ReadShorts(p, pos, k, run.m_nOperationCount, run.m_pOperations, heldCount);
            operationsRead = true;
            pos += 2 * std::max(k, 0);
        }
        if ((ext & 0x40) && p.Has(pos, 1))
            run.m_nLayoutCode = p.I8(pos);
    }
    if (!operationsRead)
        run.m_pOperations.reset();
    return static_cast<short>(length);
}

} // namespace

CTextObj::CTextObj(const CTextObj& other)
{
    *this = other;
}

// Written by hand because the unique_ptr members rule out a default copy. A field added to the
// class must be added here too, or the copies in CTextArray lose it.
CTextObj& CTextObj::operator=(const CTextObj& o)
{
    if (this == &o)
        return *this;
    m_nFontId = o.m_nFontId;
    m_nSecondId = o.m_nSecondId;
    m_rect = o.m_rect;
    m_strText = o.m_strText;
    m_bWithObservation = o.m_bWithObservation;
    m_bWithoutObservation = o.m_bWithoutObservation;
    m_bNotPresented = o.m_bNotPresented;
    m_bBlockStart = o.m_bBlockStart;
    m_bActionFrame = o.m_bActionFrame;
    m_bWithMeasure = o.m_bWithMeasure;
    m_bWithInfraction = o.m_bWithInfraction;
    m_bRegularControl = o.m_bRegularControl;
    m_bNonRegularControl = o.m_bNonRegularControl;
    m_bOfficialOrNotApplying = o.m_bOfficialOrNotApplying;
    m_bOnExtractFirstPage = o.m_bOnExtractFirstPage;
    std::copy(std::begin(o.m_nLevelValue), std::end(o.m_nLevelValue), m_nLevelValue);
    m_pTabs = CopyShorts(o.m_pTabs.get(), o.m_nTabCount);
    // Set after the copy, from its result, so that the count is never above 0 without an array.
    m_nTabCount = m_pTabs ? o.m_nTabCount : 0;
    m_nRunId = o.m_nRunId;
    m_pOperations = CopyShorts(o.m_pOperations.get(), o.m_nOperationCount);
    m_nOperationCount = m_pOperations ? o.m_nOperationCount : 0;
    m_nLayoutCode = o.m_nLayoutCode;
    return *this;
}

short CTextObj::Read(const BYTE* payload, WORD length)
{
    return ReadRun<true>(*this, payload, length);
}

namespace klr {

short ReadRunForLayout(CTextObj& run, const BYTE* payload, WORD length)
{
    return ReadRun<false>(run, payload, length);
}

} // namespace klr

void CTextArray::Add(const CTextObj* pRun)
{
    if (pRun)
        m_pArray.push_back(std::make_unique<CTextObj>(*pRun));
}

void CTextArray::RemoveAll()
{
    m_pArray.clear();
}

bool CTextArray::IsEmpty() const
{
    return m_pArray.empty();
}

int CTextArray::GetSize() const
{
    return static_cast<int>(m_pArray.size());
}

// The array keeps ownership. The pointer survives further Add calls, since each run has its own
// allocation, but not RemoveAll, DrawAll or Find.
CTextObj* CTextArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_pArray[static_cast<std::size_t>(index)].get();
}
