// The body window of a report: a deciphered window of at most 65504 bytes
// onto the body, read from the report file, that moves over the body in
// steps of 32 bytes. The body is never held whole. The page walkers and
// the repaginations read the body only through it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "File.h"
#include "WinTypes.h"

namespace klr {

class ReportBodyWindow {
public:
    static constexpr int kMaxWindowSize = 65504;
    static constexpr int kWindowStep = 32;

    // The window onto the body of the file at path, which starts at
    // bodyStart and is deciphered under the 16-byte key. The three are the
    // report's own and are read at every load and move.
    ReportBodyWindow(const std::string& path, const int& bodyStart, const BYTE* key);
    ReportBodyWindow(const ReportBodyWindow&) = delete;
    ReportBodyWindow& operator=(const ReportBodyWindow&) = delete;

    // Makes and fills the first window from the body's length in the file;
    // no window for an empty body.
    void Load();
    // Moves the window so that it holds bodyOffset and returns bodyOffset's
    // position in the window. Returns 0 when the window could not be moved
    // (no window, a negative offset, the file cannot be opened or read, or
    // it changed since the load: its size, time or identity differ). *pMoved
    // tells whether the window was (re)loaded, so that a walker can tell a
    // failure from an offset on a 32-byte boundary. Where the file is to
    // blame, the failure handler is called; a file that cannot be opened or
    // has changed leaves the window, its bytes and its base as they were.
    int LoadAt(int bodyOffset, bool* pMoved);
    // The same, telling only whether the window was (re)loaded.
    bool MoveTo(int bodyOffset)
    {
        bool moved = false;
        LoadAt(bodyOffset, &moved);
        return moved;
    }

    // While a Reading of the window lives, its moves read through one open
    // file instead of opening the file for each move: a walk over the
    // whole body. The file is opened at the first move and checked at
    // each as LoadAt checks it (its size and time as at the load; a file
    // put in its place meanwhile is found by the next move outside the
    // reading). Readings may nest.
    class Reading {
    public:
        explicit Reading(ReportBodyWindow& window) : m_window(window) { ++m_window.m_nReadings; }
        ~Reading()
        {
            if (--m_window.m_nReadings == 0)
                m_window.m_keptFile.Close();
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        ReportBodyWindow& m_window;
    };

    // Called at every move that fails through the file (see LoadAt); the
    // window itself never reports anything.
    void SetFailureHandler(std::function<void()> handler) { m_onFailure = std::move(handler); }

    // Whether the window was made (a report with a body).
    bool IsLoaded() const { return m_pBodyWindow != nullptr; }
    // Whether the window's bytes are those of the body at Base(): false
    // from a reload that failed part-way until the next successful one.
    bool IsValid() const { return m_bWindowValid; }
    // True when the body bytes [bodyOffset, bodyOffset + count) are in the
    // current window and hold the body's bytes.
    bool Holds(int bodyOffset, int count) const
    {
        if (!m_pBodyWindow || !m_bWindowValid || count < 0)
            return false;
        const std::int64_t from = bodyOffset;
        const std::int64_t to = from + count;
        return from >= m_nWindowBase && to <= static_cast<std::int64_t>(m_nWindowBase) + m_nWindowSize &&
            to <= m_nBodyLength;
    }
    // Brings the body bytes [bodyOffset, bodyOffset + count) into the
    // window, moving it to bodyOffset when needed; false when they cannot
    // be had (no window, outside the body, a failed move).
    bool BringIn(int bodyOffset, int count) { return Holds(bodyOffset, count) || Bring(bodyOffset, count, -1); }
    // The same for a walk that may come back to keepFrom (at or before
    // bodyOffset): a move puts the window at keepFrom when it then holds
    // the bytes, so that the walk finds keepFrom's bytes without reading
    // the window again. A negative keepFrom moves to bodyOffset.
    bool BringIn(int bodyOffset, int count, int keepFrom)
    {
        return Holds(bodyOffset, count) || Bring(bodyOffset, count, keepFrom);
    }
    // Where such a move puts the window: keepFrom when a window there holds
    // [bodyOffset, bodyOffset + count), else bodyOffset.
    int KeepTarget(int bodyOffset, int count, int keepFrom) const;
    // The base that a move to bodyOffset gives the window.
    int BaseFor(int bodyOffset) const;
    // The window's bytes from bodyOffset on (only valid where Holds says so).
    const BYTE* At(int bodyOffset) const { return m_pBodyWindow + (bodyOffset - m_nWindowBase); }
    // The window's WindowSize() bytes; null until the window was made.
    const BYTE* Data() const { return m_pBodyWindow; }
    // Body offset of the window's first byte, a multiple of 32.
    int Base() const { return m_nWindowBase; }
    // Size of the window in bytes.
    int WindowSize() const { return m_nWindowSize; }
    // Length of the body in bytes.
    int BodyLength() const { return m_nBodyLength; }
    // How many times the window was filled from the file.
    long long ReadCount() const { return m_nReads; }

private:
    const std::string& m_strPath;
    const int& m_nBodyStart;
    const BYTE* m_pKey;

    int m_nBodyLength = 0;
    int m_nWindowBase = 0;
    int m_nWindowSize = 0;
    BYTE* m_pBodyWindow = nullptr; // the window's bytes; null until loaded
    std::vector<BYTE> m_hBodyWindow; // storage of the window
    bool m_bWindowValid = false; // the window's bytes are those of m_nWindowBase
    long long m_nReads = 0;
    CFileStatus m_fileStatus; // the file as the window first read it
    bool m_bHasFileStatus = false;
    std::function<void()> m_onFailure;
    int m_nReadings = 0; // Readings alive
    CFile m_keptFile; // the file a Reading reads through, once opened

    // A move failed through the file: tells the handler; returns 0.
    int Failed();
    // BringIn where the window does not hold the bytes: moves it.
    bool Bring(int bodyOffset, int count, int keepFrom);
};

} // namespace klr
