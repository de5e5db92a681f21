// The frame services documents, views and dialogs are made with: a report
// view needs no application object, only the services it is handed; the
// application's own services reach its main frame while there is one and
// leave it alone once it is gone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>

#include <map>
#include <string>
#include <utility>

#include "Commands.h"
#include "FrameServices.h"
#include "ReportViewFixture.h"
#include "WinApp.h"

namespace {

using namespace klrtest;

// Frame services that keep what they are told, over a main frame that
// exists but has no menus, no quick-find box and no window.
class RecordingFrameServices : public klr::FrameServices {
public:
    void SetOrientation(int nOrientation) override { orientation = nOrientation; }
    int DoPrintDialog(CPrintDialog*) override { return IDCANCEL; }
    bool GetPrinterDeviceDefaults(PRINTDLG*) override { return false; }
    bool PrintAndExit() const override { return false; }
    void SetExitCode(int) override { }
    int NumPreviewPages() const override { return previewPages; }
    void SetNumPreviewPages(int nPages) override { previewPages = nPages; }
    void EnableMainWindow(bool) override { }
    void SetPreviewLock(bool) override { }
    void SetMessageText(const std::string&) override { }
    bool DispatchCommand(UINT) override { return false; }

    bool HasMainFrame() const override { return true; }
    QWidget* MainWindow() override { return nullptr; }
    void SetToolbarType(int nType) override { toolbarType = nType; }
    void SetPaneText(int nPane, const std::string& text, bool bUpdate) override { panes[nPane] = {text, bUpdate}; }
    void AddToFindHistory(const std::string&) override { }
    void FillFindCombo(QComboBox*) override { }
    QComboBox* QuickFindBox() override { return nullptr; }
    bool RealSize() const override { return realSize; }
    void SetRealSize(bool bRealSize) override { realSize = bRealSize; }
    int UnitsPerInch() const override { return unitsPerInch; }
    void SetUnitsPerInch(int nUnitsPerInch) override { unitsPerInch = nUnitsPerInch; }
    bool WriteProfileString(const char* section, const char* entry, const char* value) override
    {
        profile[std::string(section) + "/" + entry] = value;
        return true;
    }
    QMenu* ContextMenu() override { return nullptr; }
    void UpdateCommandUI() override { }
    bool HasCommandHandler(UINT) const override { return false; }

    int orientation = -1;
    int previewPages = 0;
    int toolbarType = 0;
    std::map<int, std::pair<std::string, bool>> panes; // text, drawn at once
    bool realSize = false;
    int unitsPerInch = 0;
    std::map<std::string, std::string> profile;
};

TEST(FrameServices, AReportViewNeedsNoApplicationObject)
{
    ASSERT_EQ(AfxGetApp(), nullptr);
    RecordingFrameServices frame;
    FakeViewServices services;
    CDornickDoc doc(frame);
    doc.m_pReport->Load(fixture::Write(PagesReport(1, Pages(3)), "no-application.klr"));
    CDornickView view(services, frame, nullptr);
    doc.AddView(&view);
    view.resize(750, 600);
    view.OnInitialUpdate();
    EXPECT_EQ(frame.toolbarType, 1);

    // The paint draws at the fitted size and names the last page drawn.
    ReportViewTest::Paint(&view);
    EXPECT_EQ(frame.unitsPerInch, 1440);
    EXPECT_EQ(frame.panes[1], (std::pair<std::string, bool> {" 1/3 ", false}));

    // Real size is the frame's, kept in its profile.
    ASSERT_TRUE(view.OnCommand(ID_VIEW_REAL_SIZE));
    EXPECT_TRUE(frame.realSize);
    EXPECT_EQ(frame.unitsPerInch, 1440);
    EXPECT_EQ(frame.profile["VIEW/SIZE"], "TRUE");

    // Without a context menu a right click shows none.
    view.OnRButtonDown(0, POINT {10, 10});
}

class AppFrameServices : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        Start();
    }
};

TEST_F(AppFrameServices, ReachTheMainFrameWhileThereIsOne)
{
    klr::FrameServices& s = AppServices();
    ASSERT_TRUE(s.HasMainFrame());
    EXPECT_EQ(s.MainWindow(), Frame());
    s.SetToolbarType(3);
    EXPECT_EQ(Frame()->m_nToolbarType, 3);
    s.SetPaneText(1, " 4/9 ", true);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(1), " 4/9 ");
    EXPECT_EQ(s.QuickFindBox(), Frame()->m_wndToolBar.m_wndQuickFind);
    EXPECT_EQ(s.ContextMenu(), Frame()->GetMenus(IDR_CONTEXT).front());
    s.EnableMainWindow(false);
    EXPECT_FALSE(Frame()->isEnabled());
    s.EnableMainWindow(true);
    EXPECT_TRUE(Frame()->isEnabled());

    // Once the main frame is gone (the end of the session) nothing of it
    // is reached.
    Exit();
    EXPECT_FALSE(s.HasMainFrame());
    EXPECT_EQ(s.MainWindow(), nullptr);
    EXPECT_EQ(s.QuickFindBox(), nullptr);
    EXPECT_EQ(s.ContextMenu(), nullptr);
    EXPECT_FALSE(s.DispatchCommand(ID_FILE_PRINT));
    EXPECT_FALSE(s.HasCommandHandler(ID_HELP));
    s.SetToolbarType(1);
    s.SetPaneText(1, "gone", true);
    s.SetPreviewLock(true);
    s.SetMessageText("gone");
    s.EnableMainWindow(false);
}

} // namespace
