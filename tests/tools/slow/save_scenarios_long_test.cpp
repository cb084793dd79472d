// The tag-writing scenarios at their full length.
#include "tests/tools/save_scenarios.h"

#include <gtest/gtest.h>

namespace {

TEST(TagEditLong, TwoHundredKilledSavesLeaveTheOldOrTheNewFile)
{
    CheckKilledSaves(200);
}

TEST(TagEditLong, TwoProcessesSavingOneFileAHundredTimesEachLeaveOneWholeVersion)
{
    CheckTwoSavers(100);
}

}  // namespace
