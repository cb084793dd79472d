#pragma once

// Where the layer reports what it drops (a malformed message from a peer, a peer of another
// user). The platform layer sits below the program's log, so the program points this at its
// log writer at start; until then warnings go to Qt's message handler.

#include <QString>

#include <chrono>

namespace win {

using WarningSink = void (*)(const QString& text);

// Any thread. Null restores the default.
void SetWarningSink(WarningSink sink);

// Reports one warning through the current sink. Any thread.
void ReportWarning(const QString& text);

// Warnings of one source that a peer can provoke at will (a flood of malformed messages): at
// most kBurst lines per kWindow go to ReportWarning, the rest are counted and reported as one
// line when the next window opens, so a flood costs the log a few lines and the reporting
// thread no time. One object per reporting thread (it takes no lock).
class RateLimitedWarnings {
public:
    static constexpr int kBurst = 10;
    static constexpr std::chrono::seconds kWindow {10};

    void report(const QString& text);

private:
    std::chrono::steady_clock::time_point windowStart_ {};
    int reported_ = 0;
    int suppressed_ = 0;
};

}  // namespace win
