#pragma once

// System libraries that only some runs need (the sound device, the tempo stage, the acoustic
// fingerprint, the internet calls), opened by their run-time name the first time a call needs
// them instead of being linked into every program: each brings libraries of its own, which a
// program would otherwise load and relocate before its first window, and most runs never use
// them. A library is never closed once opened, since what it made may still be in use.
//
// A library that cannot be opened, or that lacks a function, is said in the log with its name
// and what needed it; the caller then fails the way its facility fails without that library
// (no sound device, no tempo stage, no fingerprint). Any thread.

#include <dlfcn.h>

// Opens the library by its run-time name (e.g. "libportaudio.so.2"); nullptr, logged as
// "<purpose> needs <name>, which could not be loaded: <reason>", when it cannot be opened.
void* OpenRuntimeLibrary(const char* name, const char* purpose);

// The library when this process has it loaded already (as a dependency of another); nullptr
// otherwise, without loading it and without a message.
void* FindLoadedLibrary(const char* name);

// Logs that the function is missing from the library opened as name for purpose.
void ReportMissingFunction(const char* name, const char* function, const char* purpose);

// Binds function to the library's exported symbol; false, logged, when it is missing.
template <typename Function>
bool BindRuntimeFunction(void* library, const char* name, const char* symbol, const char* purpose,
                         Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, symbol));
    if (!function)
        ReportMissingFunction(name, symbol, purpose);
    return function != nullptr;
}
