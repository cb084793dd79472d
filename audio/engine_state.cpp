/*
 * Holds the engine state and creates both locks on their first use.
 */
#include "audio/engine_state.h"

std::atomic<int> gEngineState {kEngineNone};

std::recursive_mutex& SongLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& OpenLock()
{
    static std::recursive_mutex lock;
    return lock;
}
