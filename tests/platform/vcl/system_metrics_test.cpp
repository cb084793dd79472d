/*
 * Checks that the metrics come from the first of two faked monitors; the second is larger both
 * ways, so a wrong choice would show in width and height alike.
 */
#include "platform/vcl/system_metrics.h"

#include "platform/vcl/screen.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemMetrics, AnswerFromThePrimaryMonitor)
{
    // The primary is the first monitor, whatever lies left of it.
    vcl::FakeScreens screens({vcl::Rect(0, 0, 1680, 1050), vcl::Rect(-1920, 0, 0, 1200)});
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CXSCREEN), 1680);
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CYSCREEN), 1050);
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CYFULLSCREEN), 1050 - vcl::kCaptionHeight);
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CXFRAME), 4);
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CYFRAME), 4);
    EXPECT_EQ(vcl::GetSystemMetrics(vcl::SM_CYCAPTION), 19) << "frame and caption make the caption height";
    // An index of no metric gives 0.
    EXPECT_EQ(vcl::GetSystemMetrics(-1), 0);
}

}  // namespace
