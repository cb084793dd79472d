#include "studio/upkeep/loader_watchdog.h"

#include "foundation/system/system_services.h"
#include "foundation/text/log.h"

#include <algorithm>
#include <cstdlib>

TLoaderWatchdog::TLoaderWatchdog(std::function<int()> studioState, bool isStudio)
    : studioState_(std::move(studioState)), isStudio_(isStudio)
{
    Ending = [](const QString&) { std::_Exit(kWatchdogExitCode); };
    thLoad.Name = QStringLiteral("thLoad");
    thLoad.Priority = TThreadPriority::tpNormal;
    thLoad.Synchronized = false;
    thLoad.OnProcessItem = [this](TkxListThread* sender, void*, bool&) { thLoadProcessItem(sender); };
}

TLoaderWatchdog::~TLoaderWatchdog()
{
    Stop();
}

void TLoaderWatchdog::Start()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastAlive_ = GetTimeMs64();
    }
    thLoad.GetThread()->Add(nullptr, true);
}

void TLoaderWatchdog::Stop()
{
    thLoad.FreeThread();
}

void TLoaderWatchdog::Suspend()
{
    std::lock_guard<std::mutex> lock(mutex_);
    suspended_ = true;
}

void TLoaderWatchdog::Resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lastAlive_ = GetTimeMs64() + kResumeGraceMs;
    suspended_ = false;
}

bool TLoaderWatchdog::Check(QString& why)
{
    // Suspend and Resume take the same lock, so a clock that moves on while the system sleeps
    // is never compared with a time from before the sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    if (suspended_)
        return true;
    const std::int64_t now = GetTimeMs64();
    if (now - lastAlive_ > kStallMs) {
        why = QStringLiteral("Studio watchdog: no sign of life for %1 ms, ending the process")
                  .arg(now - lastAlive_);
        return false;
    }
    if (studioState_ && studioState_() > 0 && !isStudio_) {
        why = QStringLiteral("Studio watchdog: the studio window runs in a process that is not the studio, "
                             "ending the process");
        return false;
    }
    // A resume's grace lies in the future: it stays until the clock has passed it.
    lastAlive_ = std::max(lastAlive_, now);
    return true;
}

void TLoaderWatchdog::thLoadProcessItem(TkxListThread* sender)
{
    // The first sign of life is Start's: a stall between the queuing and this point counts.
    do {
        SleepMs(kIntervalMs);
        QString why;
        if (!Check(why)) {
            LogLine(why);
            if (Ending)
                Ending(why);
            return;
        }
    } while (!sender->Terminated() && !(studioState_ && studioState_() == 4));
}
