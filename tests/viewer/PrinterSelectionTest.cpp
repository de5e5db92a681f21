// The application's printer settings: taken from the default printer on
// first use, following it while it is the chosen printer, kept when chosen
// explicitly, dropped and asked again when the print dialog cannot find
// them, and the orientation forced into them at every preparation.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "PrintFixture.h"

namespace {

using namespace printtest;

// The system's print dialog as it opens: its title, its OK button's text,
// the file name offered and the destination shown; then answered.
struct ShownDialog {
    std::string title, okText, fileName;
    int destination = -1, destinations = 0;
};
ShownDialog RunSystemDialog(CPrintDialog& dlg, bool bAccept, const QString& newFileName = {})
{
    ShownDialog shown;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        shown.title = d->windowTitle().toStdString();
        if (auto* box = d->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                shown.okText = ok->text().toStdString();
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            shown.fileName = name->text().toStdString();
            if (!newFileName.isEmpty())
                name->setText(newFileName);
        }
        if (auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"))) {
            shown.destination = printers->currentIndex();
            shown.destinations = printers->count();
        }
        if (bAccept)
            d->accept();
        else
            d->reject();
    });
    klr::SystemRunPrintDialog(dlg, nullptr);
    return shown;
}

TEST_F(PrintFixture, PrintSetupIsTitledAndLabelledAsASetupDialog)
{
    m_bHavePrinter = false;
    CPrintDialog setup(true);
    const ShownDialog shown = RunSystemDialog(setup, false);
    EXPECT_EQ(shown.title, "Print Setup");
    EXPECT_EQ(shown.okText, "OK");
    CPrintDialog print(false);
    EXPECT_NE(RunSystemDialog(print, false).title, "Print Setup");
}

TEST_F(PrintFixture, FirstPdfIsNamedAfterTheReportAndTheLastDestinationIsOfferedAgain)
{
    m_bHavePrinter = false; // the dialog starts on a PDF file
    CPrintDialog dlg(false);
    dlg.m_pd.strDocumentPath = (m_dir / "Monthly check.KLR").string();
    const std::string other = (m_dir / "other.pdf").string();
    ShownDialog shown = RunSystemDialog(dlg, true, QString::fromStdString(other));
    EXPECT_EQ(shown.fileName, (m_dir / "Monthly check.pdf").string());
    ASSERT_TRUE(dlg.m_pd.hDevNames);
    EXPECT_EQ(dlg.m_pd.hDevNames->strDriver, klr::kPdfDriver);
    EXPECT_EQ(dlg.m_pd.hDevNames->strOutput, other);
    // The next dialog opens on the file chosen, as the last destination.
    shown = RunSystemDialog(dlg, false);
    EXPECT_EQ(shown.fileName, other);
    EXPECT_EQ(shown.destination, shown.destinations - 1);
}

TEST_F(PrintFixture, SettingsFollowTheDefaultPrinterWhileItIsTheChoice)
{
    m_app->SetOrientation(1);
    m_app->UpdatePrinterSelection(false);
    ASSERT_TRUE(m_app->m_hDevNames);
    EXPECT_EQ(m_app->m_hDevNames->strDevice, "PDF");
    EXPECT_EQ(m_app->m_hDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(m_app->m_hDevMode->dmFields & DM_ORIENTATION);
    const klr::HDevMode kept = m_app->m_hDevMode;

    // Same default device: the stored settings stay.
    m_app->SetOrientation(0);
    m_app->UpdatePrinterSelection(false);
    EXPECT_EQ(m_app->m_hDevMode, kept);
    EXPECT_EQ(m_app->m_hDevMode->dmOrientation, DMORIENT_PORTRAIT);

    // The system's default printer changed: the settings follow it.
    m_defaultDevice = "Office";
    m_app->UpdatePrinterSelection(false);
    EXPECT_EQ(m_app->m_hDevNames->strDevice, "Office");
    EXPECT_NE(m_app->m_hDevMode, kept);

    // No printer any more: no settings.
    m_bHavePrinter = false;
    m_app->UpdatePrinterSelection(false);
    EXPECT_FALSE(m_app->m_hDevNames);
    EXPECT_FALSE(m_app->m_hDevMode);
}

TEST_F(PrintFixture, PrinterChosenExplicitlyIsNeverReplaced)
{
    m_app->m_hDevNames = std::make_shared<klr::DevNames>();
    m_app->m_hDevNames->strDevice = "Chosen";
    m_app->m_hDevMode = std::make_shared<klr::DevMode>();
    m_app->UpdatePrinterSelection(false);
    EXPECT_EQ(m_app->m_hDevNames->strDevice, "Chosen");
    // Forced: the default printer's settings replace them.
    m_app->UpdatePrinterSelection(true);
    EXPECT_EQ(m_app->m_hDevNames->strDevice, "PDF");
}

TEST_F(PrintFixture, DialogThatCannotFindTheStoredPrinterIsShownAgainOnTheDefaults)
{
    m_app->m_hDevNames = std::make_shared<klr::DevNames>();
    m_app->m_hDevNames->strDevice = "Gone";
    m_app->m_hDevMode = std::make_shared<klr::DevMode>();
    std::vector<bool> hadSettings;
    m_dialogHook = [&](CPrintDialog& dlg, unsigned* pError) -> int {
        hadSettings.push_back(dlg.m_pd.hDevNames != nullptr);
        if (hadSettings.size() == 1) {
            *pError = klr::PDERR_PRINTERNOTFOUND;
            return -1;
        }
        if (hadSettings.size() == 2) {
            *pError = klr::PDERR_DNDMMISMATCH;
            return -1;
        }
        dlg.m_pd.hDevNames = std::make_shared<klr::DevNames>();
        dlg.m_pd.hDevNames->strDevice = "New";
        dlg.m_pd.hDevMode = std::make_shared<klr::DevMode>();
        return IDCANCEL;
    };
    CPrintDialog pd(false);
    EXPECT_EQ(m_app->DoPrintDialog(&pd), IDCANCEL);
    EXPECT_EQ(hadSettings, (std::vector<bool> {true, false, false}));
    // After Cancel as after OK the application takes the dialog's settings.
    ASSERT_TRUE(m_app->m_hDevNames);
    EXPECT_EQ(m_app->m_hDevNames->strDevice, "New");
}

TEST_F(PrintFixture, OtherDialogErrorsKeepTheStoredSettings)
{
    m_app->m_hDevNames = std::make_shared<klr::DevNames>();
    m_app->m_hDevNames->strDevice = "Chosen";
    m_app->m_hDevMode = std::make_shared<klr::DevMode>();
    const klr::HDevNames before = m_app->m_hDevNames;
    m_dialogHook = [](CPrintDialog&, unsigned* pError) {
        *pError = 0xFFFF;
        return -1;
    };
    CPrintDialog pd(false);
    EXPECT_EQ(m_app->DoPrintDialog(&pd), -1);
    EXPECT_EQ(m_app->m_hDevNames, before);
}

TEST_F(PrintFixture, DefaultsWithoutAnyPrinterFail)
{
    m_bHavePrinter = false;
    PRINTDLG pd;
    EXPECT_FALSE(m_app->GetPrinterDeviceDefaults(&pd));
    m_bHavePrinter = true;
    EXPECT_TRUE(m_app->GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ(pd.hDevNames, m_app->m_hDevNames);
    EXPECT_EQ(pd.hDevMode, m_app->m_hDevMode);
}

TEST(JobOutputPath, LaterJobsOfAPdfPrinterGoToNumberedFiles)
{
    EXPECT_EQ(JobOutputPath("/tmp/a/out.pdf", 1), "/tmp/a/out.pdf");
    EXPECT_EQ(JobOutputPath("/tmp/a/out.pdf", 3), "/tmp/a/out-3.pdf");
    EXPECT_EQ(JobOutputPath("/tmp/a.b/out", 2), "/tmp/a.b/out-2");
}

} // namespace
