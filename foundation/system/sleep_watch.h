#pragma once

// Tells the process's windows when the machine goes to sleep and when it wakes: the login
// manager's PrepareForSleep signal becomes WM_POWERBROADCAST (platform/win/power_broadcast.h),
// PBT_APMSUSPEND before the sleep and PBT_APMRESUMESUSPEND after it. While watching, the
// process holds a "delay" sleep lock, so the machine sleeps only after the windows have
// handled the suspend (the login manager waits a few seconds at most). Main thread only.

// Starts watching (once; later calls answer as the first did). False when no login manager
// answers on the system bus; nothing is watched then.
bool StartSleepWatch();

// The signal's handler: Start is true before the sleep and false after waking. Before the
// sleep the lock is let go once the windows are done; after waking it is taken again.
void PrepareForSleep(bool Start);
