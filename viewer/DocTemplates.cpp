/*
 * Registers one document template per report generation with the application. Menu id, document
 * strings and document factory are matched by index over three arrays, so index 1 pairs IDR_TECH16
 * with the tech 16 strings and CDornickDoc16; a change of order has to be made in all three.
 */
#include "DocTemplates.h"

#include <memory>

#include "Commands.h"
#include "DornickApp.h"
#include "DornickDoc.h"
#include "DornickDoc16.h"
#include "DornickDoc20.h"
#include "DornickDoc35.h"
#include "MultiDocTemplate.h"
#include "View.h"

namespace klr {

// Seven fields split by newlines, in the order of an MFC document string: window title (empty
// here), document name, new-file name, filter name, filter extension, registry type id, registry
// type name.
const char* const kDocStrings[4] = {
    "\nDornick\nReport tech 10\nHalvoran Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 16 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 20 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 35 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
};

void RegisterReportTemplates(CDornickApp& app)
{
    // Each generation's document; the report views of the generations are
    // still to come, so every template shows an empty view for now.
    const UINT ids[4] = {IDR_TECH10, IDR_TECH16, IDR_TECH20, IDR_TECH35};
    const DocumentFactory documents[4] = {
        [] { return std::make_unique<CDornickDoc>(); },
        [] { return std::make_unique<CDornickDoc16>(); },
        [] { return std::make_unique<CDornickDoc20>(); },
        [] { return std::make_unique<CDornickDoc35>(); },
    };
    for (int i = 0; i < 4; ++i) {
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(ids[i], kDocStrings[i], documents[i],
                                                               [](QWidget* parent) { return new CView(parent); }));
    }
}

} // namespace klr
