// SIGTERM and SIGHUP as events of the Qt event loop.
#pragma once
#include <functional>

namespace klr {

// From now on SIGTERM and SIGHUP no longer end the program at once: each
// arrival calls handler (with the signal number) from the event loop of the
// main thread, outside the signal handler. The signal handler itself only
// writes the number into a pipe, which a socket notifier watches. A later
// call replaces the handler. False when the pipe or the handlers cannot be
// set up (the signals then keep their previous action).
bool InstallTerminationSignals(std::function<void(int)> handler);

// A termination signal that arrived but has not been handled yet (the
// event loop did not run since), taken out of the queue; 0 when there is
// none.
int TakePendingTerminationSignal();

} // namespace klr
