#pragma once

// System libraries that only some runs need (the sound device, the tempo stage, the acoustic
// fingerprint, the internet calls), opened by their run-time name the first time a call needs
// them instead of being linked into every program: each brings libraries of its own, which a
// program would otherwise load and relocate before its first window, and most runs never use
// them. A library is never closed once opened, since what it made may still be in use.
//
// A library that cannot be opened, or that lacks a function, is said in the log with its name
// and what needed it; the caller then fails the way its facility fails without that library
// (no sound device, no tempo stage, no fingerprint). Any thread; a user opens and binds once
// (e.g. under std::call_once or a function-local static).

#include <dlfcn.h>

#include <optional>

class TRuntimeLibrary {
public:
    // name: the run-time name, e.g. "libportaudio.so.2"; purpose: what needs it, as the log
    // says it ("The sound device").
    TRuntimeLibrary(const char* name, const char* purpose) : name_(name), purpose_(purpose) {}

    // Opens the library; false, logged as "<purpose> needs <name>, which could not be loaded:
    // <reason>", when it cannot be.
    bool Open();

    // Binds function to the open library's exported symbol; false, logged as "<purpose> needs
    // <symbol> from <name>, which does not have it", when it is missing.
    template <typename Function>
    bool Bind(const char* symbol, Function& function)
    {
        function = handle_ ? reinterpret_cast<Function>(::dlsym(handle_, symbol)) : nullptr;
        if (!function)
            reportMissing(symbol);
        return function != nullptr;
    }

private:
    void reportMissing(const char* symbol) const;

    const char* name_;
    const char* purpose_;
    void* handle_ = nullptr;
};

// A table of a library's calls, bound once for the process at the first call: `bind` binds each
// member of `Calls` (with TRuntimeLibrary::Bind) and answers whether it found them all. The
// table, or nullptr for the rest of the process when the library or one of its calls is missing
// (said in the log, once). One table type per library: the first call's name and purpose hold.
template <typename Calls>
const Calls* BoundCalls(const char* name, const char* purpose, bool (*bind)(TRuntimeLibrary&, Calls&))
{
    static const std::optional<Calls> calls = [&]() -> std::optional<Calls> {
        TRuntimeLibrary library(name, purpose);
        Calls bound {};
        if (library.Open() && bind(library, bound))
            return bound;
        return std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// The library when this process has it loaded already (as a dependency of another); nullptr
// otherwise, without loading it and without a message. The caller closes what it gets.
void* FindLoadedLibrary(const char* name);
