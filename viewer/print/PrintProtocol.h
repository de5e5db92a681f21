// The printing protocol of a view, as the print preview runs it: the
// preview knows the view it shows through this alone. CReportPrintView
// implements it.
#pragma once
#include "PrintInfo.h"

class CDC;
class CKlRepObj;
class CReportPreviewView;

class CPrintProtocol {
public:
    virtual ~CPrintProtocol() = default;

    // The report object of the view's document, or nullptr.
    virtual const CKlRepObj* GetPrintReport() const = 0;
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
    // The preview pView ends: the view takes its frame back.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CReportPreviewView* pView) = 0;
    // Print (57607).
    virtual void OnFilePrint() = 0;

    // Makes the printer DC of pInfo match a page's orientation word: false
    // when it switched (printing: the job was ended and a new one started
    // on a new printer DC with the same document information; preview:
    // the preview DC pDC takes the new printer DC as attribute DC), true
    // when nothing changed. When the ended job failed, no new job is
    // started (pInfo->HasFailed() tells it) and the result is false.
    static bool SwitchPageOrientation(CDC* pDC, CPrintInfo* pInfo, int nPageOrientation, DOCINFO* pDocInfo);
};
