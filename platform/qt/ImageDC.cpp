/*
 * Sets up a painter on an image and derives the device capabilities from the image's size, depth
 * and resolution. The image is not owned and must outlive the painting.
 */
#include "ImageDC.h"

#include <cmath>

CImageDC::CImageDC(QImage* pImage)
{
    klr::DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    int dpmX = pImage->dotsPerMeterX(), dpmY = pImage->dotsPerMeterY();
    // Dots per metre to dots per inch: 3780 * 0.0254 = 96.012, rounded to 96.
    caps.dpiX = dpmX > 0 ? static_cast<int>(std::lround(dpmX * 0.0254)) : 96;
    caps.dpiY = dpmY > 0 ? static_cast<int>(std::lround(dpmY * 0.0254)) : 96;
    caps.horzRes = caps.physWidth = pImage->width();
    caps.vertRes = caps.physHeight = pImage->height();
    caps.bitsPixel = pImage->depth();
    // Begun before the device is built, because the device's constructor sets render hints only on
    // an active painter.
    m_painter.begin(pImage);
    m_device = std::make_unique<klr::QPainterDevice>(&m_painter, caps, pImage);
    SetOutputDevice(m_device.get());
}

CImageDC::~CImageDC()
{
    End();
}

void CImageDC::End()
{
    if (m_painter.isActive())
        m_painter.end();
    SetOutputDevice(nullptr);
}
