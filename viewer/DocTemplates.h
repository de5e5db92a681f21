// The document templates of the four report generations, in their order.
#pragma once

class CDornickApp;

namespace klr {

// Document strings of templates 3 to 6 (tech 10, 16, 20, 35).
extern const char* const kDocStrings[4];

// Adds the four templates to app, tech 10 first; their views are made with
// the desktop's services, their documents and views with app's own.
void RegisterReportTemplates(CDornickApp& app);

} // namespace klr
