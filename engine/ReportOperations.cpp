// The per-generation objects the viewer reaches a report through.
#include "ReportOperations.h"

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"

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
    int FindText(const FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX) override
    {
        return m_report.TReport::FindText(request, pFoundRun, pFoundPos, pFoundX);
    }
    int ApplyFilter(const FilterState& filter) override { return m_report.TReport::ApplyFilter(filter); }

private:
    // Only a reference is held, so the report must outlive this object.
    TReport& m_report;
};

} // namespace

std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj& report)
{
    switch (report.Generation()) {
    case Generation::Tech16:
        return std::make_unique<OperationsOf<CKlRepObj16>>(static_cast<CKlRepObj16&>(report));
    case Generation::Tech20:
        return std::make_unique<OperationsOf<CKlRepObj20>>(static_cast<CKlRepObj20&>(report));
    case Generation::Tech10:
    case Generation::Tech35:
        break;
    }
    return std::make_unique<OperationsOf<CKlRepObj>>(report);
}

} // namespace klr
