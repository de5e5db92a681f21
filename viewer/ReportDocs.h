// Stand-in report documents of the four generations with the filter and find
// state the views work on. They give way to the full documents (verified
// opening, Save copy as) when those are merged; the fields, their order and
// their initial values are the same.
#pragma once
#include <memory>
#include <string>

#include "Document.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"

// The find state every document holds.
struct CReportFindState {
    std::string m_strFind;
    int m_nFindY = 0;
    int m_nFindScrollY = 0;
    int m_bFindUp = 0;
    int m_bMatchCase = 0;
    int m_nFoundRun = -1;
    int m_nFoundPos = 0;
};

template <class TReport>
class CReportDocT : public CDocument, public CReportFindState {
public:
    CReportDocT() : m_pReport(std::make_unique<TReport>()) {}
    bool OnNewDocument() override { return false; }
    bool OnOpenDocument(const std::string& path) override
    {
        if (!CDocument::OnOpenDocument(path))
            return false;
        m_pReport->Load(path);
        return true;
    }
    std::unique_ptr<TReport> m_pReport;
};

class CDornickDoc : public CReportDocT<CKlRepObj> {
public:
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_nLevelFilter[6] = {};
    int m_bActionFrame = 0;
    int m_nSectionLevel = -1;
};

class CDornickDoc35 : public CReportDocT<CKlRepObj35> {
public:
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_nLevelFilter[6] = {};
    int m_bActionFrame = 0;
    int m_nSectionLevel = -1;
};

class CDornickDoc16 : public CReportDocT<CKlRepObj16> {
public:
    void ResetFindState()
    {
        m_nFoundRun = -1;
        m_nFindY = 0;
        m_nFindScrollY = 0;
        m_nFoundPos = 0;
    }
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bWithMeasure = 0;
    int m_bWithInfraction = 0;
    int m_bRegularControl = 0;
    int m_bNonRegularControl = 0;
    int m_bOfficialReport = 0;
    int m_bOneObjectPerPage = 0;
    int m_nLevelFilter[6] = {};
};

class CDornickDoc20 : public CReportDocT<CKlRepObj20> {
public:
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bWithInfraction = 0;
    int m_bWithMeasure = 0;
    int m_bNotApplying = 0;
    int m_bActionFrame = 0;
    int m_nLevelFilter[6] = {};
    short m_nOperationType = 0;
    int m_nSectionLevel = -1;
};
