/*
 * Passes warnings to a replaceable sink, or to Qt's log while none is set.
 */
#include "platform/win/diagnostics.h"

#include <QDebug>

#include <atomic>

namespace win {

namespace {
std::atomic<WarningSink> gSink {nullptr};
}

void SetWarningSink(WarningSink sink)
{
    gSink.store(sink);
}

void ReportWarning(const QString& text)
{
    // Loaded once: the pointer tested is the one called, even if another thread resets the sink
    // meanwhile.
    if (WarningSink sink = gSink.load())
        sink(text);
    else
        qWarning().noquote() << text;
}

void RateLimitedWarnings::report(const QString& text)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= kWindow) {
        // No timer flushes the count: of 25 quick reports 10 are logged, and the line for the
        // other 15 waits for the first report after the window.
        if (suppressed_ > 0)
            ReportWarning(QStringLiteral("%1 more warnings like the above were not logged").arg(suppressed_));
        windowStart_ = now;
        reported_ = 0;
        suppressed_ = 0;
    }
    if (reported_ < kBurst) {
        ++reported_;
        ReportWarning(text);
    } else {
        ++suppressed_;
    }
}

}  // namespace win
