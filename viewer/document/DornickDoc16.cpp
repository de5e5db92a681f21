/*
 * Picks the page's working orientation word for printing and hands the caller a new preview.
 */
#include "DornickDoc16.h"

#include "ReportPreviewView.h"

int CDornickDoc16::PrintOrientationWord(const CPageInfoObj& page) const
{
    return page.m_nWorkOrientation;
}

std::unique_ptr<CReportPreviewView> CDornickDoc16::CreatePreviewView(klr::PrintServices& services) const
{
    return std::make_unique<CReportPreviewView16>(services);
}
