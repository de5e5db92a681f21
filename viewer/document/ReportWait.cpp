#include "ReportWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

#include "WaitCursor.h"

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

void WaitPainting(int milliseconds)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    // What is pending now (a window to paint) is handled at once, then the
    // rest of the time goes by in an event loop of its own.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool RetryUntilValid(const std::function<bool()>& attempt)
{
    if (attempt())
        return true;
    // Gone again before the caller shows its message.
    CWaitCursor busy;
    for (int retry = 0; retry < kReportRetries; ++retry) {
        if (const RetryWait& wait = CurrentWait())
            wait(kReportRetryDelayMs);
        else
            WaitPainting(kReportRetryDelayMs);
        if (attempt())
            return true;
    }
    return false;
}

} // namespace klr
