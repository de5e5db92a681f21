/*
 * Repeats a check until it succeeds or the retries run out, pausing through one replaceable wait
 * that all callers share.
 */
#include "ReportWait.h"

#include <chrono>
#include <thread>

namespace klr {

namespace {

RetryWait& CurrentWait()
{
    static RetryWait wait;
    return wait;
}

} // namespace

RetryWait SetRetryWait(RetryWait wait)
{
    RetryWait previous = std::move(CurrentWait());
    CurrentWait() = std::move(wait);
    return previous;
}

bool RetryUntilValid(const std::function<bool()>& attempt)
{
    // The first attempt has no wait before it; after that up to 50 waits of 100 ms can block the
    // caller for about 5 seconds.
    if (attempt())
        return true;
    for (int retry = 0; retry < kReportRetries; ++retry) {
        if (const RetryWait& wait = CurrentWait())
            wait(kReportRetryDelayMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kReportRetryDelayMs));
        if (attempt())
            return true;
    }
    return false;
}

} // namespace klr
