// The body window of a report object as the page walkers see it.
#pragma once
#include "KlRepObj.h"
#include "Repagination.h"

namespace klr {

class ReportBodyWindow final : public BodyWindowSource {
public:
    explicit ReportBodyWindow(CKlRepObj& report) : m_report(report) { }

    bool Holds(int bodyOffset, int count) const override { return m_report.WindowHolds(bodyOffset, count); }
    bool MoveTo(int bodyOffset) override
    {
        bool moved = false;
        m_report.LoadBodyWindowAt(bodyOffset, &moved);
        return moved;
    }
    const BYTE* At(int bodyOffset) const override
    {
        return m_report.m_pBodyWindow + (bodyOffset - m_report.m_nWindowBase);
    }
    int BodyLength() const override { return m_report.m_nBodyLength; }
    int WindowSize() const override { return m_report.m_nWindowSize; }

private:
    CKlRepObj& m_report;
};

// Repaginates the report: apply(walk) runs a generation's repagination over
// the report's pages, body window and working objects.
template <class Apply>
void RepaginateReport(CKlRepObj& report, Apply&& apply)
{
    ReportBodyWindow body(report);
    RepaginationWalk walk(*report.m_pDoc, *report.m_pPages, body, *report.m_pText, *report.m_pBorder);
    apply(walk);
}

} // namespace klr
