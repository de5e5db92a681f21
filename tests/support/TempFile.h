// Scratch files for tests: a fresh folder per process, removed at exit.
#pragma once
#include <string>

namespace klrtest {

// A path named name inside this process's scratch folder.
std::string TempFilePath(const std::string& name);

} // namespace klrtest
