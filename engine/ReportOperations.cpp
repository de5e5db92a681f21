// The request forms of each generation's page drawing, search and
// repagination, and the per-generation objects the viewer reaches a report
// through.
#include "ReportOperations.h"

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"

short CKlRepObj::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    const klr::FilterState& f = r.filter;
    return DrawPage(pPage, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation, f.m_bWithoutObservation,
                    f.m_bNotPresented, f.m_bActionFrame, r.hit.run, static_cast<short>(r.hit.pos),
                    static_cast<short>(r.hit.length), f.m_nLevelFilter, static_cast<short>(r.nUnitsPerInch));
}

int CKlRepObj::FindText(const klr::FindRequest& r, int* pFoundRun, int* pFoundPos)
{
    const klr::FilterState& f = r.filter;
    return FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                    f.m_bActionFrame, f.m_nLevelFilter, pFoundRun, pFoundPos, r.bMatchCase, r.bFindUp);
}

int CKlRepObj::ApplyFilter(const klr::FilterState& f)
{
    return ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bActionFrame,
                       f.m_nLevelFilter, f.m_nSectionLevel);
}

short CKlRepObj16::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    const klr::FilterState& f = r.filter;
    return DrawPage(pPage, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation, f.m_bWithoutObservation,
                    f.m_bNotPresented, r.hit.run, static_cast<short>(r.hit.pos), static_cast<short>(r.hit.length),
                    f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl,
                    f.m_bOfficialReport, f.m_nLevelFilter, r.nUnitsPerInch);
}

int CKlRepObj16::FindText(const klr::FindRequest& r, int* pFoundRun, int* pFoundPos)
{
    const klr::FilterState& f = r.filter;
    return FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                    f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl,
                    f.m_bOfficialReport, f.m_nLevelFilter, pFoundRun, pFoundPos, r.bMatchCase, r.bFindUp);
}

int CKlRepObj16::ApplyFilter(const klr::FilterState& f)
{
    return ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                       f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl, f.m_bOfficialReport,
                       f.m_nLevelFilter);
}

short CKlRepObj20::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    const klr::FilterState& f = r.filter;
    return DrawPage(pPage, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation, f.m_bWithoutObservation,
                    f.m_bNotPresented, r.hit.run, static_cast<short>(r.hit.pos), static_cast<short>(r.hit.length),
                    f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter,
                    f.m_nOperationType, r.nUnitsPerInch);
}

int CKlRepObj20::FindText(const klr::FindRequest& r, int* pFoundRun, int* pFoundPos)
{
    const klr::FilterState& f = r.filter;
    return FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                    f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter,
                    f.m_nOperationType, pFoundRun, pFoundPos, r.bMatchCase, r.bFindUp);
}

int CKlRepObj20::ApplyFilter(const klr::FilterState& f)
{
    return ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                       f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter, f.m_nOperationType,
                       f.m_nSectionLevel);
}

namespace klr {

namespace {

// Hands each request to the request form of TReport's own operations.
template <class TReport>
class OperationsOf final : public ReportOperations {
public:
    explicit OperationsOf(TReport& report) : m_report(report) { }

    CKlRepObj& Report() override { return m_report; }
    const CKlRepObj& Report() const override { return m_report; }
    short DrawPage(CPageInfoObj* pPage, const DrawRequest& request) override
    {
        return m_report.TReport::DrawPage(pPage, request);
    }
    int FindText(const FindRequest& request, int* pFoundRun, int* pFoundPos) override
    {
        return m_report.TReport::FindText(request, pFoundRun, pFoundPos);
    }
    int ApplyFilter(const FilterState& filter) override { return m_report.TReport::ApplyFilter(filter); }

private:
    TReport& m_report;
};

} // namespace

std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj& report)
{
    return std::make_unique<OperationsOf<CKlRepObj>>(report);
}

std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj16& report)
{
    return std::make_unique<OperationsOf<CKlRepObj16>>(report);
}

std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj20& report)
{
    return std::make_unique<OperationsOf<CKlRepObj20>>(report);
}

std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj35& report)
{
    return std::make_unique<OperationsOf<CKlRepObj>>(report);
}

} // namespace klr
