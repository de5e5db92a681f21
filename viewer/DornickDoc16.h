// The document of a tech 16 report: owns the report object for its whole
// life and holds the reader's filter and the state of the last search,
// which the views and dialogs read and write.
#pragma once
#include <memory>
#include <string>

#include "Document.h"
#include "ReportDocument.h"
#include "KlRepObj16.h"

class CDornickDoc16 : public CDocument {
public:
    CDornickDoc16();
    ~CDornickDoc16() override;

    // A report document cannot be created empty.
    bool OnNewDocument() override { return false; }
    // Verifies the report's trailer check (with retries) and loads it.
    bool OnOpenDocument(const std::string& path) override;
    // Save copy as: path is the document's own file.
    virtual bool OnSaveDocument(const std::string& path);
    // The document is never modified, so closing never asks to save.
    bool IsModified() const { return false; }
    // Back to no hit (the text, direction and case stay); after every
    // filter change.
    void ResetFindState();

    // Filter state
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bWithMeasure = 0;
    int m_bWithInfraction = 0;
    int m_bRegularControl = 0;
    int m_bNonRegularControl = 0;
    int m_bOfficialReport = 0;
    int m_bOneObjectPerPage = 0; // shown by the views, not a filter of the report
    int m_nLevelFilter[6] = {}; // chosen id per level 1 to 6; 0 not filtered

    // Find state
    std::string m_strFind; // last text searched; its length is the hit's
    int m_nFindY = 0; // report y of the last hit
    int m_nFindScrollY = 0; // scroll position the view moved to for it
    int m_bFindUp = 0; // 1 up, 0 down
    int m_bMatchCase = 0;
    int m_nFoundRun = -1; // run id of the run holding the hit; -1 none
    int m_nFoundPos = 0; // character offset of the hit in that run

    std::unique_ptr<CKlRepObj16> m_pReport;
    // The report file as it was opened; Save copy as copies only that.
    klr::ReportStamp m_openedStamp;
};
