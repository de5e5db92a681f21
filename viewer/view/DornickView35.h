// The tech-35 report view: the tech-10 view on a tech-35 document. Its menu
// has no filter items; the function keys reach the same commands.
#pragma once
#include "DornickView.h"

class CDornickView35 : public CDornickViewT<CDornickDoc35> {
public:
    explicit CDornickView35(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent = nullptr);
    const char* GetRuntimeClassName() const override { return "CDornickView35"; }
};
