/*
 * Formats the version text, truncates doubles, tests file names by extension, gives the time as a
 * day count and runs the process-wide closing event. The event is a flag guarded by
 * gAppEventMutex: SignalAppEvent sets it and wakes the waiters, WaitAppEvent leaves it set, and
 * ResetAppEvent clears it.
 */
#include "foundation/process/program_globals.h"

#include "foundation/files/wide_paths.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

const QString gMakerWebsite = QStringLiteral("https://www.kestrune.com/");

std::atomic<int> gAppState {0};

namespace {

std::mutex gAppEventMutex;
std::condition_variable gAppEventCv;
bool gAppEventSet = false;

QString extensionOf(const QString& path)
{
    return ExtractFileExtW(path);
}

}  // namespace

QString GetVersionString(bool dotted, int build)
{
    const QString digits = QString::number(build == 0 ? gBuildNumber : build);
    if (!dotted)
        return digits;
    QString result;
    for (int i = 0; i < 4; ++i) {
        if (i < digits.size())
            result += digits[i];
        if (i < 3)
            result += QLatin1Char('.');
    }
    return result;
}

std::int64_t TruncSafe(double value)
{
    // The bound is 2^63, the first double too large for the type; casting it would be undefined.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value <= -9.2233720368547758e18)
        return 1;
    return static_cast<std::int64_t>(std::trunc(value));
}

QString GetImageExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    QString found;
    for (const QString& ext : gImageExtensions) {
        // Matches anywhere in the name, so "cover.jpg.bak" counts as "jpg" if the list has that
        // entry.
        if (name.contains(QLatin1Char('.') + ext))
            found = ext;
    }
    return found;
}

bool IsUrlFile(const QString& path)
{
    return (QStringLiteral("*.") + extensionOf(path)).compare(gUrlMask, Qt::CaseInsensitive) == 0;
}

bool HasNoExtension(const QString& path)
{
    return extensionOf(path).isEmpty();
}

bool ListHasNameWithoutExtension(const QStringList& names)
{
    for (const QString& name : names) {
        if (HasNoExtension(name))
            return true;
    }
    return false;
}

double UtcNow()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Milliseconds over those of a day: 1900-01-01 06:00 gives 2.25.
    return static_cast<double>(epoch.msecsTo(QDateTime::currentDateTimeUtc())) / 86400000.0;
}

void SignalAppEvent()
{
    {
        std::lock_guard lock(gAppEventMutex);
        gAppEventSet = true;
    }
    gAppEventCv.notify_all();
}

bool WaitAppEvent(int milliseconds)
{
    std::unique_lock lock(gAppEventMutex);
    // The predicate ignores spurious wake-ups and returns at once when the flag is already set; a
    // negative time becomes a plain poll.
    return gAppEventCv.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)),
                                [] { return gAppEventSet; });
}

void ResetAppEvent()
{
    std::lock_guard lock(gAppEventMutex);
    gAppEventSet = false;
}
