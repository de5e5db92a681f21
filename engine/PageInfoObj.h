// The page table: pages by 16-bit number, each with a stored copy of its
// body range, top, height and number (the file's layout) and a working copy
// that the repaginations rewrite.
#pragma once
#include <memory>
#include <vector>

#include "WinTypes.h"

class CPageInfoObj {
public:
    // Parses a page record payload. A payload below 30 bytes shows
    // "Invalid page size !!" and leaves the object unchanged. Returns the
    // length (0 for a NULL payload).
    short Parse(const BYTE* payload, WORD length);

    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nTop = 0;
    WORD m_nHeight = 0;
    WORD m_nNumber = 0;
    int m_nWorkStart = 0;
    int m_nWorkEnd = 0;
    int m_nWorkTop = 0;
    WORD m_nWorkHeight = 0;
    WORD m_nWorkNumber = 0;
    WORD m_nWorkOrientation = 1; // 1 portrait, 0 landscape
    WORD m_nOrientation = 1;
    // Body offset of the last text run before the working start, which a
    // border that opens the working page is judged by; -1 for none.
    int m_nWorkRunBefore = -1;
};

class CPageInfoMap {
public:
    // A page of the table: one of its own (deleted with it) or one of a
    // block of pages added together (the block goes with the table).
    struct PageDelete {
        bool own = true;
        void operator()(CPageInfoObj* p) const
        {
            if (own)
                delete p;
        }
    };
    // Pages by number: slot k holds page k or nothing.
    using Map = std::vector<std::unique_ptr<CPageInfoObj, PageDelete>>;

    CPageInfoMap();
    ~CPageInfoMap();
    CPageInfoMap(const CPageInfoMap&) = delete;
    CPageInfoMap& operator=(const CPageInfoMap&) = delete;

    // Stores a copy of pPage under its stored number; true when it
    // replaced a page of that number.
    bool AddPage(const CPageInfoObj* pPage);
    // Stores copies of the pages in their order, as AddPage one after the
    // other would, in one block of memory (the load's many pages).
    void AddPages(std::vector<CPageInfoObj>&& pages);
    CPageInfoObj* GetPage(WORD number) const;
    // Deletes the pages after page n.
    void TruncateAfter(int n);
    // The page of the working layout that holds y (count 0: up to the
    // highest page).
    WORD PageAtPosition(int y, WORD count) const;
    // True when some page 1 to m_nMaxPage is landscape in the working layout.
    bool HasLandscapePage() const;
    // The number of pages stored.
    int GetCount() const;
    void RemoveAll();

    std::unique_ptr<Map> m_pMap;
    WORD m_nMaxPage = 0;

private:
    // Removes page k; true when there was one.
    bool Drop(WORD k);
    // Stores page under its stored number, in place of any page there;
    // true when it replaced one.
    bool Store(std::unique_ptr<CPageInfoObj, PageDelete> page);
    // The blocks of AddPages, which the slots of their pages point into.
    std::vector<std::vector<CPageInfoObj>> m_blocks;
};
