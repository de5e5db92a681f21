// The passes over a report's body that the filter and search benchmarks
// are measured against.
#pragma once
#include "KlRepObj.h"

namespace klrbench {

// The yardstick, fixed here so that it stays put while the engine gets
// faster: every window of the body read from the file (opened, read and
// closed for each window, as the body window does) and deciphered one
// byte at a time.
void ReadAndDecipherPass(const CKlRepObj& rep);

// The engine's own pass: the body window moved over the whole body.
void EnginePass(CKlRepObj& rep);

} // namespace klrbench
