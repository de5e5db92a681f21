// The document templates of the four report generations, in their order.
#pragma once
#include <memory>
#include <vector>

class CMultiDocTemplate;

namespace klr {

class FrameServices;

// Document strings of templates 3 to 6 (tech 10, 16, 20, 35).
extern const char* const kDocStrings[4];

// The four templates, tech 10 first; their views are made with the
// desktop's services, their documents and views with frame.
std::vector<std::unique_ptr<CMultiDocTemplate>> MakeReportTemplates(FrameServices& frame);

} // namespace klr
