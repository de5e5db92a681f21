/*
 * Makes the tech 20 preview view, which the caller owns.
 */
#include "DornickDoc20.h"

#include "ReportPreviewView.h"

std::unique_ptr<CReportPreviewView> CDornickDoc20::CreatePreviewView(klr::PrintServices& services) const
{
    return std::make_unique<CReportPreviewView20>(services);
}
