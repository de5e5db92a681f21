// The report object of tech 35: it runs the tech-10 code of CKlRepObj.
#pragma once
#include "KlRepObj.h"

class CKlRepObj35 : public CKlRepObj {
public:
    klr::Generation Generation() const override { return klr::Generation::Tech35; }
};
