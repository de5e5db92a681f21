// File names that are not UTF-8 (Latin-1 bytes): the viewer keeps the
// name's bytes for every file operation, whatever its text shows.
#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "Commands.h"
#include "DornickDoc.h"
#include "MultiDocTemplate.h"
#include "NativePath.h"
#include "OpenReport.h"
#include "ReportWait.h"
#include "RichReport.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

// Checks that a report whose name holds bytes that are no valid UTF-8 is found, dropped and saved
// under exactly those bytes. The fixture writes the report into m_dir before each test and keeps
// its path and contents. The tests then hand the viewer a decoded name, a URL, a drop or the save
// dialog's proposal, and compare what comes out with the kept path. The file must exist first,
// because text with replacement characters can be led back to its bytes only through a file on
// disk.
const std::string kLatin1Name = "rapport \xE9t\xE9.KLR"; // "rapport été.KLR" in Latin-1

class NativeNameTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        // Retries then cost the tests no time. The setting lives outside the fixture, so the old
        // function is kept for TearDown.
        m_previousWait = klr::SetRetryWait([](int) {});
        m_report = (m_dir / kLatin1Name).string();
        m_bytes = klrtest::WriteRichReport(m_report, klrtest::RichReportOptions {});
    }
    void TearDown() override
    {
        klr::SetRetryWait(m_previousWait);
        ViewerFixture::TearDown();
    }
    std::size_t Entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }
    // Runs action on the modal dialog of type T once it shows.
    template <class T>
    void WhenShown(std::function<void(T*)> action)
    {
        // Call this before the code that opens the dialog: that code blocks in its own event loop,
        // and the timer fires inside that loop.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto* dlg = dynamic_cast<T*>(QApplication::activeModalWidget())) {
                // Stopped before action runs, since action may process events and would otherwise
                // be entered again.
                timer->stop();
                timer->deleteLater();
                action(dlg);
            }
        });
        timer->start();
    }
    std::string m_report;
    klrtest::Bytes m_bytes;
    klr::RetryWait m_previousWait;
};

TEST_F(NativeNameTest, ATextShowingReplacementCharactersNamesTheFilesOwnBytes)
{
    // The byte E9 followed by "t" is no UTF-8 sequence, so decoding gives U+FFFD. Encoding that
    // again gives EF BF BD, not E9.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(m_report));
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    ASSERT_NE(QFile::encodeName(shown).toStdString(), m_report); // what Qt alone would name
    EXPECT_EQ(klr::NativePath(shown), m_report);
    EXPECT_EQ(klr::NativePath(shown, m_report), m_report);
    // Plain and new names are encoded as they are.
    const std::string plain = (m_dir / "plain \xC3\xA9.KLR").string(); // UTF-8
    EXPECT_EQ(klr::NativePath(QString::fromStdString(plain)), plain);
    // No such file exists, so there are no bytes to recover and the text is encoded as it stands.
    const QString missing = QFile::decodeName(QByteArray::fromStdString((m_dir / "n\xE9w.KLR").string()));
    EXPECT_EQ(klr::NativePath(missing), QFile::encodeName(missing).toStdString());
    // A URL of the file keeps its bytes.
    const QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(m_report).toPercentEncoding("/"));
    // Percent-encoding leaves the slashes alone and turns E9 into %E9, which carries the byte
    // through the URL.
    EXPECT_EQ(klr::NativePathOfUrl(url), m_report);
    EXPECT_EQ(klr::NativePathOfUrl(QUrl(QStringLiteral("https://example.org/a.KLR"))), "");
}

TEST_F(NativeNameTest, ADroppedReportOpensUnderItsOwnName)
{
    Start();
    QMimeData mime;
    mime.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(m_report).toPercentEncoding("/"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // QWidget::event is protected but QObject::event is public. The call is virtual, so the
    // frame's own handler still runs.
    static_cast<QObject*>(Frame())->event(&drop);
    QApplication::processEvents();
    const auto& docs = m_app->FindTemplate(IDR_TECH10)->GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName(), m_report);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(NativeNameTest, SaveCopyAsWithTheProposedNameIsTheReportItself)
{
    Start();
    CDocument* doc = m_app->OpenDocumentFile(m_report);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetPathName(), m_report);
    const klr::SaveCopyPrompt previous = klr::SetSaveCopyPrompt({}); // the real dialog
    QString proposed;
    WhenShown<QFileDialog>([&](QFileDialog* dlg) {
        proposed = dlg->selectedFiles().value(0);
        // QFileDialog::accept is protected, so it is reached through QDialog.
        static_cast<QDialog*>(dlg)->accept(); // the name as proposed
    });
    EXPECT_TRUE(static_cast<CDornickDoc*>(doc)->OnSaveDocument(m_report));
    klr::SetSaveCopyPrompt(previous);
    EXPECT_EQ(proposed, QFile::decodeName(QByteArray::fromStdString(m_report)));
    // Encoding the proposed text as it is shown would have made a second file beside the report.
    EXPECT_EQ(Entries(), 1u); // the report alone: no second file
    EXPECT_EQ(klrtest::ReadFile(m_report), m_bytes);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
