/*
 * Keeps a drawing in an image until End copies it to the widget. The constructor opens the painter
 * before the backend receives it, and the destructor calls End too.
 */
#include "WidgetDC.h"

CWidgetDC::CWidgetDC(QWidget* pWidget, COLORREF background)
    : m_pWidget(pWidget),
      m_image(pWidget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32)
{
    m_image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    klr::DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.dpiX = pWidget->logicalDpiX() > 0 ? pWidget->logicalDpiX() : 96;
    caps.dpiY = pWidget->logicalDpiY() > 0 ? pWidget->logicalDpiY() : 96;
    caps.horzRes = caps.physWidth = m_image.width();
    caps.vertRes = caps.physHeight = m_image.height();
    m_painter.begin(&m_image);
    m_device = std::make_unique<klr::QPainterDevice>(&m_painter, caps, &m_image);
    SetOutputDevice(m_device.get());
}

CWidgetDC::~CWidgetDC()
{
    End();
}

void CWidgetDC::End()
{
    if (!m_painter.isActive())
        return;
    // Once ended, the painter is inactive, so a second call returns at the test above and the
    // image is copied only once.
    m_painter.end();
    SetOutputDevice(nullptr);
    QPainter target(m_pWidget);
    target.drawImage(0, 0, m_image);
}
