// Waiting for a report file that does not read as valid yet (it may still be
// being written): a check is repeated up to 50 times, 100 ms apart, on the
// calling thread. The wait itself can be replaced, so that tests need not
// sleep.
#pragma once
#include <functional>

namespace klr {

inline constexpr int kReportRetries = 50;
inline constexpr int kReportRetryDelayMs = 100;

using RetryWait = std::function<void(int milliseconds)>;

// Installs wait (an empty function restores the real sleep); returns the
// previous one.
RetryWait SetRetryWait(RetryWait wait);

// Runs attempt until it succeeds or kReportRetries waits have passed: at
// most kReportRetries + 1 attempts. True on the first success.
bool RetryUntilValid(const std::function<bool()>& attempt);

} // namespace klr
