// The in-memory model of one open report file: header, font table, page
// table, level tree, the working record objects the page walkers parse
// into, the file key, the deciphered page-header and page-end blocks, and
// the body window (klr::ReportBodyWindow) that moves over the body.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BorderObj.h"
#include "DocObj.h"
#include "FntObj.h"
#include "Generation.h"
#include "LevelObj.h"
#include "PageInfoObj.h"
#include "ParagObj.h"
#include "PictureObj.h"
#include "ReportBodyWindow.h"
#include "ReportLayout.h"
#include "ReportRequests.h"
#include "TextObj.h"
#include "WinTypes.h"

class CDC;
class CFile;

class CKlRepObj {
public:
    static constexpr int kMaxWindowSize = klr::ReportBodyWindow::kMaxWindowSize;
    static constexpr int kWindowStep = klr::ReportBodyWindow::kWindowStep;

    CKlRepObj();
    // Virtual: a report of any generation is deleted through this class.
    virtual ~CKlRepObj();
    // The generation whose rules this object reads, draws, searches and
    // repaginates the report by (tech 10 here; each generation's class
    // says its own).
    virtual klr::Generation Generation() const { return klr::Generation::Tech10; }
    CKlRepObj(const CKlRepObj&) = delete;
    CKlRepObj& operator=(const CKlRepObj&) = delete;

    // Loads the report at path (an empty path loads the file named before):
    // file key, header, resources, both blocks, levels, first body window.
    // Nothing is loaded when the file cannot be opened or its first byte is
    // not 1. File read errors throw CFileException. A generation's object
    // loads what is its own too (tech 20: its operations).
    virtual void Load(const std::string& path);
    // Reads and deciphers the key block into m_fileKey (files of 24 bytes
    // or less keep the key as it is).
    void ReadFileKey();
    // Fills pLevels from the levels section.
    void LoadLevels(CLevelMap* pLevels);
    // The body window's first load (no window for an empty body), its move
    // to hold bodyOffset (bodyOffset's position in it, 0 when it did not
    // move; *pMoved tells which) and its range check, as ReportBodyWindow's
    // Load, LoadAt and Holds.
    void LoadBodyWindow() { m_bodyWindow.Load(); }
    int LoadBodyWindowAt(int bodyOffset) { return m_bodyWindow.LoadAt(bodyOffset, nullptr); }
    int LoadBodyWindowAt(int bodyOffset, bool* pMoved) { return m_bodyWindow.LoadAt(bodyOffset, pMoved); }
    bool WindowHolds(int bodyOffset, int count) const { return m_bodyWindow.Holds(bodyOffset, count); }
    // Called whenever a move of the body window fails through the file (it
    // has gone, changed since the load or cannot be read); the walks go on
    // with what the window holds.
    void SetBodyReadFailureHandler(std::function<void()> handler)
    {
        m_bodyWindow.SetFailureHandler(std::move(handler));
    }

    // Filter predicates of tech 10 and 35 (KlRepObjFilter.cpp) and the
    // repagination under a filter (KlRepObjApplyFilter.cpp).
    static bool MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                            int bActionFrame, int bExtract, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, const int* pObjectLevels, int oActionFrame, int oOnExtractFirstPage);
    static bool MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                                int bActionFrame, int bExtract, const CTextObj* pRun);
    static bool IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                                   short nPage);
    int ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bActionFrame,
                    const int* pLevels, int nSectionLevel);

    // The deciphered page-header and page-end blocks (empty when absent).
    klr::ByteSpan HeaderBlock() const;
    klr::ByteSpan PageEndBlock() const;

    // Placeholder fields, page-header and page-end blocks, page drawing and
    // text search of tech 10 and 35 (engine/KlRepObjFields.cpp,
    // KlRepObjBlocks.cpp, KlRepObjDraw.cpp, KlRepObjFind.cpp). Tech 16 uses
    // SubstituteField, DrawHeaderBlock and DrawPageEndBlock of this class.
    void SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                         BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                         BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                         BOOL bOfficialReport);
    short DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                          const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                          BOOL bNonRegularControl, BOOL bOfficialReport);
    short DrawPageEndBlock(CDC* pDC, BOOL bScreen, int nFoundRun, short nFoundPos, short nFindLength, short yStart);
    int FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    short DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                   BOOL bWithoutObservation, BOOL bNotPresented, BOOL bActionFrame, int nFoundRun, short nFoundPos,
                   short nFindLength, const int* nLevelFilter, short nUnitsPerInch);
    int FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented,
                 BOOL bActionFrame, const int* nLevelFilter, int* pFoundRun, int* pFoundPos, BOOL bMatchCase,
                 BOOL bFindUp);
    // The same operations taking one request value each; the forms above
    // hand their arguments on to these. A block search takes the page's
    // search request with the page's report top and working number.
    void SubstituteField(CTextObj* pText, int nPos, const klr::FieldRequest& request);
    short DrawHeaderBlock(const klr::BlockRequest& request);
    int FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun, int* pFoundPos,
                          int* pFoundX = nullptr);
    short DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& request);
    int FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX = nullptr);
    int ApplyFilter(const klr::FilterState& filter);

    // Read-only views of the model for code outside the engine, which
    // changes the report only through its operations.
    const CDocObj& Doc() const { return *m_pDoc; }
    const CPageInfoMap& Pages() const { return *m_pPages; }
    const CLevelMap& Levels() const { return *m_pLevels; }
    // Whether a body window was loaded (a report with a body).
    bool HasBodyWindow() const { return m_bodyWindow.IsLoaded(); }
    // The body window, which the page walkers read and move.
    const klr::ReportBodyWindow& BodyWindow() const { return m_bodyWindow; }
    klr::ReportBodyWindow& BodyWindow() { return m_bodyWindow; }

    // The model. The record objects are made with the report and live as
    // long as it does.
    std::string m_strPath;
    const std::unique_ptr<CDocObj> m_pDoc;
    const std::unique_ptr<CFntMap> m_pFonts;
    const std::unique_ptr<CPageInfoMap> m_pPages;
    const std::unique_ptr<CParagObj> m_pParag;
    const std::unique_ptr<CTextObj> m_pText;
    const std::unique_ptr<CBorderObj> m_pBorder;
    const std::unique_ptr<CPictureObj> m_pPicture;
    const std::unique_ptr<CLevelMap> m_pLevels;
    BYTE m_fileKey[16] = {};
    std::vector<BYTE> m_hHeaderBlock; // deciphered page-header block
    std::vector<BYTE> m_hPageEndBlock; // deciphered page-end block
    std::array<std::string, 6> m_strLevelFilterLine;
    int m_nLeadPortraitPages = 0;

protected:
    // Reads the section [start, end) of the file into out, clipped to the
    // file, and deciphers it with type under the file key; out holds only
    // the bytes read. False (out empty) when the section is absent, lies
    // outside the file or cannot be read or allocated.
    bool ReadSection(std::int32_t start, std::int32_t end, int type, std::vector<BYTE>& out);
    // Reads and deciphers the typed section [start, end) of a loaded file
    // into out (the levels and operations sections); false when there is
    // none or it cannot be read.
    bool ReadTypedSection(std::int32_t start, std::int32_t end, std::vector<BYTE>& out);
    // Walks a typed section: it must start with a record of type; each
    // record of that type is parsed into one scratch Record and handed to
    // add(scratch) when the parser used bytes; of a record of another type
    // only the head is skipped (its payload is read as further records); a
    // record running past the section ends the walk.
    template <class Record, class Add>
    void LoadTypedSection(std::int32_t start, std::int32_t end, BYTE type, Add&& add)
    {
        std::vector<BYTE> section;
        if (!ReadTypedSection(start, end, section))
            return;
        klr::RecordCursor cursor(section.data(), static_cast<int>(section.size()));
        if (cursor.PeekType() != type)
            return;
        Record scratch;
        klr::RecordHead head;
        while (!cursor.AtEnd() && cursor.PeekHead(head) && head.length >= 0) {
            if (head.type != type) {
                cursor.Advance(klr::kRecordHeadSize);
                continue;
            }
            if (!cursor.RecordFits(head))
                break;
            const klr::ByteSpan payload = cursor.Payload(head);
            const short used = scratch.Parse(payload.Data(), static_cast<WORD>(payload.Size()));
            cursor.Advance(klr::kRecordHeadSize + used);
            if (used > 0)
                add(scratch);
        }
    }

private:
    // Reads the body of m_strPath from the header's body start under
    // m_fileKey, whichever they are at the time; declared after them.
    klr::ReportBodyWindow m_bodyWindow;

    static bool ReadSectionFrom(CFile& file, std::int64_t fileLength, std::int32_t start, std::int32_t end,
                                std::vector<BYTE>& out);
    void ReadResources(CFile& file, std::int64_t fileLength, int headerLength);
    void ReadBlock(CFile& file, std::int64_t fileLength, std::int32_t start, std::int32_t end, std::vector<BYTE>& out);
};
