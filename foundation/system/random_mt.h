#pragma once

#include <cstdint>

// The Mersenne Twister (MT19937) and the shuffle draw that avoids recent values.

struct TMTState {
    std::uint32_t Words[624];
    int Index;  // next word to use; 624 right after seeding, so the first draw regenerates
};

// Allocates a state (owned by the caller, freed with MTFree) and seeds it.
void MTCreate(TMTState*& State, std::uint32_t Seed);
// word 0 := Seed; word i := word (i - 1) * 69069 (modulo 2^32).
void MTInitState(TMTState& State, std::uint32_t Seed);
// The next word of MT19937 with its standard regeneration and tempering.
std::uint32_t MTNextWord(TMTState& State);
// Wipes the state, frees it and sets State to null.
void MTFree(TMTState*& State);

// A draw in [0, Limit) that keeps a distance of sqrt(Limit) from the last few draws (0 for
// Limit 0). Last, unless -1, replaces the most recent draw first. Uses the process-wide
// generator seeded at start; main thread only (it is not guarded).
int RandomNotRecent(int Limit, int Last);
