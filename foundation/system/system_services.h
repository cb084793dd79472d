#pragma once

#include "platform/vcl/clock/thread_cpu_time.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Small system services used across the program: the millisecond clock, sleeping at the
// timer granularity, a stopwatch, memory status, command-line switches and launching files.
// All of them may be called from any thread.

// The timer granularity in milliseconds: sleeps are cut down to a multiple of it.
constexpr std::int64_t kTimerGranularityMs = 2;

// Milliseconds of a monotonic clock, as an unsigned 32-bit value (it wraps after 49.7 days;
// compare two readings by their unsigned difference).
std::uint32_t GetTimeMs();

// The same clock in 64 bits, which never wraps; timers and elapsed times use this one. Both
// read the class library's clock (platform/vcl/clock), which a test may replace by a fake one.
std::int64_t GetTimeMs64();


// Sleeps for Milliseconds cut down to a multiple of the granularity (25 sleeps 24, 1 only
// yields); on a fake clock the sleep moves that clock on instead of blocking.
void SleepMs(std::int64_t Milliseconds);

// Sleeps until GetTimeMs64 reads DeadlineMs, to the clock's precision rather than the
// granularity (returns at once when the deadline has passed): for steps that must keep a pace,
// such as the frames of a slide. On a fake clock it moves that clock on to the deadline.
void SleepUntilMs(std::int64_t DeadlineMs);

// A millisecond stopwatch on the 64-bit clock.
class SoExactTimer {
public:
    // Starts as if InitialElapsed milliseconds had already passed.
    explicit SoExactTimer(std::int64_t InitialElapsed = 0);
    void Restart();
    std::int64_t Elapsed() const;

private:
    std::int64_t start_;
};

// The system's memory figures (the classic 32-byte record: values of 4 GB and more read as
// 0xFFFFFFFF).
struct TMemoryStatus {
    std::uint32_t dwLength = 0;
    std::uint32_t dwMemoryLoad = 0;  // percent of physical memory in use
    std::uint32_t dwTotalPhys = 0;
    std::uint32_t dwAvailPhys = 0;
    std::uint32_t dwTotalPageFile = 0;
    std::uint32_t dwAvailPageFile = 0;
    std::uint32_t dwTotalVirtual = 0;
    std::uint32_t dwAvailVirtual = 0;
};
void GetMemoryStatus(TMemoryStatus& Status);

// Command-line switches of the running program (QCoreApplication::arguments, so a Qt
// application object must exist), or of the given argument list, whose first entry is the
// program. Name is matched without case; a "*" in it allows a partial match: "/play" finds
// "/PLAY" only, "/play*" also "/Playlist". Returns the argument's index, -1 when none.
int FindCommandLineSwitch(const QString& Name);
int FindCommandLineSwitch(const QString& Name, const QStringList& arguments);
bool HasCommandLineSwitch(const QString& Name);
// The argument found, cut at its first double quote; empty when none.
QString GetCommandLineSwitch(const QString& Name);
QString GetCommandLineSwitch(const QString& Name, const QStringList& arguments);

// Starts a program with the non-empty arguments, or opens a document with the desktop's
// handler, in the file's own folder; never through a shell command line: each argument
// arrives whole (one that a caller enclosed in double quotes arrives without them). Window and Verb are accepted for the
// callers' sake ("open" is the only verb here). Returns a value above 32 on success, 2 when
// the file does not exist, 31 when it could not be started, 0 for an empty FileName.
int ShellExecuteWithArgs(std::uintptr_t Window, const QString& Verb, const QString& FileName,
                         const QString& Arg1 = {}, const QString& Arg2 = {}, const QString& Arg3 = {},
                         const QString& Arg4 = {}, const QString& Arg5 = {});
