// Device contexts for printers (QPrinter) and PDF files (QPdfWriter).
// Device pixels are the device's resolution; (0, 0) is the top-left of the
// printable area, as on a GDI printer DC; GetDeviceCaps gives the printable
// size (HORZRES, VERTRES), the sheet (PHYSICALWIDTH, PHYSICALHEIGHT) and the
// unprintable margin (PHYSICALOFFSETX, PHYSICALOFFSETY). Pixels cannot be
// read back: FloodFill fails and draws nothing, and GetPixel gives
// CLR_INVALID, as on GDI printers without raster read-back.
#pragma once
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

#include "DC.h"
#include "QPainterDevice.h"

class QPrinter;
class QPdfWriter;

class CPagedDC : public CDC {
public:
    ~CPagedDC() override;
    // Starts the next sheet (the first sheet is started by the constructor).
    bool NewPage();
    // Ends the document.
    void End();
    bool IsActive() const { return m_painter.isActive(); }

protected:
    CPagedDC(QPagedPaintDevice* pDevice, int dpi);

private:
    QPagedPaintDevice* m_pPaged;
    QPainter m_painter;
    std::unique_ptr<klr::QPainterDevice> m_device;
};

class CPrinterDC : public CPagedDC {
public:
    explicit CPrinterDC(QPrinter* pPrinter);
};

class CPdfDC : public CPagedDC {
public:
    explicit CPdfDC(QPdfWriter* pWriter);
};
