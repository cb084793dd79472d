#include "library/model/song_disposal.h"

#include "library/model/song.h"

#include <mutex>
#include <thread>
#include <utility>

namespace {
// Joined at exit too, so that a process that never shuts the model down neither ends with the
// thread running nor leaves songs unfreed.
struct TDisposer {
    std::mutex Lock;
    std::thread Thread;
    ~TDisposer() { Wait(); }
    void Wait()
    {
        const std::lock_guard hold(Lock);
        if (Thread.joinable())
            Thread.join();
    }
};

TDisposer& disposer()
{
    static TDisposer instance;
    return instance;
}
}  // namespace

void DisposeSongs(std::vector<TSong*> songs)
{
    if (songs.empty())
        return;
    TDisposer& owner = disposer();
    const std::lock_guard hold(owner.Lock);
    if (owner.Thread.joinable())
        owner.Thread.join();
    owner.Thread = std::thread([batch = std::move(songs)] {
        for (TSong* song : batch)
            delete song;
    });
}

void WaitForSongDisposal()
{
    disposer().Wait();
}
