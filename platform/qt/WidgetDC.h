// A device context for painting a widget (from its paint event). It draws
// into an image of the widget's size, so that flood fill can read pixels
// back, and puts the image on the widget when it ends or is destroyed.
#pragma once
#include <QImage>
#include <QWidget>
#include <memory>

#include "ImageDC.h"

class CWidgetDC : public CDC {
public:
    // background: the colour the image starts with (the erased window).
    explicit CWidgetDC(QWidget* pWidget, COLORREF background = RGB(255, 255, 255));
    ~CWidgetDC() override;
    void End();

private:
    QWidget* m_pWidget;
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<klr::QPainterDevice> m_device;
};
