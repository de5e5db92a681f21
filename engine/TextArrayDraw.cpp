// Drawing and searching the runs gathered in a CTextArray.
#include "TextObj.h"

#include "Cp1252.h"
#include "DC.h"

void CTextArray::DrawAll(CDC* pDC, CFntMap* pFonts, short xOffset, short nSpacingMode, short nTabCount,
                         const short* pTabs, BOOL bScreen, BOOL bNoAdvances, int nFoundRun, int nFoundPos,
                         int nFindLength)
{
    for (auto& run : m_pArray) {
        if (run)
            run->Draw(pDC, pFonts, xOffset, nSpacingMode, nTabCount, pTabs, bScreen, bNoAdvances, nFoundRun, nFoundPos,
                      nFindLength);
        // Frees the run but leaves its slot null, so the array keeps its size during the loop;
        // RemoveAll then drops the empty slots.
        run.reset(); // each run goes once it is drawn
    }
    RemoveAll();
}

int CTextArray::Find(const std::string& strFind, int yStart, int yPageTop, int* pFoundRun, int* pFoundPos,
                     BOOL bMatchCase, BOOL bFindUp, BOOL* pDone)
{
    BOOL localDone = 0;
    // A flag already nonzero on entry makes the loop skip every run, so the call returns
    // FIND_NOT_FOUND yet still empties the array.
    BOOL* done = pDone ? pDone : &localDone;
    int result = FIND_NOT_FOUND;
    for (const auto& run : m_pArray) {
        if (*done || !run)
            continue;
        const long long y = static_cast<long long>(yPageTop) + run->m_rect.top;
        // Searching up relies on runs arriving in descending y: with yStart 100 and hits at 300,
        // 200 and 100, 200 overwrites 300, then the run at 100 ends the search.
        if (bFindUp == 1 && y <= yStart) {
            *done = 1;
            continue;
        }
        if (bFindUp != 1 && y >= yStart)
            continue;
        const std::size_t at =
            bMatchCase ? run->m_strText.find(strFind) : klr::FindUpperCased1252(strFind, run->m_strText);
        if (at == std::string::npos)
            continue;
        result = static_cast<int>(y);
        if (pFoundRun)
            *pFoundRun = run->m_nRunId;
        if (pFoundPos)
            *pFoundPos = static_cast<int>(at);
        // An upward search goes on, since a later hit may lie nearer to yStart.
        if (bFindUp != 1)
            *done = 1;
    }
    RemoveAll();
    return result;
}
