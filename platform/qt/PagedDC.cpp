/*
 * Runs a print or PDF job through one painter that stays active from the start of the document to
 * its end. That painter state decides which calls are accepted. Page breaks are deferred: ending a
 * page only sets a flag, and the next page start asks the device for the new sheet, so no blank
 * sheet follows the last page. The printer and PDF classes differ only in how they name the job.
 */
#include "PagedDC.h"

#include <QPdfWriter>
#include <QPrinter>

#include "Cp1252.h"

CPagedDC::CPagedDC(QPagedPaintDevice* pDevice, int dpi, bool bStartDoc) : m_pPaged(pDevice), m_dpi(dpi > 0 ? dpi : 300)
{
    m_device = std::make_unique<klr::QPainterDevice>(&m_painter, klr::DeviceCaps {}, nullptr);
    UpdateCaps();
    SetOutputDevice(m_device.get());
    SetPrinting(true);
    // No job name is set here: SetDocumentName is pure virtual at this level and the derived part
    // does not exist yet.
    if (bStartDoc && m_painter.begin(pDevice))
        m_device->Prepare();
}

CPagedDC::~CPagedDC()
{
    EndDoc();
}

void CPagedDC::UpdateCaps()
{
    klr::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.dpiX = caps.dpiY = m_dpi;
    QPageLayout layout = m_pPaged->pageLayout();
    QRect full = layout.fullRectPixels(m_dpi);
    QRect paint = layout.paintRectPixels(m_dpi);
    caps.physWidth = full.width();
    caps.physHeight = full.height();
    caps.horzRes = paint.width();
    caps.vertRes = paint.height();
    // Distance from the sheet edge to the printable area: a half-inch left margin at 300 dpi gives
    // 150.
    caps.physOffsetX = paint.left() - full.left();
    caps.physOffsetY = paint.top() - full.top();
    caps.canReadBack = false;
    m_device->SetCaps(caps);
}

int CPagedDC::StartDoc(const std::string& docName)
{
    if (m_painter.isActive())
        return 0;
    // The name is set before begin, so that it is in place when the job starts.
    SetDocumentName(QString::fromStdString(klr::Cp1252ToUtf8(docName)));
    if (!m_painter.begin(m_pPaged))
        return 0;
    m_device->Prepare();
    m_pageEnded = false;
    return 1;
}

int CPagedDC::StartPage()
{
    if (!m_painter.isActive())
        return 0;
    // False for the first sheet, which begin has already opened.
    if (m_pageEnded) {
        m_pageEnded = false;
        if (!m_pPaged->newPage())
            return 0;
    }
    return 1;
}

int CPagedDC::EndPage()
{
    if (!m_painter.isActive())
        return 0;
    m_pageEnded = true;
    return 1;
}

bool CPagedDC::NewPage()
{
    EndPage();
    return StartPage() > 0;
}

int CPagedDC::EndDoc()
{
    if (!m_painter.isActive())
        return 0;
    m_painter.end();
    return 1;
}

bool CPagedDC::SetLandscape(bool bLandscape)
{
    bool ok = m_pPaged->setPageOrientation(bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Runs even when the change is refused, since it reads back the layout actually in force.
    UpdateCaps();
    return ok;
}

CPrinterDC::CPrinterDC(QPrinter* pPrinter, bool bStartDoc)
    : CPagedDC(pPrinter, pPrinter->resolution(), bStartDoc),
      m_pPrinter(pPrinter)
{ }

void CPrinterDC::SetDocumentName(const QString& name)
{
    m_pPrinter->setDocName(name);
}

CPdfDC::CPdfDC(QPdfWriter* pWriter, bool bStartDoc)
    : CPagedDC(pWriter, pWriter->resolution(), bStartDoc),
      m_pWriter(pWriter)
{ }

void CPdfDC::SetDocumentName(const QString& name)
{
    m_pWriter->setTitle(name);
}
