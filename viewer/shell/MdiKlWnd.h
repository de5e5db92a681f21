// The MDI workspace of the main frame. Where no report window covers it, it
// shows the drawn logo on a blue background, scaled to its height.
#pragma once
#include <QMdiArea>

class CDC;

class CMdiKlWnd : public QMdiArea {
public:
    explicit CMdiKlWnd(QWidget* parent = nullptr);

    // Draws the background of a client area cx by cy pixels into pDC.
    static void DrawBackground(CDC* pDC, int cx, int cy);

    // Paints the background of the workspace.
    void OnEraseBkgnd(CDC* pDC);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
