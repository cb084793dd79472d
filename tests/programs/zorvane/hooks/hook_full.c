/* A keyboard hook library with all three entry points; it remembers its calls in a file named
   by ZV_HOOK_TRACE so the test can see them, and its own end ("end"), which comes when it is
   unloaded or, registered as a C++ library's statics are, at the process's exit. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static void trace(const char* text, long long a, long long b)
{
    const char* name = getenv("ZV_HOOK_TRACE");
    FILE* f = name ? fopen(name, "a") : NULL;
    if (f) {
        fprintf(f, "%s %lld %lld\n", text, a, b);
        fclose(f);
    }
}

int InstallHook(uint64_t window)
{
    trace("install", (long long)window, 0);
    return 1;
}

void RemoveHook(void)
{
    trace("remove", 0, 0);
}

void ActivateHandler(int command, int enabled)
{
    trace("activate", command, enabled);
}

static void ended(void)
{
    trace("end", 0, 0);
}

__attribute__((constructor)) static void loaded(void)
{
    atexit(ended);
}
