// A report whose file changes, is cut or goes while it is open: the reader
// is told once, what is shown stays, and the program goes on.
#include <QApplication>
#include <QTest>

#include <cstdio>
#include <functional>

#include "DornickDoc.h"
#include "ReportDocument.h"
#include "ReportScrollView.h"
#include "ReportViewFind.h"
#include "ReportWait.h"
#include "RichReport.h"
#include "TextObj.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

const char kChanged[] = "The report file has changed or can no longer be read.";

class ReportFileChangeTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        m_previousWait = klr::SetRetryWait([](int) {});
        Start();
    }
    void TearDown() override
    {
        klr::SetRetryWait(m_previousWait);
        ViewerFixture::TearDown();
    }
    // A report whose body is several windows long; its last page is found
    // only past the first window.
    klrtest::Bytes WriteLongReport(const std::string& path, int pages = 1000) const
    {
        klrtest::RichReportOptions options;
        options.pages = pages;
        options.extraRunsPerPage = 4;
        klrtest::ReportOffsets offsets;
        klrtest::Bytes bytes = klrtest::WriteRichReport(path, options, nullptr, &offsets);
        EXPECT_GT(bytes.size() - offsets.bodyStart, 3u * 65504u);
        return bytes;
    }
    static CReportScrollView* ViewOf(CDocument* doc)
    {
        return doc ? dynamic_cast<CReportScrollView*>(doc->GetFirstView()) : nullptr;
    }
    klr::RetryWait m_previousWait;
};

TEST_F(ReportFileChangeTest, AChangedReportIsToldOnceAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&, const klrtest::Bytes&)> change;
    } cases[] = {
        {"cut to half",
         [](const std::string& p, const klrtest::Bytes& b) {
             klrtest::WriteFile(p, klrtest::Bytes(b.begin(), b.begin() + b.size() / 2));
         }},
        {"emptied", [](const std::string& p, const klrtest::Bytes&) { klrtest::WriteFile(p, klrtest::Bytes {}); }},
        {"replaced by another report",
         [](const std::string& p, const klrtest::Bytes&) {
             klrtest::RichReportOptions other;
             other.pages = 200;
             klrtest::WriteRichReport(p + ".new", other);
             std::rename((p + ".new").c_str(), p.c_str());
         }},
        {"removed", [](const std::string& p, const klrtest::Bytes&) { std::remove(p.c_str()); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        const std::string path = (m_dir / ("long" + std::to_string(++n) + ".KLR")).string();
        const klrtest::Bytes bytes = WriteLongReport(path);
        CDocument* doc = m_app->OpenDocumentFile(path);
        CReportScrollView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        const QImage top = view->grab().toImage();
        QApplication::processEvents();
        ASSERT_TRUE(m_messages.empty());

        c.change(path, bytes);
        // The screen as it is paints as before; far down the window cannot
        // move, and the reader is told once, after the paint.
        EXPECT_EQ(view->grab().toImage(), top);
        QTest::keyClick(view, Qt::Key_End);
        view->grab();
        EXPECT_TRUE(m_messages.empty()); // not from inside the paint
        QApplication::processEvents();
        const std::vector<std::string> told {std::string(kChanged) + "\n" + path};
        EXPECT_EQ(m_messages, told);
        QTest::keyClick(view, Qt::Key_Home);
        EXPECT_EQ(view->grab().toImage(), top); // what the window holds still shows
        QTest::keyClick(view, Qt::Key_End);
        view->grab();
        QApplication::processEvents();
        EXPECT_EQ(m_messages, told);

        // A search that cannot read the report says so, not "Text not found".
        m_messages.clear();
        EXPECT_EQ(klr::FindInReportView(view, "no such text"), FIND_NOT_FOUND);
        QApplication::processEvents();
        EXPECT_EQ(m_messages, told);

        // The report window stays and closes as any other.
        EXPECT_EQ(ViewOf(doc), view);
        doc->OnCloseDocument();
        QApplication::processEvents();
    }
}

TEST_F(ReportFileChangeTest, AnUnchangedReportSaysNothing)
{
    const std::string path = (m_dir / "long.KLR").string();
    WriteLongReport(path);
    CReportScrollView* view = ViewOf(m_app->OpenDocumentFile(path));
    ASSERT_NE(view, nullptr);
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(view, key);
        view->grab();
    }
    EXPECT_EQ(klr::FindInReportView(view, "no such text"), FIND_NOT_FOUND);
    QApplication::processEvents();
    EXPECT_EQ(m_messages, std::vector<std::string> {"Text not found\n"});
}

} // namespace
