// Report views on writer-built reports: a started application (main frame,
// status bar, tool bar) and views made on their own, sized at will, each on
// a document whose report was loaded from a fixture file.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../engine/PageFixture.h"
#include "Commands.h"
#include "Document.h"
#include "DornickView.h"
#include "DornickView16.h"
#include "DornickView20.h"
#include "DornickView35.h"
#include "ReportViewServices.h"
#include "ViewerFixture.h"

namespace klrtest {

// The services a test hands its views. A dialog or pop-up no test set up
// fails the test; a command without a handler set does nothing (Close
// closes the document); the wheel takes the desktop's lines unless set.
class FakeViewServices : public klr::ReportViewServices {
public:
    std::function<int(const CKlRepObj& report, int* pResult)> filterDialog;
    std::function<int(const COperationMap& operations, WORD* pCode)> operationTypeDialog;
    std::map<UINT, std::function<void(CReportScrollView*)>> commands;
    std::function<void(CReportScrollView*, const std::string&)> quickFind;
    std::function<QAction*(QMenu* pMenu, const QPoint& screenPos)> trackPopup;
    std::function<UINT()> wheelScrollLines;

    int FilterDialog(const CKlRepObj& report, int* pResult) override
    {
        if (filterDialog)
            return filterDialog(report, pResult);
        ADD_FAILURE() << "the filter dialog was not expected";
        return IDCANCEL;
    }
    int OperationTypeDialog(const COperationMap& operations, WORD* pCode) override
    {
        if (operationTypeDialog)
            return operationTypeDialog(operations, pCode);
        ADD_FAILURE() << "the operation-type dialog was not expected";
        return IDCANCEL;
    }
    void EditFind(CReportScrollView& view) override { Run(ID_EDIT_FIND, view); }
    void EditFindNext(CReportScrollView& view) override { Run(ID_EDIT_FIND_NEXT, view); }
    void QuickFind(CReportScrollView& view, const std::string& text) override
    {
        if (quickFind)
            quickFind(&view, text);
    }
    void FilePrint(CReportScrollView& view) override { Run(ID_FILE_PRINT, view); }
    void PrintTwoPages(CReportScrollView& view) override { Run(ID_FILE_PRINT_TWO_PAGES, view); }
    void FilePrintPreview(CReportScrollView& view) override { Run(ID_FILE_PRINT_PREVIEW, view); }
    void FileClose(CReportScrollView& view) override
    {
        if (commands.count(ID_FILE_CLOSE))
            Run(ID_FILE_CLOSE, view);
        else if (CDocument* doc = view.GetDocument())
            doc->OnCloseDocument();
    }
    QAction* TrackPopup(QMenu* pMenu, const QPoint& screenPos) override
    {
        if (trackPopup)
            return trackPopup(pMenu, screenPos);
        ADD_FAILURE() << "the pop-up menu was not expected";
        return nullptr;
    }
    UINT WheelScrollLines() override
    {
        return wheelScrollLines ? wheelScrollLines() : static_cast<UINT>(QApplication::wheelScrollLines());
    }

private:
    void Run(UINT id, CReportScrollView& view)
    {
        auto it = commands.find(id);
        if (it != commands.end())
            it->second(&view);
    }
};

// One text run near the top of every page ("Row n"; even pages hold an
// object with observation, odd ones an object without), pages of the given
// heights.
inline fixture::Report PagesReport(WORD generation, const std::vector<int>& heights)
{
    fixture::Report r;
    r.generation = generation;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(2, 9, 7, "Harbour")};
    for (std::size_t p = 0; p < heights.size(); ++p) {
        fixture::Page page;
        page.height = heights[p];
        const bool obs = p % 2 == 0;
        page.records.push_back(fixture::Run("Row " + std::to_string(p + 1), 800, -1000, 6000, -1260,
                                            static_cast<int>(100 + p),
                                            static_cast<std::uint8_t>((obs ? 0x02 : 0x01) | 0x08), {7}));
        r.pages.push_back(page);
    }
    return r;
}

inline std::vector<int> Pages(int n, int height = 16838)
{
    return std::vector<int>(static_cast<std::size_t>(n), height);
}

// A document and its view, destroyed view first.
template <class TDoc, class TView>
struct DocView {
    std::unique_ptr<TDoc> doc;
    std::unique_ptr<TView> view;
    TDoc* operator->() const { return doc.get(); }
};

class ReportViewTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        Start();
    }
    // The services the views are made with.
    virtual klr::ReportViewServices& Services() { return m_services; }

    template <class TDoc, class TView>
    DocView<TDoc, TView> Make(const fixture::Report& report, int width = 750, int height = 600)
    {
        DocView<TDoc, TView> dv;
        dv.doc = std::make_unique<TDoc>(AppServices());
        dv.doc->m_pReport->Load(fixture::Write(report, "view" + std::to_string(++m_nFiles) + ".klr"));
        dv.view = std::make_unique<TView>(Services(), AppServices());
        dv.doc->AddView(dv.view.get());
        dv.view->resize(width, height);
        dv.view->OnInitialUpdate();
        return dv;
    }

public:
    // Paints the view once, as the window system would.
    static QImage Paint(CReportScrollView* view) { return view->grab().toImage(); }

protected:
    std::string Pane() const { return Frame()->m_wndStatusBar.GetPaneText(1); }

    int m_nFiles = 0;

public:
    FakeViewServices m_services;
};

// Dark pixels in a rectangle of the image.
inline int Ink(const QImage& img, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128)
                ++n;
        }
    return n;
}

} // namespace klrtest
