#include "PrintProtocol.h"

#include "DC.h"
#include "PagedDC.h"
#include "PreviewDC.h"
#include "PrinterSystem.h"

bool CPrintProtocol::SwitchPageOrientation(CDC* pDC, CPrintInfo* pInfo, int nPageOrientation, DOCINFO* pDocInfo)
{
    if (!pInfo || !pInfo->m_pPD)
        return true;
    CPrintDialog* pd = pInfo->m_pPD.get();
    klr::DevMode* mode = pd->GetDevMode();
    if (!mode || !klr::NeedsOrientationSwitch(mode->dmOrientation, nPageOrientation))
        return true;
    // The dialog's device mode is the application's: its setting changes too.
    mode->dmOrientation = klr::OrientationForWord(nPageOrientation);
    if (pInfo->m_bPreview) {
        CPreviewDC* preview = dynamic_cast<CPreviewDC*>(pDC);
        if (preview)
            preview->ReleaseAttribDC();
        else if (pDC)
            pDC->ReleaseAttribDC();
        CDC* printer = pd->CreatePrinterDC();
        if (printer)
            printer->SetPrinting(true);
        if (preview && printer)
            preview->SetAttribDC(printer);
        else if (pDC && printer)
            pDC->SetAttribDC(printer);
    } else if (pInfo->IsFileOutput()) {
        // A PDF page carries its own orientation: the one file goes on,
        // its next page in the other orientation.
        if (CPagedDC* printer = pd->m_pd.hDC)
            printer->SetLandscape(nPageOrientation == 0);
    } else {
        // The pages so far go to the spooler as one job; the next job runs
        // on a new printer DC with the same document information. A job
        // that did not go through ends the print: nothing more is made.
        if (pInfo->EndDoc() < 0 || pInfo->HasFailed())
            return false;
        if (CDC* printer = pd->CreatePrinterDC())
            printer->SetPrinting(true);
        if (pDocInfo)
            pInfo->StartDoc(*pDocInfo);
    }
    return false;
}
