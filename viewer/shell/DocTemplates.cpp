#include "DocTemplates.h"

#include <memory>

#include "Commands.h"
#include "DesktopViewServices.h"
#include "DornickDoc.h"
#include "DornickDoc16.h"
#include "DornickDoc20.h"
#include "DornickDoc35.h"
#include "DornickView.h"
#include "DornickView16.h"
#include "DornickView20.h"
#include "DornickView35.h"
#include "FrameServices.h"
#include "MultiDocTemplate.h"
#include "SplitFrame.h"

namespace klr {

const char* const kDocStrings[4] = {
    "\nDornick\nReport tech 10\nHalvoran Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 16 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 20 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 35 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
};

namespace {

// The template of one generation: its document made with the frame's
// services, its report view made with the view's and the frame's, and the
// split frame around the views.
template <class TDoc, class TView>
std::unique_ptr<CMultiDocTemplate>
MakeTemplate(UINT nID, const char* docString, const std::shared_ptr<ReportViewServices>& services, FrameServices& frame)
{
    return std::make_unique<CMultiDocTemplate>(
        nID, docString, [&frame] { return std::make_unique<TDoc>(frame); },
        [services, &frame](QWidget* parent) { return static_cast<CView*>(new TView(*services, frame, parent)); },
        CreateSplitFrame);
}

} // namespace

std::vector<std::unique_ptr<CMultiDocTemplate>> MakeReportTemplates(FrameServices& frame)
{
    // The desktop's services, for every report view, as long as the templates live.
    const auto services = std::make_shared<DesktopViewServices>();
    std::vector<std::unique_ptr<CMultiDocTemplate>> templates;
    templates.push_back(MakeTemplate<CDornickDoc, CDornickView>(IDR_TECH10, kDocStrings[0], services, frame));
    templates.push_back(MakeTemplate<CDornickDoc16, CDornickView16>(IDR_TECH16, kDocStrings[1], services, frame));
    templates.push_back(MakeTemplate<CDornickDoc20, CDornickView20>(IDR_TECH20, kDocStrings[2], services, frame));
    templates.push_back(MakeTemplate<CDornickDoc35, CDornickView35>(IDR_TECH35, kDocStrings[3], services, frame));
    return templates;
}

} // namespace klr
