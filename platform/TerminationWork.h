// Work left to do when the program is ended where it stands (a termination
// signal ends it from inside a modal dialog or a print loop): a running job
// registers the file it would otherwise leave half written.
#pragma once
#include <functional>

namespace klr {

// Registers work; returns its id (never 0) for CancelAtTermination.
int AtTermination(std::function<void()> work);
// The work of id is no longer needed (0 and unknown ids do nothing).
void CancelAtTermination(int id);
// Runs the registered work, the newest first, and forgets it.
void RunTerminationWork();

} // namespace klr
