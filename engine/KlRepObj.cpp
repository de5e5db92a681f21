/*
 * Loads a report file into the model: key first, then the header, whose offsets say where the font
 * and page records, the two blocks, the levels and the body lie. Load drives this order, and the
 * later steps depend on the earlier ones, since deciphering needs m_fileKey and locating a section
 * needs the offsets parsed into m_pDoc. Resources and blocks are read through the handle Load
 * holds open, while the key and the levels open the file again by m_strPath. An absent or
 * unreadable section is skipped and the load goes on.
 */
#include "KlRepObj.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "File.h"
#include "HeaderProbe.h"
#include "MessageBox.h"
#include "SectionDecipher.h"
#include "SecurityObj.h"

namespace {
// Other handles may read and write the file while it is open here, so its length can differ from
// one open to the next; the reads below clip to the current length and keep only what arrived.
constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone;
} // namespace

CKlRepObj::CKlRepObj()
    : m_pDoc(std::make_unique<CDocObj>()),
      m_pFonts(std::make_unique<CFntMap>()),
      m_pPages(std::make_unique<CPageInfoMap>()),
      m_pParag(std::make_unique<CParagObj>()),
      m_pText(std::make_unique<CTextObj>()),
      m_pBorder(std::make_unique<CBorderObj>()),
      m_pPicture(std::make_unique<CPictureObj>()),
      m_pLevels(std::make_unique<CLevelMap>()),
      m_bodyWindow(m_strPath, m_pDoc->m_nBodyStart, m_fileKey)
{ }

CKlRepObj::~CKlRepObj() = default;

klr::ByteSpan CKlRepObj::HeaderBlock() const
{
    // The span points into the vector, so it has to be fetched again after a Load, which refills
    // that vector.
    return klr::ByteSpan(m_hHeaderBlock.data(), static_cast<int>(m_hHeaderBlock.size()));
}

klr::ByteSpan CKlRepObj::PageEndBlock() const
{
    return klr::ByteSpan(m_hPageEndBlock.data(), static_cast<int>(m_hPageEndBlock.size()));
}

void CKlRepObj::ReadFileKey()
{
    CFile file;
    if (!file.Open(m_strPath, kReadFlags))
        return;
    const std::int64_t length = file.GetLength();
    // Filled locally first, so m_fileKey changes only once the whole block was read. kKeyBlockSize
    // must not exceed the 16 bytes of m_fileKey.
    BYTE key[klr::kKeyBlockSize];
    // A key block cut short (the file shrank) leaves the key as it was.
    if (length > klr::kTrailerSize && klr::ReadKeyBlock(file, length, key))
        std::memcpy(m_fileKey, key, sizeof key);
    file.Close();
}

bool CKlRepObj::ReadSectionFrom(CFile& file, std::int64_t fileLength, std::int32_t start, std::int32_t end,
                                std::vector<BYTE>& out)
{
    out.clear();
    // Past this test at least one byte lies inside the file. With start 100, end 500 and a
    // 300-byte file, count below becomes 200.
    if (start < 0 || end <= start || start >= fileLength)
        return false;
    // A section reaching past the file is read as far as the file goes.
    const std::int64_t count = std::min<std::int64_t>(end, fileLength) - start;
    // The offsets come from the file, so a damaged one can ask for a huge buffer; that counts as
    // an unreadable section.
    try {
        out.assign(static_cast<std::size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    file.Seek(start, CFile::begin);
    // Cuts off the zero fill after a short read, so that it is not deciphered as data.
    out.resize(file.Read(out.data(), out.size()));
    return !out.empty();
}

bool CKlRepObj::ReadSection(std::int32_t start, std::int32_t end, int type, std::vector<BYTE>& out)
{
    out.clear();
    CFile file;
    if (!file.Open(m_strPath, kReadFlags))
        return false;
    const bool got = ReadSectionFrom(file, file.GetLength(), start, end, out);
    file.Close();
    if (!got)
        return false;
    klr::DecipherSection(out.data(), static_cast<int>(out.size()), type, m_fileKey);
    return true;
}

void CKlRepObj::Load(const std::string& path)
{
    if (!path.empty())
        m_strPath = path;
    // Must come before any section is read; it uses its own handle and closes it again.
    ReadFileKey();

    CFile file;
    if (!file.Open(m_strPath, kReadFlags))
        return;
    const std::int64_t fileLength = file.GetLength();
    // Every section of the load is deciphered under m_fileKey.
    BYTE marker = 0;
    if (file.Read(&marker, 1) != 1 || marker != klr::kMarkerByte) {
        file.Close();
        return;
    }
    // The length is read as a signed 16-bit value, hence the test for a negative one; at most
    // 32767, it also fits the WORD passed to ParseHeader.
    BYTE lengthBytes[2] = {};
    const bool haveLength = file.Read(lengthBytes, 2) == 2;
    const int headerLength = klr::ByteSpan(lengthBytes, 2).I16(0);
    if (haveLength && headerLength >= 0) {
        // The spare byte keeps the buffer non-empty for a length of 0 and leaves a zero after the
        // header.
        std::vector<BYTE> header(static_cast<std::size_t>(headerLength) + 1, 0);
        // A short read parses only the bytes that arrived.
        const std::size_t got = file.Read(header.data(), static_cast<std::size_t>(headerLength));
        m_pDoc->ParseHeader(header.data(), static_cast<WORD>(got), m_fileKey);
        if (m_pDoc->m_nBodyStart > 0)
            ReadResources(file, fileLength, headerLength);
    }

    ReadBlock(file, fileLength, m_pDoc->m_nHeaderBlockStart, m_pDoc->m_nHeaderBlockEnd, m_hHeaderBlock);
    ReadBlock(file, fileLength, m_pDoc->m_nPageEndBlockStart, m_pDoc->m_nPageEndBlockEnd, m_hPageEndBlock);
    file.Close();

    // Both steps work from m_strPath and the offsets in m_pDoc, so they no longer need the handle
    // closed above.
    LoadLevels(m_pLevels.get());
    LoadBodyWindow();
}

void CKlRepObj::ReadResources(CFile& file, std::int64_t fileLength, int headerLength)
{
    const CDocObj& doc = *m_pDoc;
    const std::int64_t start = klr::kHeaderStart + headerLength;
    const std::int64_t end =
        klr::ResourcesEnd(doc.m_nLevelsStart, doc.m_nHeaderBlockStart, doc.m_nPageEndBlockStart, doc.m_nBodyStart);
    // A section that overlaps the header (negative length) is not read; one
    // that reaches past the file is read as far as the file goes.
    const std::int64_t size = std::min(end, fileLength) - start;
    if (size <= 0)
        return;
    std::vector<BYTE> section;
    try {
        section.assign(static_cast<std::size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Allocation of buffer error", MB_OK);
        return;
    }
    file.Seek(start, CFile::begin);
    const std::size_t got = file.Read(section.data(), static_cast<std::size_t>(size));
    if (got == 0)
        return;
    section.resize(got);
    klr::DecipherSection(section.data(), static_cast<int>(got), CRYPT_IDEA, m_fileKey);

    // The pages go into the table together, in their order.
    std::vector<CPageInfoObj> pages;
    klr::RecordCursor cursor(section.data(), static_cast<int>(got));
    klr::RecordHead head;
    // A length of zero or less ends the walk.
    while (!cursor.AtEnd() && cursor.PeekHead(head) && head.length > 0) {
        if (head.type != klr::REC_FONT && head.type != klr::REC_PAGE) {
            cursor.Advance(klr::kRecordHeadSize + head.length);
            continue;
        }
        if (!cursor.RecordFits(head))
            break; // a record running past the section ends it
        const klr::ByteSpan payload = cursor.Payload(head);
        const WORD n = static_cast<WORD>(payload.Size());
        if (head.type == klr::REC_FONT) {
            CFntObj font;
            const short used = font.Parse(payload.Data(), n);
            // The next head is looked for where the parser stopped, not where the declared length
            // ends: with length 40 and 36 bytes used, the cursor moves 36 past the head. A
            // rejected font is skipped by its declared length.
            if (used > 0) {
                m_pFonts->AddFont(&font);
                cursor.Advance(klr::kRecordHeadSize + used);
            } else {
                AfxMessageBox("Invalid read font", MB_OK);
                cursor.Advance(klr::kRecordHeadSize + head.length);
            }
        } else {
            CPageInfoObj page;
            const short used = page.Parse(payload.Data(), n);
            try {
                pages.push_back(page);
            } catch (const std::bad_alloc&) {
                // When the list cannot grow, the pages gathered so far go into the table before
                // this one, which keeps their order; clear() then makes the moved-from vector
                // empty for further pages.
                m_pPages->AddPages(std::move(pages));
                pages.clear();
                m_pPages->AddPage(&page);
            }
            cursor.Advance(klr::kRecordHeadSize + used);
        }
    }
    m_pPages->AddPages(std::move(pages));
}

void CKlRepObj::ReadBlock(CFile& file, std::int64_t fileLength, std::int32_t start, std::int32_t end,
                          std::vector<BYTE>& out)
{
    // On failure out has already been emptied, so a block from an earlier load does not linger.
    if (!ReadSectionFrom(file, fileLength, start, end, out))
        return;
    klr::DecipherSection(out.data(), static_cast<int>(out.size()), CRYPT_MD5BLOCK, m_fileKey);
}

bool CKlRepObj::ReadTypedSection(std::int32_t start, std::int32_t end, std::vector<BYTE>& out)
{
    // Equal offsets mean there is no section; returning here saves opening the file and leaves out
    // untouched.
    if (m_strPath.empty() || start == end)
        return false;
    return ReadSection(start, end, CRYPT_MD5BLOCK, out);
}

void CKlRepObj::LoadLevels(CLevelMap* pLevels)
{
    if (!pLevels)
        return;
    // The walk parses each level into the same object, so the pointer given to AddLevel is good
    // only during that call.
    LoadTypedSection<CLevelObj>(m_pDoc->m_nLevelsStart, m_pDoc->m_nLevelsEnd, klr::REC_LEVEL,
                                [pLevels](CLevelObj& level) { pLevels->AddLevel(&level); });
}
