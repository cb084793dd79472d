#pragma once

// A program of ours is often started by another that ends at once (the theater launcher, a
// desktop's starter) and hands on its standard output and error. When those are pipes whose
// reader is gone, the next line written would raise SIGPIPE, whose default action ends the
// process. A lost output line must never end a program: with the signal ignored, such a write
// only fails (EPIPE), and the program runs on. The programs started through QProcess get the
// default action back, so the choice stays with this process.

// Ignores SIGPIPE for the whole process. Call first thing in main, before any thread starts.
void KeepRunningWhenOutputCloses();
