// A device context drawing into a QImage (pixels can be read back, so
// flood fill works). The image's dots per metre give the resolution
// (96 dpi when unset).
#pragma once
#include <QImage>
#include <QPainter>
#include <memory>

#include "DC.h"
#include "QPainterDevice.h"

class CImageDC : public CDC {
public:
    explicit CImageDC(QImage* pImage);
    ~CImageDC() override;
    // Ends painting; the image then holds the drawing.
    void End();

private:
    QPainter m_painter;
    std::unique_ptr<klr::QPainterDevice> m_device;
};
