#include "PagedDC.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

CPagedDC::CPagedDC(QPagedPaintDevice* pDevice, int dpi) : m_pPaged(pDevice)
{
    klr::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.dpiX = caps.dpiY = dpi > 0 ? dpi : 300;
    QPageLayout layout = pDevice->pageLayout();
    QRect full = layout.fullRectPixels(caps.dpiX);
    QRect paint = layout.paintRectPixels(caps.dpiX);
    caps.physWidth = full.width();
    caps.physHeight = full.height();
    caps.horzRes = paint.width();
    caps.vertRes = paint.height();
    caps.physOffsetX = paint.left() - full.left();
    caps.physOffsetY = paint.top() - full.top();
    caps.canReadBack = false;
    m_painter.begin(pDevice);
    m_device = std::make_unique<klr::QPainterDevice>(&m_painter, caps, nullptr);
    SetOutputDevice(m_device.get());
    SetPrinting(true);
}

CPagedDC::~CPagedDC() { End(); }

bool CPagedDC::NewPage() { return m_painter.isActive() && m_pPaged->newPage(); }

void CPagedDC::End()
{
    if (m_painter.isActive())
        m_painter.end();
    SetOutputDevice(nullptr);
}

CPrinterDC::CPrinterDC(QPrinter* pPrinter) : CPagedDC(pPrinter, pPrinter->resolution()) {}

CPdfDC::CPdfDC(QPdfWriter* pWriter) : CPagedDC(pWriter, pWriter->resolution()) {}
