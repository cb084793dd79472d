#include "platform/runtime/runtime_library.h"

#include <QtGlobal>

void* OpenRuntimeLibrary(const char* name, const char* purpose)
{
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        qWarning("%s needs %s, which could not be loaded: %s", purpose, name, ::dlerror());
    return library;
}

void* FindLoadedLibrary(const char* name)
{
    return ::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}

void ReportMissingFunction(const char* name, const char* function, const char* purpose)
{
    qWarning("%s needs %s from %s, which does not have it", purpose, function, name);
}
