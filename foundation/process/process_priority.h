#pragma once

// The program's share of the processor once it has started: raised above normal, as far as the
// system allows. On Linux the nice value is per thread: the calling thread's is set, and the
// threads it starts afterwards inherit it.

// Sets the calling thread's nice value to kAboveNormalNice unless it is that already or lower.
// A refusal (raising needs a privilege the user may lack) leaves it as it was; false then.
bool RaiseProcessPriority();

constexpr int kAboveNormalNice = -5;
