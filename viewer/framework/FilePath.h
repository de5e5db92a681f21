// Paths of document files: the full form of a path, and whether two paths
// name one file.
#pragma once
#include <string>

namespace klr {

// The full path of path: absolute, without "." and ".." parts.
std::string FullPathName(const std::string& path);

// True when a and b name one file: the same full path, or the same file
// reached through links.
bool SameFile(const std::string& a, const std::string& b);

} // namespace klr
