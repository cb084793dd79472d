#pragma once

// Small shared values and operations of the main program's globals: the build number and
// version text, the closing event, the picture and audio extensions, and a few helpers on
// file names. Any thread.

#include "foundation/files/file_extensions.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

inline constexpr int gBuildNumber = 2991;

// The maker's web site: the product's web address that the about boxes and the splash show.
extern const QString gMakerWebsite;

// The main program's life state: 0 at start, 1 once its main window has been created, 2 from
// the moment that window starts closing, 4 after it has been destroyed. Set only by the main
// windows; read from any thread.
extern std::atomic<int> gAppState;

// Build 0 means gBuildNumber. The decimal text ("2991"), or dotted: the first four characters
// each followed by "." except the last ("2.9.9.1"); a shorter number leaves empty places.
QString GetVersionString(bool dotted, int build = 0);

// Truncation toward zero; 1 when the value does not fit (NaN, infinities, out of range).
std::int64_t TruncSafe(double value);

// The entry of gImageExtensions (tried in order, the last match wins) for which "." + entry
// occurs in the lower-case file name of Path; empty when none.
QString GetImageExtension(const QString& path);

// The file's extension is ".url" (ignoring case).
bool IsUrlFile(const QString& path);

// The file name has no extension.
bool HasNoExtension(const QString& path);
bool ListHasNameWithoutExtension(const QStringList& names);

// The current UTC time as a day-based date-time (days since 1899-12-30).
double UtcNow();

// The closing event: a manual-reset event, signalled when the theater window starts closing;
// waiting threads end their waits on it.
void SignalAppEvent();
// True when the event was signalled within the time.
bool WaitAppEvent(int milliseconds);
// Back to not signalled, as at the start. The program never calls it: its event is signalled
// once, at its end; a process that runs the program's parts one after another (a test
// program) starts each part with it.
void ResetAppEvent();
