/*
 * Grabs a 100 by 100 widget that paints itself through a CWidgetDC and checks the flood fill's
 * result along with one pixel inside the circle and two outside it.
 */
#include "WidgetDC.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A widget that paints itself through a CWidgetDC, flood fill included.
class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        CWidgetDC dc(this, RGB(36, 109, 170));
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        dc.SelectObject(&white);
        // The hollow brush leaves the circle's inside in the background colour, so yellow at the
        // centre can come only from the flood fill.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Ellipse(10, 10, 90, 90);
        CBrush fill(RGB(255, 255, 0));
        dc.SelectObject(&fill);
        filled = dc.FloodFill(50, 50, RGB(255, 255, 255));
    }

public:
    bool filled = false;
};

TEST(CWidgetDC, PaintsTheWidgetThroughAnImageThatCanBeRead)
{
    ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()));
    Painted w;
    w.resize(100, 100);
    QImage shot = w.grab().toImage();
    EXPECT_TRUE(w.filled);
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(255, 255, 0));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(36, 109, 170));
    EXPECT_EQ(shot.pixelColor(95, 50), QColor(36, 109, 170));
}

} // namespace
