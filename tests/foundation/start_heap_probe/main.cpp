// Reserves the start heap, then allocates a small and a 1 MB block, and prints what the process
// then has, a line each: "advised <mapping>" for each mapping advised for huge pages (its name,
// or "anonymous"), "small <in heap: 1 or 0>" and "large <in heap: 1 or 0>".

#include "foundation/process/start_heap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    ReserveStartHeap();
    void* small = std::malloc(64);
    void* large = std::malloc(std::size_t(1) << 20);
    const auto smallAt = reinterpret_cast<std::uintptr_t>(small);
    const auto largeAt = reinterpret_cast<std::uintptr_t>(large);
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps)
        return 1;
    char line[512];
    char name[256] = "";
    std::uintptr_t heapStart = 0, heapEnd = 0;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        char path[256] = "";
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %255s", &start, &end, path) >= 2
            && std::strchr(line, '-') < std::strchr(line, ' ')) {
            std::snprintf(name, sizeof name, "%s", path[0] ? path : "anonymous");
            // The advice splits the heap into mappings of its own, all named so.
            if (std::strcmp(path, "[heap]") == 0) {
                heapStart = heapStart == 0 ? start : std::min<std::uintptr_t>(heapStart, start);
                heapEnd = std::max<std::uintptr_t>(heapEnd, end);
            }
        } else if (std::strncmp(line, "VmFlags:", 8) == 0 && std::strstr(line, " hg")) {
            std::printf("advised %s\n", name);
        }
    }
    std::fclose(maps);
    std::printf("small %d\n", smallAt >= heapStart && smallAt < heapEnd ? 1 : 0);
    std::printf("large %d\n", largeAt >= heapStart && largeAt < heapEnd ? 1 : 0);
    std::free(large);
    std::free(small);
    return 0;
}
