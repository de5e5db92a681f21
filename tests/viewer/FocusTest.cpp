// The keyboard focus: an opened report's view has it, so the quick-find box
// and Find next work at once, and it comes back where it was after the Find
// dialog and after a message box.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "Commands.h"
#include "DornickApp.h"
#include "ReportDocument.h"
#include "FindDlg.h"
#include "MessageBox.h"
#include "MultiDocTemplate.h"
#include "ReportScrollView.h"
#include "ReportWait.h"
#include "RichReport.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;

class FocusTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        m_previousWait = klr::SetRetryWait([](int) {});
        m_report = (m_dir / "report.KLR").string();
        klrtest::RichReportOptions options;
        options.pages = 5;
        klrtest::WriteRichReport(m_report, options);
    }
    void TearDown() override
    {
        klr::SetRetryWait(m_previousWait);
        ViewerFixture::TearDown();
    }
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static CView* ViewOf(CDocument* doc) { return doc ? doc->GetFirstView() : nullptr; }
    CView* Opened() const
    {
        CDocument* doc = m_app->FindTemplate(IDR_TECH10)->FindDocument(m_report);
        return doc ? doc->GetFirstView() : nullptr;
    }
    std::string m_report;
    klr::RetryWait m_previousWait;
};

TEST_F(FocusTest, AReportOpenedOnTheCommandLineOrLaterHasTheFocus)
{
    Start({m_report});
    Settle();
    CView* view = Opened();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(m_app->m_pCurrentView, view);
    // F3 reaches the view's Find next: after a quick find of a text the
    // report holds once, the next search misses.
    QComboBox* quick = Frame()->m_wndToolBar.m_wndQuickFind;
    quick->setEditText(QStringLiteral("XQ1002Z"));
    QTest::keyClick(quick->lineEdit(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(m_messages, std::vector<std::string> {"Text not found\n"});

    // A report opened later, while the quick-find box has the focus.
    const std::string second = (m_dir / "second.KLR").string();
    klrtest::WriteRichReport(second, klrtest::RichReportOptions {});
    Frame()->m_wndToolBar.m_wndQuickFind->setFocus(Qt::OtherFocusReason);
    Settle();
    CView* secondView = ViewOf(m_app->OpenDocumentFile(second));
    ASSERT_NE(secondView, nullptr);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), secondView);
    EXPECT_EQ(m_app->m_pCurrentView, secondView);
    // Brought to the front again, the first report's view has it.
    EXPECT_EQ(ViewOf(m_app->OpenDocumentFile(m_report)), view);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(m_app->m_pCurrentView, view);
}

TEST_F(FocusTest, TheQuickFindWorksAtOnceAlsoWhileTheWindowIsNotActive)
{
    // Where no window manager activates the window, the view of a report
    // just opened is the current view all the same: Enter in the quick-find
    // box searches it.
    Start();
    QApplication::setActiveWindow(nullptr);
    CView* view = ViewOf(m_app->OpenDocumentFile(m_report));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_app->m_pCurrentView, view);
    QComboBox* box = Frame()->m_wndToolBar.m_wndQuickFind;
    box->setEditText(QStringLiteral("XQ1003Z"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_app->m_strFindHistory[0], "XQ1003Z");
    auto* doc = static_cast<CReportScrollView*>(view)->GetReportDocument();
    EXPECT_EQ(doc->m_find.m_strFind, "XQ1003Z");
    EXPECT_NE(doc->m_find.m_nFoundRun, -1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FocusTest, TheFocusComesBackWhereItWasAfterTheFindDialogAndAMessageBox)
{
    Start({m_report});
    Frame()->activateWindow();
    Settle();
    CView* view = Opened();
    ASSERT_NE(view, nullptr);
    QComboBox* box = Frame()->m_wndToolBar.m_wndQuickFind;
    // The real message box, answered once it shows.
    SetMessageBoxHook(klr::ShowMessageBox);
    auto answerWhenShown = [] {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                if (auto* dlg = dynamic_cast<CFindDlg*>(modal))
                    dlg->reject();
                else if (auto* mb = qobject_cast<QMessageBox*>(modal))
                    mb->reject();
            }
        });
        timer->start();
    };
    for (QWidget* start : {static_cast<QWidget*>(view), static_cast<QWidget*>(box)}) {
        SCOPED_TRACE(start == view ? "from the view" : "from the quick-find box");
        start->setFocus(Qt::OtherFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), start);

        answerWhenShown();
        EXPECT_TRUE(Frame()->DispatchCommand(ID_EDIT_FIND));
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), start) << "after the Find dialog";
        EXPECT_EQ(QApplication::activeWindow(), Frame());

        answerWhenShown();
        AfxMessageBox("A message", MB_OK);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), start) << "after a message box";
        EXPECT_EQ(QApplication::activeWindow(), Frame());
    }
}

} // namespace
