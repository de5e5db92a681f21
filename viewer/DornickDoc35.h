// The document of a tech 35 report: the tech 10 document with the tech 35
// report object.
#pragma once
#include "DornickDocT.h"
#include "KlRepObj35.h"

class CDornickDoc35 : public CDornickDocT<CKlRepObj35> { };
