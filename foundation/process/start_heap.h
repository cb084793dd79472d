#pragma once

// A start fills a few megabytes of heap with thousands of small objects (the widgets of a main
// window and their private parts), and every fresh 4 KB page of it costs a page fault. Where
// faults are dear (some 15 us each in a virtual machine with shadowed page tables, against well
// under 1 us on bare metal) they were a fifth of the studio's start. Taking the heap's first
// 24 MB at once and advising it for transparent huge pages lets one fault map 2 MB instead.
//
// The allocator's thresholds are fixed where they keep the reserve: a block under 32 MB comes
// from the heap (the most glibc's own adaptive rule ever allows), and free space at the heap's
// top is given back beyond 32 MB. Memory the start never touches stays virtual; a touched huge
// page is resident whole (about a megabyte more than 4 KB pages at the studio's first frame).
// Under another allocator (the sanitizers') nothing is advised.

// Call first thing in main, before any thread starts.
void ReserveStartHeap();
