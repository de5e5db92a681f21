#include "ReportBodyWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "File.h"
#include "ReportLayout.h"
#include "SecurityObj.h"

namespace klr {

namespace {
constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone;

int ClampToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}
} // namespace

ReportBodyWindow::ReportBodyWindow(const std::string& path, const int& bodyStart, const BYTE* key)
    : m_strPath(path),
      m_nBodyStart(bodyStart),
      m_pKey(key)
{ }

void ReportBodyWindow::Load()
{
    std::int64_t size = 0;
    if (!CFile::GetStatus(m_strPath, size))
        size = 0;
    const std::int64_t bodyStart = m_nBodyStart;
    const std::int64_t bodyLength = size - bodyStart - kTrailerSize;
    // A negative body start, an empty body or one starting past its end
    // gets no window.
    if (bodyStart < 0 || bodyLength <= 0) {
        m_nBodyLength = 0;
        return;
    }
    m_nBodyLength = ClampToInt(bodyLength);
    int windowSize = std::min(m_nBodyLength, kMaxWindowSize);
    if (windowSize < kMaxWindowSize)
        windowSize = (windowSize + kWindowStep - 1) / kWindowStep * kWindowStep;
    m_nWindowSize = windowSize;
    m_nWindowBase = 0;
    try {
        m_hBodyWindow.assign(static_cast<std::size_t>(windowSize), 0);
    } catch (const std::bad_alloc&) {
        m_hBodyWindow.clear();
        return;
    }
    m_pBodyWindow = m_hBodyWindow.data();

    CFile file;
    if (!file.Open(m_strPath, kReadFlags))
        return; // the window stays zero-filled and holds no body bytes
    m_bHasFileStatus = file.GetStatus(m_fileStatus);
    file.Seek(bodyStart, CFile::begin);
    const std::size_t got = file.Read(m_pBodyWindow, static_cast<std::size_t>(windowSize));
    ++m_nReads;
    CSecurityObj security;
    security.Decipher(m_pBodyWindow, windowSize, CRYPT_XOR, m_pKey);
    // Bytes past the end of the file stay zero.
    std::fill(m_pBodyWindow + got, m_pBodyWindow + windowSize, BYTE {0});
    m_bWindowValid = true;
    file.Close();
}

int ReportBodyWindow::LoadAt(int bodyOffset, bool* pMoved)
{
    if (pMoved)
        *pMoved = false;
    if (!m_pBodyWindow || bodyOffset < 0)
        return 0;
    CFile own;
    CFile& file = m_nReadings > 0 ? m_keptFile : own;
    if (!file.IsOpen() && !file.Open(m_strPath, kReadFlags))
        return Failed(); // window, contents and base unchanged
    // A file that changed since the window first read it holds other bytes
    // than the report's: the window stays as it is.
    CFileStatus status;
    if (!file.GetStatus(status))
        return Failed();
    if (!m_bHasFileStatus) {
        m_fileStatus = status;
        m_bHasFileStatus = true;
    } else if (status != m_fileStatus) {
        return Failed();
    }

    const int base = BaseFor(bodyOffset);

    // From here on the window's bytes no longer match m_nWindowBase until
    // the read has completed.
    m_bWindowValid = false;
    std::size_t got = 0;
    try {
        file.Seek(static_cast<std::int64_t>(m_nBodyStart) + base, CFile::begin);
        got = file.Read(m_pBodyWindow, static_cast<std::size_t>(m_nWindowSize));
    } catch (const CFileException&) {
        return Failed(); // the window holds no body bytes until the next move
    }
    ++m_nReads;
    CSecurityObj security;
    security.Decipher(m_pBodyWindow, m_nWindowSize, CRYPT_XOR, m_pKey);
    // A short read (past the end of the file) leaves zeros, not the bytes
    // of the previous window.
    std::fill(m_pBodyWindow + got, m_pBodyWindow + m_nWindowSize, BYTE {0});
    own.Close();
    m_nWindowBase = base;
    m_bWindowValid = true;
    if (pMoved)
        *pMoved = true;
    return bodyOffset - base;
}

int ReportBodyWindow::BaseFor(int bodyOffset) const
{
    const int base = bodyOffset / kWindowStep * kWindowStep;
    // The last base is the first step at which the window reaches the end
    // of the body, so that every body byte can be brought into the window.
    // Where the body minus the window is a whole number of steps this is
    // the last base at which the window lies wholly inside the body.
    const int spare = m_nBodyLength - m_nWindowSize;
    const int lastBase = spare > 0 ? (spare + kWindowStep - 1) / kWindowStep * kWindowStep : 0;
    return base > lastBase ? lastBase : base;
}

int ReportBodyWindow::Failed()
{
    if (m_onFailure)
        m_onFailure();
    return 0;
}

bool ReportBodyWindow::Bring(int bodyOffset, int count, int keepFrom)
{
    if (bodyOffset < 0 || count < 0 || static_cast<std::int64_t>(bodyOffset) + count > m_nBodyLength)
        return false;
    return MoveTo(KeepTarget(bodyOffset, count, keepFrom)) && Holds(bodyOffset, count);
}

int ReportBodyWindow::KeepTarget(int bodyOffset, int count, int keepFrom) const
{
    if (keepFrom < 0 || keepFrom > bodyOffset)
        return bodyOffset;
    const std::int64_t keptEnd = static_cast<std::int64_t>(BaseFor(keepFrom)) + m_nWindowSize;
    return keptEnd >= static_cast<std::int64_t>(bodyOffset) + count ? keepFrom : bodyOffset;
}

} // namespace klr
