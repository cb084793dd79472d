#pragma once

// The folder trees' date filter: a folder is shown only when it or a folder up to three levels
// below it holds an audio file created or written within the chosen period. The period's start
// is fixed when the filter is applied; for 20 s after that the files are tested (each file's
// date read once per run), later every file passes, so folders opened long after the filter was
// applied are not searched. Main thread; the clock is the foundation's (a fake one in tests).

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The date filter menu's periods in seconds, by the menu item's tag (0: no period).
inline constexpr std::array<int64_t, 25> kDatePeriods
    = {0,         86400,     172800,    259200,    432000,    604800,    1209600,  1814400,  2592000,
       5184000,   7776000,   10368000,  12960000,  15552000,  23328000,  31536000, 63072000, 94608000,
       126144000, 157680000, 189216000, 220752000, 252288000, 283824000, 315360000};

class TDateFilter {
public:
    // The tree's filter switch and period index.
    bool FilterOn = true;
    int PeriodIndex = 0;
    // The wall clock in seconds since 1970; empty for the system's (tests set their own).
    std::function<int64_t()> NowSeconds;

    // Fixes the period's start (now minus the period) and the time of application.
    void Apply(int periodIndex);
    // Whether a folder passes the tree's test: always without a period or with the filter off,
    // else when an audio file below it (three levels) passes DateFilterAccepts.
    bool AcceptsFolder(const QString& folder);
    // A file passes when its earlier of birth and last write lies after the period's start;
    // an empty path passes, and every file once 20 s have passed since Apply.
    bool DateFilterAccepts(const QString& path);

    // Seconds since 1970 of the period's start.
    int64_t ThresholdSeconds() const { return thresholdSeconds_; }

private:
    int64_t thresholdSeconds_ = 0;
    int64_t appliedMs_ = 0;
    QHash<QString, int64_t> fileDates_;
};
