#pragma once

// The engine's process-wide state and its two locks.
//
// Lock order: the open lock is taken before a deck's lock, and the song lock is never held
// while the play-state event fires. The stream procedure and the sound library's syncs take
// only deck locks, which nobody holds while calling into the sound library, so a window
// thread inside a library call never waits for a mixing thread that waits for it.

#include <atomic>
#include <mutex>

// 0 before any engine, 1 while one is constructed, 2 running, 3 closing (after Shutdown).
enum : int { kEngineNone = 0, kEngineStarting = 1, kEngineRunning = 2, kEngineClosing = 3 };
extern std::atomic<int> gEngineState;

// True once the engine is closing: every callback of the sound library then does nothing.
inline bool EngineClosing()
{
    return gEngineState.load() >= kEngineClosing;
}

// Guards the songs in play, the current deck, the latest song and deck and the last
// deck-state type. Re-entrant.
std::recursive_mutex& SongLock();

// Serialises every deck open and queue request, and the open request. Re-entrant.
std::recursive_mutex& OpenLock();
