#include "foundation/process/single_instance.h"

#include "platform/win/named_mutex.h"

namespace {
win::HANDLE gSingleInstance = win::kNoHandle;
bool gHolds = false;
}  // namespace

bool CheckSingleInstance()
{
    bool alreadyExists = false;
    const win::HANDLE handle = win::CreateMutex(QStringLiteral("Zorvane-SingleInstance2"), &alreadyExists);
    if (handle == win::kNoHandle)
        return true;  // no runtime folder: nothing can guard, and nothing blocks the start
    if (gHolds) {
        // Asked again while this process holds it: the mutex exists (held here) and stays held.
        win::CloseHandle(handle);
        return false;
    }
    if (gSingleInstance != win::kNoHandle)
        win::CloseHandle(gSingleInstance);
    gSingleInstance = handle;
    gHolds = !alreadyExists;
    return !alreadyExists;
}

void ReleaseSingleInstance()
{
    if (gSingleInstance != win::kNoHandle) {
        win::CloseHandle(gSingleInstance);
        gSingleInstance = win::kNoHandle;
    }
    gHolds = false;
}
