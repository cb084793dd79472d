#pragma once

#include <vector>

class TSong;

// Frees songs on a thread of their own. A rescan merge drops a song for every file it knew
// already (a library's worth of them on a full rescan); freeing them on the window thread would
// hold it up for as long again as the merge itself. A song's destructor frees only its track
// record and the record's texts, whose blocks count their holders atomically, so any thread may
// run it; the songs handed over must be reachable from nowhere else.
//
// One batch is freed at a time: a new batch first waits for the previous one.
void DisposeSongs(std::vector<TSong*> songs);
// Returns once every song handed over so far has been freed.
void WaitForSongDisposal();
