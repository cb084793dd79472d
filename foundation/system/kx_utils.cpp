/*
 * Draws random indices, resizes string lists and measures time spans; only the random draw keeps
 * state, one generator for the whole process.
 */
#include "foundation/system/kx_utils.h"

#include "foundation/system/system_services.h"

#include <cmath>
#include <random>

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine(GetTimeMs());
    return engine;
}

}  // namespace

int RandomIndex(int n)
{
    if (n <= 0)
        return 0;
    std::uniform_int_distribution<int> draw(0, n - 1);
    // Gives 2 to 6 rounds: a tick count of 1003 leaves 3, so the fifth draw counts.
    const int rounds = 2 + static_cast<int>(GetTimeMs() % 5);
    int result = 0;
    for (int i = 0; i < rounds; ++i)
        result = draw(generator());
    return result;
}

TXStringList* SetStringsCount(TXStringList* strings, int count, const QString& text, void* object)
{
    if (!strings || count < 0)
        return strings;
    if (strings->Count() < count) {
        if (strings->Capacity() < count)
            strings->SetCapacity(count);
        // The added items share one object pointer, so freeing the objects item by item would
        // delete it repeatedly.
        while (strings->Count() < count)
            strings->AddObject(text, object);
    }
    while (strings->Count() > count)
        strings->Delete(strings->Count() - 1);
    return strings;
}

int DateTimeDiffSeconds(double start, double stop)
{
    // A span of 1.4 s becomes 1.9 and gives 1; 1.6 s becomes 2.1 and gives 2.
    return static_cast<int>(std::trunc((stop - start) * 86400.0 + 0.5));
}

bool IsWin2kOrLater()
{
    return true;
}

bool IsWindowsXP()
{
    return false;
}
