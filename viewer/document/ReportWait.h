// Waiting for a report file that does not read as valid yet (it may still be
// being written): a check is repeated up to 50 times, 100 ms apart, on the
// calling thread. While it waits the windows keep painting and the busy
// cursor shows; the wait itself can be replaced, so that tests need not
// sleep.
#pragma once
#include <functional>

namespace klr {

inline constexpr int kReportRetries = 50;
inline constexpr int kReportRetryDelayMs = 100;

using RetryWait = std::function<void(int milliseconds)>;

// Installs wait (an empty function restores WaitPainting); returns the
// previous one.
RetryWait SetRetryWait(RetryWait wait);

// The wait used when none is installed: the given time passes while the
// application goes on handling everything but the user's input (mouse,
// keys, closing a window), so that windows keep painting and nothing is
// started meanwhile. Without an application object it sleeps.
void WaitPainting(int milliseconds);

// Runs attempt until it succeeds or kReportRetries waits have passed: at
// most kReportRetries + 1 attempts. The busy cursor shows from the first
// wait until it returns. True on the first success.
bool RetryUntilValid(const std::function<bool()>& attempt);

} // namespace klr
