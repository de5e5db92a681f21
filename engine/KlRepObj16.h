// The report object of tech 16. Its own operations (repagination, page
// drawing, search) are added by the classes that build them.
#pragma once
#include "KlRepObj.h"

class CKlRepObj16 : public CKlRepObj {};
