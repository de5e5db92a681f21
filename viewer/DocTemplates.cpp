#include "DocTemplates.h"

#include <memory>

#include "Commands.h"
#include "DornickApp.h"
#include "MultiDocTemplate.h"
#include "View.h"

namespace klr {

const char* const kDocStrings[4] = {
    "\nDornick\nReport tech 10\nHalvoran Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 16 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 20 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
    "\nDornick\nReport tech 35 \nH Report Files (*.KLR)\n.KLR\nDornik.Document\nDornik Document",
};

void RegisterReportTemplates(CDornickApp& app)
{
    // Until the report documents and views of each generation exist, every
    // template makes a plain document and an empty view.
    const UINT ids[4] = {IDR_TECH10, IDR_TECH16, IDR_TECH20, IDR_TECH35};
    for (int i = 0; i < 4; ++i) {
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            ids[i], kDocStrings[i], [] { return std::make_unique<CDocument>(); },
            [](QWidget* parent) { return new CView(parent); }));
    }
}

} // namespace klr
