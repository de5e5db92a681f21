/*
 * Creates the preview views of the tech 10 and tech 35 documents; each call returns a new one,
 * owned by the caller.
 */
#include "DornickDoc.h"

#include "DornickDoc35.h"
#include "ReportPreviewView.h"

std::unique_ptr<CReportPreviewView> CDornickDoc::CreatePreviewView(klr::PrintServices& services) const
{
    return std::make_unique<CReportPreviewView>(services);
}

std::unique_ptr<CReportPreviewView> CDornickDoc35::CreatePreviewView(klr::PrintServices& services) const
{
    return std::make_unique<CReportPreviewView35>(services);
}
