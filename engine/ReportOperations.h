// What the viewer asks of an open report whatever its generation: draw a
// page, find a text, repaginate under a filter. Each document owns the
// object made for its report; the object hands each request to the
// request form of the operation of the report's own generation.
#pragma once
#include <memory>

#include "ReportRequests.h"

class CKlRepObj;
class CPageInfoObj;

namespace klr {

class ReportOperations {
public:
    virtual ~ReportOperations() = default;

    // The report the requests go to.
    virtual CKlRepObj& Report() = 0;
    virtual const CKlRepObj& Report() const = 0;
    // Draws pPage; returns the page's extent as the generation's drawing
    // gives it.
    virtual short DrawPage(CPageInfoObj* pPage, const DrawRequest& request) = 0;
    // Finds the text; returns the hit's report y (FIND_NOT_FOUND none) and
    // its run, character offset and the run's left x in *pFoundRun,
    // *pFoundPos, *pFoundX.
    virtual int FindText(const FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX = nullptr) = 0;
    // Repaginates under filter; returns what the generation's repagination
    // returns.
    virtual int ApplyFilter(const FilterState& filter) = 0;
};

// The operations of a report by its own generation (tech 35 draws, searches
// and filters by the tech 10 rules), whatever class the caller sees it as.
std::unique_ptr<ReportOperations> MakeReportOperations(CKlRepObj& report);

} // namespace klr
