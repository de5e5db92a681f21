/*
 * An MDI area that leaves painting to Qt, draws no background of its own and repaints its whole
 * viewport after a resize.
 */
#include "MdiKlWnd.h"

#include <QPainter>
#include <QResizeEvent>

CMdiKlWnd::CMdiKlWnd(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("mdiclient"));
}

void CMdiKlWnd::DrawBackground(CDC*, int, int) {}

void CMdiKlWnd::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
}

void CMdiKlWnd::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    viewport()->update();
}
