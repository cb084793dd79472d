/*
 * Runs a hundred rounds of killing the helper while it saves.
 */
#include "tests/library/cache_kill/kill_while_saving.h"

TEST(CacheKill, AHundredKillsWhileSaving)
{
    killWhileSaving(100);
}
