/* zv-remote-host: loads the remote-control plug-in the way the remote software does (dlopen,
 * the five functions looked up by name) and reports what it answers, one line each.
 *
 *   zv-remote-host <plug-in> keys <programmable> <state> <first key> <last key>
 *       HandleKey for each key code: "key <code> <result>".
 *   zv-remote-host <plug-in> names <index>...
 *       "name <index> <text>", or "name <index> (null)".
 *   zv-remote-host <plug-in> answers
 *       "mask <WhatKeysDoYouWant>", "focus <AreYouInFocus>", "configure <Configure>".
 *   zv-remote-host <plug-in> cycles <count>
 *       Loads, presses Play (0, 37, 1) and unloads <count> times; "cycle <n> <result>" each
 *       time, "unloaded" when the library is gone after the last dlclose, and "threads
 *       <before> <after>" (the process's threads before the first load, after the last unload),
 *       then "fds <before> <after>" (its open file descriptors, the same way).
 *
 * Exit code 2 when the plug-in or one of its functions cannot be loaded. */
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*AreYouInFocusFn)(void);
typedef int (*ConfigureFn)(unsigned long long);
typedef const char* (*EnumerateFn)(unsigned int);
typedef int (*HandleKeyFn)(int, unsigned short, unsigned short);
typedef unsigned int (*WhatKeysFn)(void);

struct Plugin {
    void* handle;
    AreYouInFocusFn areYouInFocus;
    ConfigureFn configure;
    EnumerateFn enumerate;
    HandleKeyFn handleKey;
    WhatKeysFn whatKeys;
};

/* dlsym's object pointer into a function pointer of the same size (ISO C has no cast between
 * the two; POSIX guarantees they convert). */
static void lookUp(void* handle, const char* name, void* function)
{
    void* symbol = dlsym(handle, name);
    memcpy(function, &symbol, sizeof symbol);
}

static int load(const char* path, struct Plugin* p)
{
    p->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!p->handle) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 0;
    }
    lookUp(p->handle, "AreYouInFocus", &p->areYouInFocus);
    lookUp(p->handle, "Configure", &p->configure);
    lookUp(p->handle, "EnumerateProgrammableFunction", &p->enumerate);
    lookUp(p->handle, "HandleKey", &p->handleKey);
    lookUp(p->handle, "WhatKeysDoYouWant", &p->whatKeys);
    if (!p->areYouInFocus || !p->configure || !p->enumerate || !p->handleKey || !p->whatKeys) {
        fprintf(stderr, "a function is missing from %s\n", path);
        return 0;
    }
    return 1;
}

static int threadCount(void)
{
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    int threads = -1;
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "Threads:", 8) == 0)
            threads = atoi(line + 8);
    }
    fclose(f);
    return threads;
}

static int fdCount(void)
{
    DIR* d = opendir("/proc/self/fd");
    int count = 0;
    if (!d)
        return -1;
    while (readdir(d))
        ++count;
    closedir(d);
    return count;
}

int main(int argc, char** argv)
{
    struct Plugin p;
    if (argc < 3) {
        fprintf(stderr, "usage: zv-remote-host <plug-in> keys|names|answers|cycles ...\n");
        return 2;
    }
    if (strcmp(argv[2], "cycles") == 0 && argc == 4) {
        const int count = atoi(argv[3]);
        const int before = threadCount();
        const int fdsBefore = fdCount();
        for (int n = 0; n < count; ++n) {
            if (!load(argv[1], &p))
                return 2;
            printf("cycle %d %d\n", n, p.handleKey(0, 37, 1));
            fflush(stdout);
            if (dlclose(p.handle) != 0)
                return 2;
        }
        if (!dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD))
            printf("unloaded\n");
        printf("threads %d %d\n", before, threadCount());
        printf("fds %d %d\n", fdsBefore, fdCount());
        return 0;
    }
    if (!load(argv[1], &p))
        return 2;
    if (strcmp(argv[2], "keys") == 0 && argc == 7) {
        const int programmable = atoi(argv[3]);
        const unsigned short state = (unsigned short)atoi(argv[4]);
        for (int key = atoi(argv[5]); key <= atoi(argv[6]); ++key)
            printf("key %d %d\n", key, p.handleKey(programmable, (unsigned short)key, state));
    } else if (strcmp(argv[2], "names") == 0) {
        for (int i = 3; i < argc; ++i) {
            const char* name = p.enumerate((unsigned int)strtoul(argv[i], NULL, 10));
            printf("name %s %s\n", argv[i], name ? name : "(null)");
        }
    } else if (strcmp(argv[2], "answers") == 0) {
        printf("mask %u\nfocus %d\nconfigure %d\n", p.whatKeys(), p.areYouInFocus(), p.configure(0));
    } else {
        fprintf(stderr, "unknown command %s\n", argv[2]);
        return 2;
    }
    dlclose(p.handle);
    return 0;
}
