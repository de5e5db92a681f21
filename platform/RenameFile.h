// Renaming a file without ever replacing another one.
#pragma once
#include <string>

namespace klr {

// Renames from to to. Fails (false, nothing changed) when to already exists,
// when from is missing, or when the system refuses the rename. Unlike a
// plain POSIX rename an existing target is never overwritten.
bool RenameNoReplace(const std::string& from, const std::string& to);

} // namespace klr
