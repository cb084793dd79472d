/*
 * Generates MT19937 words from a caller's state and draws shuffle numbers that keep away from
 * recent ones. Seeding marks the words as used up, so the first draw renews the whole block.
 * RandomNotRecent works on one shared state and history, made on its first call.
 */
#include "foundation/system/random_mt.h"

#include "foundation/system/system_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

constexpr int kRecentCount = 10;

struct Shuffler {
    TMTState state {};
    int recent[kRecentCount];

    Shuffler()
    {
        // Far enough below every draw that unused slots block nothing for a Limit up to
        // 100,000,000, where the distance is 10000.
        std::fill(std::begin(recent), std::end(recent), -10000);
        MTInitState(state, GetTimeMs());
    }
};

Shuffler& shuffler()
{
    static Shuffler instance;
    return instance;
}

void regenerate(TMTState& s)
{
    // The order matters: from i = 227 on, (i + 397) % 624 points at words already renewed in this
    // pass.
    for (int i = 0; i < kN; ++i) {
        const std::uint32_t y = (s.Words[i] & kUpperMask) | (s.Words[(i + 1) % kN] & kLowerMask);
        s.Words[i] = s.Words[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    s.Index = 0;
}

}  // namespace

void MTInitState(TMTState& State, std::uint32_t Seed)
{
    State.Words[0] = Seed;
    for (int i = 1; i < kN; ++i)
        State.Words[i] = State.Words[i - 1] * 69069u;
    State.Index = kN;
}

void MTCreate(TMTState*& State, std::uint32_t Seed)
{
    State = new TMTState;
    MTInitState(*State, Seed);
}

std::uint32_t MTNextWord(TMTState& State)
{
    if (State.Index >= kN)
        regenerate(State);
    std::uint32_t y = State.Words[State.Index++];
    // Only the copy is tempered; the stored word stays raw for the next regeneration.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void MTFree(TMTState*& State)
{
    if (State == nullptr)
        return;
    std::memset(static_cast<void*>(State), 0, sizeof(TMTState));
    delete State;
    State = nullptr;
}

int RandomNotRecent(int Limit, int Last)
{
    if (Limit <= 0)
        return 0;
    Shuffler& s = shuffler();
    if (Last != -1)
        s.recent[0] = Last;
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(Limit)));
    // Limit 100 gives distance 10 and count 5. Each recent draw rules out at most 19 values, so at
    // least 5 of the 100 stay free.
    const int count = distance > 0 ? std::min(kRecentCount, Limit / (2 * distance)) : 0;
    int r = 0;
    // After 1001 misses the last r is used although it lies too near.
    for (int attempt = 0; attempt < 1001; ++attempt) {
        r = static_cast<int>(MTNextWord(s.state) % static_cast<std::uint32_t>(Limit));
        bool farEnough = true;
        for (int i = 0; i < count && farEnough; ++i)
            farEnough = std::abs(r - s.recent[i]) >= distance;
        if (farEnough)
            break;
    }
    // Copies from the end because the ranges overlap; the oldest draw drops out.
    std::copy_backward(s.recent, s.recent + kRecentCount - 1, s.recent + kRecentCount);
    s.recent[0] = r;
    return r;
}
