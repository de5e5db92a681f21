/*
 * Gives the tech 10 and tech 35 documents their preview views, here where those view types are
 * complete.
 */
#include "DornickDoc.h"

#include "DornickDoc35.h"
#include "ReportPreviewView.h"

std::unique_ptr<CReportPreviewView> CDornickDoc::CreatePreviewView() const
{
    return std::make_unique<CReportPreviewView>();
}

std::unique_ptr<CReportPreviewView> CDornickDoc35::CreatePreviewView() const
{
    return std::make_unique<CReportPreviewView35>();
}
