// The base of the documents of the four report generations. A document owns
// its report and the operations made for it from construction to the end,
// and holds the reader's filter and the last search; the views, printing
// and the dialogs reach the report, and what differs by generation, through
// this class alone.
#pragma once
#include <memory>
#include <string>

#include "Document.h"
#include "FilterState.h"
#include "FindState.h"
#include "FrameServices.h"
#include "OpenReport.h"
#include "ReportOperations.h"

class CDC;
class CKlRepObj;
class QObject;
class CPageInfoObj;
class CReportPreviewView;

class CReportDocument : public CDocument {
public:
    ~CReportDocument() override;

    // Verifies the report's trailer check (with retries) and loads it.
    bool OnOpenDocument(const std::string& path) override;
    // Save copy as: path is the document's own file.
    virtual bool OnSaveDocument(const std::string& path);
    // The document is never modified, so closing never asks to save.
    bool IsModified() const { return false; }

    // The operations of the report, by the rules of its generation.
    virtual klr::ReportOperations& Operations() = 0;
    virtual const klr::ReportOperations& Operations() const = 0;
    // The report, to read.
    const CKlRepObj& Report() const { return Operations().Report(); }

    // The drawing of a screen band with the document's filter and hit.
    klr::DrawRequest ScreenDrawRequest(CDC* pDC, short yTop, short yBottom, int nUnitsPerInch) const;
    // Repaginates the report under the document's filter.
    void ApplyFilter() { Operations().ApplyFilter(m_filter); }

    // The report file has gone, changed since it was opened or cannot be
    // read: the report object could not move its body window. The reader
    // is told once, as soon as the event loop runs again (never from inside
    // a paint); what the views show stays.
    void NoteReportFileFailure();
    // How many moves of the body window failed so far.
    unsigned ReportFileFailures() const { return m_nFileFailures; }
    // Tells the reader now that the report file has changed or can no
    // longer be read, with its path.
    void TellReportFileProblem();

    // What differs by generation.
    // How a search in a view of the document goes.
    virtual const klr::FindVariant& GetFindVariant() const = 0;
    // The orientation word printing pairs and switches pages by: the stored
    // one (tech 16: the working one).
    virtual int PrintOrientationWord(const CPageInfoObj& page) const;
    // Tech 16: one page per sheet, the print extents become multiples of 15.
    virtual bool RoundsPrintExtents() const { return false; }
    // The print preview of the generation, made with the printing's
    // services.
    virtual std::unique_ptr<CReportPreviewView> CreatePreviewView(klr::PrintServices& services) const = 0;

    klr::FilterState m_filter;
    klr::FindState m_find;
    // The report file as it was opened; Save copy as copies only that.
    klr::ReportStamp m_openedStamp;

protected:
    explicit CReportDocument(klr::FrameServices& services);
    // What the document asks of the application: the owner of its dialogs.
    klr::FrameServices& m_services;
    // Has report tell its failed body reads to this document.
    void WatchReportFile(CKlRepObj& report);
    // Loads the report from the file at path.
    virtual void LoadReport(const std::string& path) = 0;

private:
    unsigned m_nFileFailures = 0;
    bool m_bFileProblemSaid = false;
    bool m_bFileProblemQueued = false;
    // Lives as long as the document: the queued message goes with it.
    std::unique_ptr<QObject> m_pFileNotice;
};

// A report document over a report of type TReport, made with the document.
template <class TReport>
class CReportDocumentT : public CReportDocument {
public:
    klr::ReportOperations& Operations() override { return *m_pOperations; }
    const klr::ReportOperations& Operations() const override { return *m_pOperations; }

    // The report with its generation's named operations.
    const std::unique_ptr<TReport> m_pReport;

protected:
    explicit CReportDocumentT(klr::FrameServices& services)
        : CReportDocument(services),
          m_pReport(std::make_unique<TReport>()),
          m_pOperations(klr::MakeReportOperations(*m_pReport))
    {
        WatchReportFile(*m_pReport);
    }
    void LoadReport(const std::string& path) override { m_pReport->Load(path); }

private:
    const std::unique_ptr<klr::ReportOperations> m_pOperations;
};
