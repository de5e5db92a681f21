// The find steps the report views share: where a search starts, the
// search with its "Text not found" retries, the hit remembered in the
// document and scrolled into view; the Find command with its dialog, Find
// next and the quick find. The views give their geometry, their
// generation's text search and their scrolling; the document type only
// needs the find-state fields m_strFind, m_nFindY, m_nFindScrollY,
// m_bFindUp, m_bMatchCase, m_nFoundRun and m_nFoundPos.
#pragma once
#include <functional>
#include <string>

#include "DornickApp.h"
#include "FindDlg.h"
#include "Gdi.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "TextObj.h"

namespace klr {

// What a view reads of itself before a search. Scroll positions are
// device pixels.
struct FindGeometry {
    int nScrollY = 0; // S: the scroll position's y
    int nScrollHeight = 0; // Ht: height of the total scroll size
    int nDeviceScrollY = 0; // D: the device scroll position's y
    int nScrollLimit = 0; // E: the last vertical position of the range
    int nClientHeight = 0; // h: the client height, device pixels
    double dScale = 0.0; // device pixels per report unit; 0 before the first drawing
    int nReportBottom = 0; // report y of the report's end (a search start before the first drawing)
};

// How the generations' views differ.
struct FindVariant {
    bool bScrollOnlyWhenTaller; // scroll to a hit only when the report is taller than the window
    const char* pszNotFound; // the miss's message
};
inline constexpr FindVariant kFindTech10 {false, "Text not found\n"};
inline constexpr FindVariant kFindTech16 {true, "Text not found"};
inline constexpr FindVariant kFindTech20 {false, "Text not found\n"};
inline constexpr FindVariant kFindTech35 = kFindTech10;

// The generation's text search under the document's filter: text, start
// y, out run and position, letter case, upward.
using FindSearch = std::function<int(const std::string&, int, int*, int*, BOOL, BOOL)>;

// Report y of a scroll position (the window's top edge), never above 0;
// 0 before the first drawing.
int ReportYOfScroll(const FindGeometry& g, int scrollY);
// Scroll position of a report y.
int ScrollOfReportY(const FindGeometry& g, int reportY);
// The start of a search: the last hit while the view still shows it (at
// its top, at the end of the range, or with the whole report in the
// window), else the window's top edge; so find next always moves on.
int FindStartY(const FindGeometry& g, int nFindY, int nFindScrollY);
// The start of a search after "Retry": the report's top downward, the
// bottom of the scroll range upward.
int FindRetryStartY(const FindGeometry& g, BOOL bFindUp);

// Searches text in a view and remembers the outcome in doc's find state.
// scrollTo moves the view (its own clamping applies), redraw repaints it
// at once. Returns the hit's report y, FIND_NOT_FOUND when the reader
// cancelled after a miss, 0 for an empty text.
template <class Doc>
int FindInView(Doc& doc, const std::string& text, const FindGeometry& g, const FindVariant& v, const FindSearch& search,
               const std::function<void(int)>& scrollTo, const std::function<void()>& redraw)
{
    if (text.empty() || !search)
        return 0;
    int start = FindStartY(g, doc.m_nFindY, doc.m_nFindScrollY);
    for (;;) {
        int run = 0, pos = 0;
        const int r = search(text, start, &run, &pos, doc.m_bMatchCase, doc.m_bFindUp);
        if (r != FIND_NOT_FOUND) {
            doc.m_strFind = text;
            doc.m_nFindY = r;
            doc.m_nFoundRun = run;
            doc.m_nFoundPos = pos;
            if (g.dScale != 0.0) {
                const int y = ScrollOfReportY(g, r);
                doc.m_nFindScrollY = y;
                if (!v.bScrollOnlyWhenTaller || g.nScrollHeight > g.nClientHeight)
                    if (scrollTo)
                        scrollTo(y);
                if (redraw)
                    redraw();
            }
            return r;
        }
        doc.m_nFoundRun = -1;
        doc.m_nFoundPos = 0;
        // Only Retry searches again: any other answer ends the search as Cancel.
        if (AfxMessageBox(v.pszNotFound, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return FIND_NOT_FOUND;
        start = FindRetryStartY(g, doc.m_bFindUp);
    }
}

// The quick-find box of the main frame, or nullptr.
QComboBox* QuickFindBox();

// Find command: the Find dialog; on IDOK the quick-find box shows the new
// history, the document takes the direction and letter case, and find runs
// with the text.
template <class Doc>
void OnEditFind(Doc& doc, const std::function<int(const std::string&)>& find)
{
    auto* dlg = new CFindDlg(nullptr);
    if (dlg->DoModal() != IDOK) {
        delete dlg;
        return;
    }
    if (CDornickApp* app = DornickGetApp())
        if (QComboBox* box = QuickFindBox()) {
            app->FillFindCombo(box);
            box->setCurrentIndex(0);
        }
    doc.m_bMatchCase = dlg->m_bMatchCase;
    doc.m_bFindUp = dlg->m_nDirection == 0 ? 1 : 0;
    const std::string text = dlg->m_strFindWhat;
    delete dlg;
    if (find)
        find(text);
}

// Find next: the document's last text found, as last set.
template <class Doc>
void OnEditFindNext(Doc& doc, const std::function<int(const std::string&)>& find)
{
    if (find)
        find(doc.m_strFind);
}

// The quick find of a view: downward, letter case ignored, and so for
// Find next afterwards.
template <class Doc>
void OnQuickFind(Doc& doc, const std::string& text, const std::function<int(const std::string&)>& find)
{
    doc.m_bMatchCase = 0;
    doc.m_bFindUp = 0;
    if (find)
        find(text);
}

} // namespace klr
