// The application's printer settings: taken from the default printer on
// first use, following it while it is the chosen printer, kept when chosen
// explicitly, dropped and asked again when the print dialog cannot find
// them, and the orientation forced into them at every preparation.
#include "PrintFixture.h"

namespace {

using namespace printtest;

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
    EXPECT_EQ(hadSettings, (std::vector<bool>{true, false, false}));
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
    EXPECT_EQ(klr::JobOutputPath("/tmp/a/out.pdf", 1), "/tmp/a/out.pdf");
    EXPECT_EQ(klr::JobOutputPath("/tmp/a/out.pdf", 3), "/tmp/a/out-3.pdf");
    EXPECT_EQ(klr::JobOutputPath("/tmp/a.b/out", 2), "/tmp/a.b/out-2");
}

} // namespace
