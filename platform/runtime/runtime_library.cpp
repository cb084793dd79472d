/*
 * Every open or bind failure is logged with what needed the library.
 */
#include "platform/runtime/runtime_library.h"

#include <QtGlobal>

bool TRuntimeLibrary::Open()
{
    handle_ = ::dlopen(name_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        qWarning("%s needs %s, which could not be loaded: %s", purpose_, name_, ::dlerror());
    return handle_ != nullptr;
}

void TRuntimeLibrary::reportMissing(const char* symbol) const
{
    qWarning("%s needs %s from %s, which does not have it", purpose_, symbol, name_);
}

void* FindLoadedLibrary(const char* name)
{
    // RTLD_NOLOAD never loads, yet a hit adds a reference that the caller must release.
    return ::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}
