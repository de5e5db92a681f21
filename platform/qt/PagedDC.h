// Device contexts for printers (QPrinter) and PDF files (QPdfWriter).
// Device pixels are the device's resolution; (0, 0) is the top-left of the
// printable area, as on a GDI printer DC; GetDeviceCaps gives the printable
// size (HORZRES, VERTRES), the sheet (PHYSICALWIDTH, PHYSICALHEIGHT) and the
// unprintable margin (PHYSICALOFFSETX, PHYSICALOFFSETY), and the escapes
// GETPHYSPAGESIZE and GETPRINTINGOFFSET answer the same. Pixels cannot be
// read back: FloodFill fails and draws nothing, and GetPixel gives
// CLR_INVALID, as on GDI printers without raster read-back.
//
// A job runs StartDoc, then StartPage / EndPage per sheet, then EndDoc, as
// with GDI; the convenience constructors start the document at once.
#pragma once
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>
#include <string>

#include "DC.h"
#include "QPainterDevice.h"

class QPrinter;
class QPdfWriter;

class CPagedDC : public CDC {
public:
    ~CPagedDC() override;
    // Names the job and starts it; > 0 on success.
    int StartDoc(const std::string& docName);
    // Starts a sheet: the first one of the job, or a new one after EndPage.
    int StartPage();
    int EndPage();
    // Ends the job; the pages go to the printer or file.
    int EndDoc();
    // Starts the next sheet at once (StartPage after EndPage).
    bool NewPage();
    void End() { EndDoc(); }
    bool IsActive() const { return m_painter.isActive(); }
    // The orientation of the sheets that follow; the capabilities follow
    // it at once.
    bool SetLandscape(bool bLandscape);

protected:
    CPagedDC(QPagedPaintDevice* pDevice, int dpi, bool bStartDoc);
    virtual void SetDocumentName(const QString& name) = 0;

private:
    void UpdateCaps();

    QPagedPaintDevice* m_pPaged;
    int m_dpi;
    QPainter m_painter;
    std::unique_ptr<klr::QPainterDevice> m_device;
    bool m_pageEnded = false;
};

class CPrinterDC : public CPagedDC {
public:
    explicit CPrinterDC(QPrinter* pPrinter, bool bStartDoc = true);

protected:
    void SetDocumentName(const QString& name) override;

private:
    QPrinter* m_pPrinter;
};

class CPdfDC : public CPagedDC {
public:
    explicit CPdfDC(QPdfWriter* pWriter, bool bStartDoc = true);

protected:
    void SetDocumentName(const QString& name) override;

private:
    QPdfWriter* m_pWriter;
};
